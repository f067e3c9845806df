// The level's own triggers on top of the plain level's: story cinematics,
// the hero's tray, the level's optional event, the shift's challenge and its
// bar, and the end of the game (end-game dialog, credits, the way out). A
// trigger whose object is missing (no challenge, no tray, a scene without
// the dialog) is skipped and logged; every trigger then reaches the plain
// level's handling, which passes "nextLevel" and "finalAnimEnd" on.

#include "engine/core/Log.h"
#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/Scene.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/level/CinematicManager.h"
#include "source/dialogs/CreditsDialog.h"
#include "source/dialogs/EndGameDialog.h"
#include "source/game/app/MazApp.h"
#include "source/game/challenges/Challenge.h"
#include "source/game/challenges/ChallengeBar.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/products/Tray.h"
#include "source/game/profile/Player.h"
#include "source/game/shift/level/MazLevel.h"
#include "source/scenes/GameScene.h"

namespace {

constexpr int kDefaultAlertBlinks = 10;
constexpr int kDefaultAlertDurationMs = 200;
// The in-level credits keep this far from the window's right edge.
constexpr float kCreditsRightMargin = 34.0f;

// The dialog of that description in the active scene; logged when the scene
// cannot make one of class D.
template <class D>
KX::SmartPtr<D> CreateTriggerDialog(KX::Scene* scene, const char* name) {
    KX::SmartPtr<D> dialog = CreateDialogOf<D>(scene, KX::utf8string(name));
    if (!dialog) KX_LOG_INFO("The scene cannot make the dialog \"%s\"; the trigger does nothing", name);
    return dialog;
}

// Closing the dialog raises the level's trigger of that name (without
// parameters), unless the level is gone by then.
void RaiseOnClose(KX::Dialog& dialog, MazLevel* level, const char* trigger) {
    KX::WeakPtr<MazLevel> link(level);
    const KX::utf8string name(trigger);
    dialog.GetTable()["onClose"].BindFunction([link, name]() {
        if (const KX::SmartPtr<MazLevel> alive = link.Lock()) alive->HandleTrigger(name, KX::LuaVar());
    });
}

}  // namespace

struct MazLevel::TriggerHandler {
    const char* name;
    void (MazLevel::*handle)(const KX::LuaVar& parameters);
};

const MazLevel::TriggerHandler MazLevel::kTriggerHandlers[] = {
    {"playCinematic", &MazLevel::PlayCinematicTrigger},
    {"trayRemove", &MazLevel::TrayRemoveTrigger},
    {"createEvent", &MazLevel::CreateEventTrigger},
    {"challenge", &MazLevel::ChallengeTrigger},
    {"challenge_alert", &MazLevel::ChallengeAlertTrigger},
    {"endgame", &MazLevel::EndGameTrigger},
    {"credits", &MazLevel::CreditsTrigger},
    {"credits_end", &MazLevel::CreditsEndTrigger},
};

bool MazLevel::HandleTrigger(const KX::utf8string& name, const KX::LuaVar& parameters) {
    // Held: a trigger may lead out of the level, which tears it down.
    const KX::SmartPtr<MazLevel> self(this);
    for (const TriggerHandler& handler : kTriggerHandlers) {
        if (name == handler.name) {
            (this->*handler.handle)(parameters);
            break;
        }
    }
    return Level::HandleTrigger(name, parameters);
}

void MazLevel::PlayCinematicTrigger(const KX::LuaVar& parameters) {
    auto* manager = dynamic_cast<CinematicManager*>(GetObject(KX::utf8string("CinematicManager")));
    if (!manager) {
        // A manager made here carries no name, so the next trigger makes
        // another one.
        KX::SmartPtr<CinematicManager> made(new CinematicManager());
        AddChild(made.Get());
        manager = made.Get();
    }
    const KX::LuaVar name = parameters.IsTable() ? parameters.Get("params") : KX::LuaVar();
    manager->PlayCinematic(name.ToString());
}

void MazLevel::TrayRemoveTrigger(const KX::LuaVar&) {
    Tray* tray = FindTrayOfCharacter(GetHero(), true);
    if (!tray) {
        KX_LOG_INFO("The trigger \"trayRemove\" finds no tray of the hero");
        return;
    }
    tray->SetClickable(true);
}

void MazLevel::CreateEventTrigger(const KX::LuaVar&) {
    const KX::LuaVar& table = GetTable();
    const KX::LuaVar events = table.Get("events");
    const KX::LuaVar optionId = table.Get("optionId");
    if (!events.IsTable() || !optionId.IsString()) return;
    Player* player = GetCurrentGamePlayer();
    const KX::utf8string key = player ? player->GetUpgradeSelection(optionId.ToString()) : KX::utf8string();
    const KX::LuaVar entry = events.Get(key);
    if (entry.IsTable()) CreateEvent(entry, true);
}

void MazLevel::ChallengeTrigger(const KX::LuaVar& parameters) {
    ChallengeManager* manager = GetChallengeManager();
    Challenge* challenge = manager ? manager->GetCurrentChallenge() : nullptr;
    if (!challenge) {
        KX_LOG_INFO("The trigger \"challenge\" comes without a challenge in the shift");
        return;
    }
    challenge->OnChallengeTrigger(parameters);
}

void MazLevel::ChallengeAlertTrigger(const KX::LuaVar& parameters) {
    if (!m_ChallengeBar) return;
    int blinks = kDefaultAlertBlinks;
    int durationMs = kDefaultAlertDurationMs;
    if (parameters.IsTable()) {
        parameters.TryGetInt("blinks", blinks);
        parameters.TryGetInt("duration", durationMs);
    }
    m_ChallengeBar->ShowAlert(blinks, durationMs);
}

void MazLevel::EndGameTrigger(const KX::LuaVar&) {
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    const KX::SmartPtr<EndGameDialog> dialog = CreateTriggerDialog<EndGameDialog>(scene, "endgame");
    if (!dialog) return;
    RaiseOnClose(*dialog, this, "credits");
    scene->ShowDialog(dialog);
}

void MazLevel::CreditsTrigger(const KX::LuaVar&) {
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    const KX::SmartPtr<CreditsDialog> dialog = CreateTriggerDialog<CreditsDialog>(scene, "credits");
    if (!dialog) return;
    dialog->SetEndCreditsMode();
    RaiseOnClose(*dialog, this, "credits_end");
    if (KX::GameNode* background = dialog->FindChild(KX::utf8string("background"), true)) background->SetVisible(true);
    KX::Application* app = GetApp();
    if (const auto& window = app ? app->GetGameWindow() : nullptr)
        dialog->SetX(window->GetUnitWidth() - dialog->GetWidth() / 2.0f - kCreditsRightMargin);
    scene->ShowDialog(dialog);
}

void MazLevel::CreditsEndTrigger(const KX::LuaVar&) {
    auto* scene = dynamic_cast<GameScene*>(KX::Application::GetMainActiveScene());
    if (!scene) return;
    if (TaskSystem* tasks = GetTaskSystem()) tasks->FinishAllAnimations();
    scene->LoadNextShift();
}
