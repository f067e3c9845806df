/*
 * Lists the player manager's profiles on five name buttons and lets the user switch, add or remove
 * one. A slot number is also the index in the manager's list, and the label's text serves as the
 * name by which a player is selected or erased. UpdatePlayerList brings the labels, the frame and
 * both slot fields in line with the manager and has to run after each change to the list. A click
 * on a name moves m_SelectedSlot alone; OnOkClick compares it with m_CurrentSlot and passes a
 * changed choice to the manager and the scene.
 */
#include "source/dialogs/PlayerSelectDialog.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/ObjectFactory.h"
#include "engine/framework/Application.h"
#include "engine/io/PlayerManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Layer.h"
#include "engine/widgets/WidgetServices.h"
#include "source/dialogs/FrontEndDialogConstants.h"
#include "source/dialogs/YesNoDialog.h"

namespace {

// Null without an application or a manager. The pointer is borrowed from the application and is
// fetched anew for each use.
KX::PlayerManager* SelectPlayers() {
    KX::Application* application = KX::Application::GetMain();
    return application ? application->GetPlayerManager().get() : nullptr;
}

// A node of that class made from the description; logged and empty when the
// description makes none.
template <class T>
KX::SmartPtr<T> MakeFromParams(const KX::LuaVar& params, const char* key) {
    KX::ObjectFactory* factory = KX::ObjectFactory::GetMain();
    // Without a factory or a table nothing is created, and an object of another class is dropped
    // by the cast; these cases all end in the same log line.
    KX::SmartPtr<T> made = factory && params.IsTable()
                               ? KX::SmartPtrCast<T>(factory->CreateObjectFromDescription(params))
                               : KX::SmartPtr<T>();
    if (!made) KX_LOG_ERROR("The player selection's \"%s\" makes nothing of the class it needs", key);
    return made;
}

}  // namespace

PlayerSelectDialog::PlayerSelectDialog() { BindLuaClass("PlayerSelectDialog"); }

// Counts a missing manager as 0 players, so loops bounded by this number never touch a null
// manager. The result can exceed kSlotCount if the manager holds more profiles than are shown.
int PlayerSelectDialog::PlayerCount() const {
    KX::PlayerManager* players = SelectPlayers();
    return players ? players->GetPlayers().Count() : 0;
}

void PlayerSelectDialog::Setup(const KX::LuaVar& description) {
    MazDialog::Setup(description);
    m_Title = FindChild<KX::Label>(KX::utf8string("dialogTitle"), true);
    m_Highlight = FindChild<KX::Sprite>(KX::utf8string("border_Sprite"), true);
    m_AddButton = FindChild<KX::Button>(KX::utf8string("add_Button"), true);
    m_RemoveButton = FindChild<KX::Button>(KX::utf8string("remove_Button"), true);
    KX::WeakPtr<PlayerSelectDialog> self(this);
    struct Handler {
        const char* child;
        void (PlayerSelectDialog::*onClick)();
    };
    // Pairs each button with its click method, so a new button needs just one more row here.
    static constexpr Handler kHandlers[] = {
        {"add_Button", &PlayerSelectDialog::OnAddClick},
        {"remove_Button", &PlayerSelectDialog::OnRemoveClick},
        {"OK_Button", &PlayerSelectDialog::OnOkClick},
    };
    for (const Handler& handler : kHandlers) {
        auto* button = FindChild<KX::Button>(KX::utf8string(handler.child), true);
        if (!button || !button->GetTable().IsTable()) {
            KX_LOG_ERROR("The player selection has no button \"%s\"; it goes without", handler.child);
            continue;
        }
        // A copy of the member pointer, which the handler can capture by value and call long after
        // the loop has ended.
        void (PlayerSelectDialog::*onClick)() = handler.onClick;
        button->GetClickHandler().BindFunction([self, onClick] {
            if (KX::SmartPtr<PlayerSelectDialog> dialog = self.Lock()) (dialog.Get()->*onClick)();
        });
    }
}

