#include "source/dialogs/NameInputDialog.h"

#include "engine/core/Log.h"
#include "engine/framework/Application.h"
#include "engine/io/GameSettings.h"
#include "engine/io/PlayerManager.h"
#include "engine/math/AnchorPoint.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/InputLabel.h"
#include "source/dialogs/FrontEndDialogConstants.h"
#include "source/game/profile/MazPlayer.h"

namespace {

KX::PlayerManager* InputPlayers() {
    KX::Application* application = KX::Application::GetMain();
    return application ? application->GetPlayerManager().get() : nullptr;
}

}  // namespace

NameInputDialog::NameInputDialog() { BindLuaClass("NameInputDialog"); }

void NameInputDialog::Setup(const KX::LuaVar& description) {
    MazDialog::Setup(description);
    m_Input = FindChild<KX::InputLabel>(KX::utf8string("input_name"), true);
    m_OkButton = FindChild<KX::Button>(KX::utf8string("button_ok"), true);
    m_CancelButton = FindChild<KX::Button>(KX::utf8string("button_cancel"), true);
    for (const char* child : {"input_name", "button_ok", "button_cancel"}) {
        if (!FindChild(KX::utf8string(child), true))
            KX_LOG_ERROR("The name input has no \"%s\"; it goes without", child);
    }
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

void NameInputDialog::OnShow() {
    MazDialog::OnShow();
    StartShowAnimation();
    if (m_Input) m_Input->SetFocused(true);
    UpdateOkButton();
}

void NameInputDialog::Tick(int) {
    if (m_Input && !m_Input->IsFocused()) m_Input->SetFocused(true);
}

void NameInputDialog::UpdateOkButton() {
    if (m_OkButton) m_OkButton->SetEnabled(m_Input && !m_Input->GetText().IsEmpty());
}

void NameInputDialog::OnOkClick() {
    // Enter reaches both the field and the OK button: one confirmation.
    if (GetState() != kStateShown || !m_Input) return;
    const KX::utf8string name = m_Input->GetText().Trim();
    if (name.IsEmpty()) return;
    KX::PlayerManager* players = InputPlayers();
    if (!players) return;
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
        players->AddPlayer(player, true);
        player->SetRevision(players->GetRevision(name));
        players->SelectPlayerByName(name);
        player->ResetProgress();
    }
    if (!players->GetCurrentPlayer()) return;
    players->SavePlayers(true);
    KX::Scene* scene = ActiveScene();
    if (scene) {
        if (const KX::SmartPtr<KX::Dialog> select = scene->FindDialog(KX::utf8string(kPlayerSelectName))) select->Close();
    }
    MazDialog::Close();
    if (scene) scene->HandleCommand(KX::utf8string("new_player"), this);
}

void NameInputDialog::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaVar classTable = KX::DefineLuaClass<MazDialog>(state, "NameInputDialog", "MazDialog");
    KX::LuaClassBinder<NameInputDialog> bind(state, classTable);
    bind.Setter("okAloneAnchor", [](NameInputDialog* d, const KX::LuaVar& value) { d->okAloneAnchor = value; });
}
