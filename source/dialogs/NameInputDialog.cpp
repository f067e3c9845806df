/*
 * Asks for a player name and turns it into the current profile. Setup finds the field and the two
 * buttons and binds their handlers, OnShow starts the note animation and sets the first focus and
 * button state, and Tick brings the focus back whenever the field has lost it. Both the field's
 * return handler and the OK button end in OnOkClick, which looks the name up in the player
 * manager, selects or creates the player, saves, closes the dialogs and then sends the scene its
 * command.
 */
#include "source/dialogs/NameInputDialog.h"

#include "engine/core/Log.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/io/GameSettings.h"
#include "engine/io/PlayerManager.h"
#include "engine/math/AnchorPoint.h"
#include "engine/modifiers/ModifierFrame.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierLocationWave.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/InputLabel.h"
#include "source/dialogs/FrontEndDialogConstants.h"
#include "source/game/profile/MazPlayer.h"

namespace {

// Null when there is no application or it has no manager; the callers treat that as "no players"
// or give up. The pointer is borrowed, so use it at once and don't store it.
KX::PlayerManager* InputPlayers() {
    KX::Application* application = KX::Application::GetMain();
    return application ? application->GetPlayerManager().get() : nullptr;
}

}  // namespace

// The name has to match the one RegisterLuaClass defines.
NameInputDialog::NameInputDialog() { BindLuaClass("NameInputDialog"); }

void NameInputDialog::Setup(const KX::LuaVar& description) {
    MazDialog::Setup(description);
    m_Input = FindChild<KX::InputLabel>(KX::utf8string("input_name"), true);
    m_OkButton = FindChild<KX::Button>(KX::utf8string("button_ok"), true);
    m_CancelButton = FindChild<KX::Button>(KX::utf8string("button_cancel"), true);
    // A missing child is logged but doesn't stop the setup, which is why each later use of the
    // three pointers checks them first.
    for (const char* child : {"input_name", "button_ok", "button_cancel"}) {
        if (!FindChild(KX::utf8string(child), true))
            KX_LOG_ERROR("The name input has no \"%s\"; it goes without", child);
    }
    // The handlers are stored with widgets this dialog holds by counted pointers. Capturing a
    // counted pointer to the dialog would close a ring that keeps it alive, so they hold a weak
    // one and do nothing once the dialog is gone.
    KX::WeakPtr<NameInputDialog> self(this);
    if (m_Input && m_Input->GetTable().IsTable()) {
        KX::LuaVar field = m_Input->GetTable();
        field["onReturn"].BindFunction([self] {
            if (KX::SmartPtr<NameInputDialog> dialog = self.Lock()) dialog->OnOkClick();
        });
        field["textChanged"].BindFunction([self] {
            if (KX::SmartPtr<NameInputDialog> dialog = self.Lock()) dialog->UpdateOkButton();
        });
    }
    if (m_OkButton) m_OkButton->AddFireKey(KX::utf8string("#0a"));
    KX::PlayerManager* players = InputPlayers();
    if (!players || players->GetPlayers().Count() == 0) {
        // The first player has to be named: there is nothing to go back to.
        if (m_CancelButton) m_CancelButton->SetObsolete(true);
        // With Cancel gone, OK takes the field's x. An okAloneAnchor that is not a string passes
        // -1 as the anchor kind.
        if (m_OkButton && m_Input) {
            m_OkButton->SetX(m_Input->GetX());
            m_OkButton->SetAnchorKind(
                okAloneAnchor.IsString() ? KX::AnchorPoint::KindFromName(okAloneAnchor.ToString().c_str()) : -1);
        }
    } else if (m_CancelButton) {
        m_CancelButton->GetClickHandler().BindFunction([self] {
            if (KX::SmartPtr<NameInputDialog> dialog = self.Lock()) dialog->MazDialog::Close();
        });
    }
    if (m_OkButton) {
        m_OkButton->GetClickHandler().BindFunction([self] {
            if (KX::SmartPtr<NameInputDialog> dialog = self.Lock()) dialog->OnOkClick();
        });
    }
}

namespace {

// The notes' waves each drive one axis of their note.
void SetNoteX(KX::GameNode* note, float x, float, bool, bool) { note->SetX(x); }
void SetNoteY(KX::GameNode* note, float, float y, bool, bool) { note->SetY(y); }

// Makes an endless wave of 6 units around the centre. The setter decides which coordinate reaches
// the note, so the centre's other coordinate can stay 0.
std::shared_ptr<KX::ModifierLocationWave> NoteWave(KX::Sprite* note, const KX::Pointf& centre, int periodMs,
                                                   KX::ModifierLocation::PositionSetter setter) {
    constexpr float kAmplitude = 6.0f;
    // Start and end angles lie a full turn apart, so each repeat picks up where the last one
    // ended, without a jump.
    constexpr float kFullTurn = 6.28318530718f;
    // A repeat count of 0 repeats without end.
    auto wave = std::make_shared<KX::ModifierLocationWave>(centre, kAmplitude, kAmplitude, 0.0f, kFullTurn, periodMs,
                                                           periodMs, 0);
    wave->SetPositionSetter(setter);
    wave->SetClient(note);
    return wave;
}

}  // namespace