void PlayerSelectDialog::OnShow() {
    MazDialog::OnShow();
    const KX::LuaVar table = GetTable();
    const KX::LuaVar buttonParams = table.IsTable() ? table.Get("nameButtonParams") : KX::LuaVar();
    const KX::LuaVar labelParams = table.IsTable() ? table.Get("nameLabelParams") : KX::LuaVar();
    KX::WeakPtr<PlayerSelectDialog> self(this);
    // The buttons come from one description and so share its y; slot times buttonSpacing spreads
    // them. With the default 120 the offsets are 0, 120, 240, 360 and 480.
    for (int slot = 0; slot < kSlotCount; ++slot) {
        m_NameButtons[slot] = MakeFromParams<KX::Button>(buttonParams, "nameButtonParams");
        KX::Button* button = m_NameButtons[slot].Get();
        // A slot without a button gets no label either. Both pointers then stay empty, and the
        // other methods check for that.
        if (!button) continue;
        AddComponent(button, true);
        button->SetX(0.0f);
        button->SetY(button->GetY() + static_cast<float>(buttonSpacing * slot));
        // This handler belongs to the button itself, so a counted pointer here would make the
        // button keep itself alive.
        KX::WeakPtr<KX::Button> clicked(button);
        button->GetClickHandler().BindFunction([self, clicked] {
            KX::SmartPtr<PlayerSelectDialog> dialog = self.Lock();
            if (KX::SmartPtr<KX::Button> node = clicked.Lock(); dialog && node) dialog->OnNameButtonClick(node.Get());
        });
        m_NameLabels[slot] = MakeFromParams<KX::Label>(labelParams, "nameLabelParams");
        if (m_NameLabels[slot]) button->AddChild(m_NameLabels[slot].Get());
    }
    StartShowAnimation();
    // Needs the buttons and labels made above: it writes the names into them and hangs the frame
    // on the current player's button.
    UpdatePlayerList();
    closeOnClickOutside = true;
}

void PlayerSelectDialog::UpdatePlayerList() {
    KX::PlayerManager* players = SelectPlayers();
    const int n = PlayerCount();
    // Blanks the slots past the last player, so a removed name does not linger. With 2 players,
    // slots 2, 3 and 4 are emptied here and slots 0 and 1 filled below; with 5 or more this loop
    // does nothing.
    for (int slot = n; slot < kSlotCount; ++slot)
        if (slot >= 0 && m_NameLabels[slot]) m_NameLabels[slot]->SetText(KX::utf8string());
    for (int slot = 0; slot < std::min(n, kSlotCount); ++slot) {
        const std::shared_ptr<KX::AbstractPlayer>& player = players->GetPlayers()[slot];
        if (m_NameLabels[slot]) m_NameLabels[slot]->SetText(player->GetName());
        // Past this point the slot is the current player's. Both slot fields are set to it, so a
        // choice not yet confirmed is dropped by a refresh.
        if (player != players->GetCurrentPlayer()) continue;
        if (m_Highlight && m_NameButtons[slot]) {
            m_Highlight->SetVisible(true);
            // The frame is one sprite that moves from button to button; as first child it comes
            // before the name label.
            KX::GameNode::PrependChild(m_NameButtons[slot].Get(), m_Highlight.Get());
        }
        m_SelectedSlot = slot;
        m_CurrentSlot = slot;
    }
    if (n == 0) {
        if (m_Highlight) m_Highlight->SetVisible(false);
        // -1 fails the range checks in OnOkClick and OnRemoveConfirmed, so neither reads a label
        // when there is no player.
        m_SelectedSlot = -1;
    }
    if (m_RemoveButton) m_RemoveButton->SetEnabled(n >= 1);
    if (!m_AddButton) return;
    // With all five slots taken the add button is disabled, changes its picture and stops taking
    // input, for itself and its children; a removal followed by a refresh brings it back.
    const bool room = n < kSlotCount;
    m_AddButton->SetEnabled(room);
    m_AddButton->SetImage(KX::GetImageResource(KX::utf8string(room ? "button:ui" : "button_green_out:ui")));
    m_AddButton->SetSelfInputActive(room);
    m_AddButton->SetChildrenInputActive(room);
}

// Finds the clicked button's slot by comparing pointers. A slot with a player becomes the selected
// one and gets the frame, while the manager hears nothing until OK. An empty slot acts like the
// add button: with 2 players, a click on slot 3 opens the name input.
void PlayerSelectDialog::OnNameButtonClick(KX::Button* button) {
    const int n = PlayerCount();
    if (m_Highlight) m_Highlight->SetVisible(true);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        KX::Button* nameButton = m_NameButtons[slot].Get();
        if (!nameButton) continue;
        if (nameButton != button) {
            nameButton->SetEnabled(true);
        } else if (slot < n) {
            m_SelectedSlot = slot;
            if (m_Highlight) KX::GameNode::PrependChild(nameButton, m_Highlight.Get());
        } else {
            OnAddClick();
        }
    }
}

void PlayerSelectDialog::OpenNameInput() {
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    if (const KX::SmartPtr<KX::Dialog> input = scene ? scene->CreateDialog(KX::utf8string(kNewPlayerName)) : nullptr)
        scene->ShowDialog(input);
}

void PlayerSelectDialog::OnAddClick() {
    // Checked here as well as through the button's state, because clicks on empty name slots also
    // arrive here.
    if (PlayerCount() < kSlotCount) OpenNameInput();
}