void NameInputDialog::AnimateNotes() {
    std::shared_ptr<KX::ModifierGroup> group = KX::AnimTree::AddGroupToActiveScene(KX::utf8string());
    if (!group) return;
    // Each note bobs faster and sways slower than the one before.
    int upDownMs = 1000;
    int sideMs = 2000;
    // The bound of 304 ends the loop after four notes: the up and down periods are 1000, 826, 652
    // and 478 ms, the sideways ones 2000, 2223, 2446 and 2669 ms. Changing a step or the bound
    // changes how many notes are animated.
    for (int k = 1; upDownMs > 304; ++k, sideMs += 223, upDownMs -= 174) {
        auto* note = FindChild<KX::Sprite>(KX::utf8string::Format("NOTE%d", k), true);
        // A layout may lack a note; the others keep the periods of their own number.
        if (!note) continue;
        std::shared_ptr<KX::Modifier> frames =
            group->AtEnd(KX::ModifierFrame::Create(note, 60, 0, KX::ModifierFrame::kForward, KX::ModifierFrame::kLoop));
        // The note's present position becomes the centre of its waves, so it must be in its final
        // place before this runs. Each wave writes one axis, which lets both act on the same note
        // without overwriting each other.
        frames->Also(NoteWave(note, KX::Pointf(0.0f, note->GetY()), upDownMs, &SetNoteY));
        frames->Also(NoteWave(note, KX::Pointf(note->GetX(), 0.0f), sideMs, &SetNoteX));
    }
}

void NameInputDialog::OnShow() {
    MazDialog::OnShow();
    AnimateNotes();
    StartShowAnimation();
    if (m_Input) m_Input->SetFocused(true);
    // No text has changed yet, so the button's first state has to be set by hand.
    UpdateOkButton();
}

void NameInputDialog::Tick(int) {
    if (m_Input && !m_Input->IsFocused()) m_Input->SetFocused(true);
}

void NameInputDialog::UpdateOkButton() {
    // Looks at the untrimmed text: a name of three spaces enables the button, and OnOkClick then
    // turns it down after trimming.
    if (m_OkButton) m_OkButton->SetEnabled(m_Input && !m_Input->GetText().IsEmpty());
}

void NameInputDialog::OnOkClick() {
    // Enter reaches both the field and the OK button: one confirmation.
    if (GetState() != kStateShown || !m_Input) return;
    const KX::utf8string name = m_Input->GetText().Trim();
    if (name.IsEmpty()) return;
    KX::PlayerManager* players = InputPlayers();
    if (!players) return;
    // Close may drop the last other reference, yet the dialog is still handed to HandleCommand
    // afterwards; this keeps it alive until the method returns.
    const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(this);
    if (players->HasPlayerNamed(name)) {
        // The manager counts names of the same file-safe form as one: the
        // player it means is chosen, whatever characters tell them apart.
        const std::shared_ptr<KX::AbstractPlayer> same = players->FindPlayerByName(name);
        if (!same) return;
        players->SelectPlayerByName(same->GetName());
    } else {
        KX::Application* application = KX::Application::GetMain();
        if (application && application->GetSettings()) application->GetSettings()->Save();
        auto player = std::make_shared<MazPlayer>(name);
        // The player is added before the manager is asked for its revision and told to select it,
        // as both calls find it by name.
        players->AddPlayer(player, true);
        player->SetRevision(players->GetRevision(name));
        players->SelectPlayerByName(name);
        player->ResetProgress();
    }
    // When the selection left no current player, nothing is saved and the dialog stays open for
    // another try.
    if (!players->GetCurrentPlayer()) return;
    players->SavePlayers(true);
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    if (scene) {
        if (const KX::SmartPtr<KX::Dialog> select = scene->FindDialog(KX::utf8string(kPlayerSelectName)))
            select->Close();
    }
    MazDialog::Close();
    // Sent last, when the players are saved and both dialogs have been told to close, so the
    // scene's handler meets the new current player.
    if (scene) scene->HandleCommand(KX::utf8string("new_player"), this);
}

void NameInputDialog::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaVar classTable = KX::DefineLuaClass<MazDialog>(state, "NameInputDialog", "MazDialog");
    KX::LuaClassBinder<NameInputDialog> bind(state, classTable);
    // Setup reads this once, and then just when there is no player yet; a value assigned later
    // moves nothing.
    bind.Setter("okAloneAnchor", [](NameInputDialog* d, const KX::LuaVar& value) { d->okAloneAnchor = value; });
}