void PlayerSelectDialog::OnRemoveClick() {
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    KX::SmartPtr<YesNoDialog> question = YesNoDialog::Create(
        removeDialogTextId, removeDialogTextId, removeDialogHeaderId, KX::utf8string("yes_no"), scene, false);
    if (!question) return;
    if (KX::Button* yes = question->GetYesButton()) {
        // Both dialogs are held weakly: the question must not be kept alive by a handler on its
        // own button, and the selection may be gone before the answer comes.
        KX::WeakPtr<PlayerSelectDialog> self(this);
        KX::WeakPtr<YesNoDialog> asked(question.Get());
        yes->GetClickHandler().BindFunction([self, asked] {
            KX::SmartPtr<YesNoDialog> dialog = asked.Lock();
            if (KX::SmartPtr<PlayerSelectDialog> select = self.Lock()) select->OnRemoveConfirmed(dialog.Get());
        });
    }
    scene->ShowDialog(KX::SmartPtr<KX::Dialog>(question.Get()));
}

void PlayerSelectDialog::OnRemoveConfirmed(YesNoDialog* question) {
    KX::PlayerManager* players = SelectPlayers();
    // Nothing is chosen among the five shown: there is no name to remove.
    if (!players || m_SelectedSlot < 0 || m_SelectedSlot >= kSlotCount || !m_NameLabels[m_SelectedSlot]) {
        if (question) question->Close();
        return;
    }
    const int n = PlayerCount();
    // Copied before anything changes, since the refresh below rewrites the label it is read from.
    const KX::utf8string name = m_NameLabels[m_SelectedSlot]->GetText();
    const std::shared_ptr<KX::AbstractPlayer>& current = players->GetCurrentPlayer();
    // The current player hands over to a neighbour before being erased: the next one, or the one
    // before if it was last. With 3 players, slot 1 passes to 2, and slot 2 becomes 3, is out of
    // range and falls back to 1. With a single player the result is -1 and nobody is selected.
    if (current && name == current->GetName()) {
        ++m_SelectedSlot;
        if (m_SelectedSlot >= n) m_SelectedSlot = n - 2;
        if (m_SelectedSlot >= 0) {
            const KX::utf8string next = players->GetPlayers()[m_SelectedSlot]->GetName();
            players->SelectPlayerByName(next);
        }
    }
    players->ErasePlayer(name);
    // Erasing shifts the later players up by one, so the slot chosen above may be out of date; the
    // refresh sets it again from the current player. In the example of slot 1 passing to 2, that
    // player now stands in slot 1.
    UpdatePlayerList();
    if (question) question->Close();
    // Without any player the name input opens at once, and its setup then takes the Cancel button
    // away.
    if (PlayerCount() == 0) OpenNameInput();
}

void PlayerSelectDialog::OnOkClick() {
    // Keeps the dialog alive past Close, as its slots and labels are still read and it is passed
    // to the scene.
    const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(this);
    MazDialog::Close();
    // An unchanged choice, or none at all, just closes the dialog: the manager is not called and
    // the scene gets no command.
    if (m_SelectedSlot == m_CurrentSlot || m_SelectedSlot < 0 || m_SelectedSlot >= kSlotCount ||
        !m_NameLabels[m_SelectedSlot])
        return;
    // The selection comes before the command, so that the scene's handler already finds the new
    // current player.
    if (KX::PlayerManager* players = SelectPlayers())
        players->SelectPlayerByName(m_NameLabels[m_SelectedSlot]->GetText());
    if (KX::Scene* scene = KX::Application::GetMainActiveScene())
        scene->HandleCommand(KX::utf8string("player_changed"), this);
}

void PlayerSelectDialog::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaVar classTable = KX::DefineLuaClass<MazDialog>(state, "PlayerSelectDialog", "MazDialog");
    KX::LuaClassBinder<PlayerSelectDialog> bind(state, classTable);
    // Each of these four functions is bound twice, so a script can call the method or assign the
    // property with the same effect.
    const auto width = [](PlayerSelectDialog* d, double value) { d->minWidth = static_cast<float>(value); };
    const auto height = [](PlayerSelectDialog* d, double value) { d->minHeight = static_cast<float>(value); };
    const auto center = [](PlayerSelectDialog* d, bool on) { d->SetAutoCenter(on); };
    // The fraction is cut off, so 120.9 becomes 120. OnShow uses the spacing when it places the
    // buttons; a later change does not move them.
    const auto spacing = [](PlayerSelectDialog* d, double value) { d->buttonSpacing = static_cast<int>(value); };
    bind.Method("setMinWidth", width).Setter("minWidth", width);
    bind.Method("setMinHeight", height).Setter("minHeight", height);
    bind.Method("setAutoCenter", center).Setter("autoCenter", center);
    bind.Method("setButtonSpacing", spacing).Setter("buttonSpacing", spacing);
    // This id and the next are read each time the removal question is made, so a new value shows
    // from the next question on.
    bind.Setter("removeDialogHeaderId",
                [](PlayerSelectDialog* d, const KX::utf8string& id) { d->removeDialogHeaderId = id; });
    bind.Setter("removeDialogTextId",
                [](PlayerSelectDialog* d, const KX::utf8string& id) { d->removeDialogTextId = id; });
}
