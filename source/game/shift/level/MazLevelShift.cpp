// The shift's own steps: the pre-shift sequence, the start, the pending
// finish, the end of the finish with the scene's next level, the default
// finish, and the skip buttons.

#include <memory>

#include "engine/framework/Application.h"
#include "engine/framework/Scene.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/script/LuaState.h"
#include "engine/widgets/Button.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/actors/TasksAnimation.h"
#include "source/cm/level/Event.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/objects/Object.h"
#include "source/game/app/MazApp.h"
#include "source/game/challenges/ChallengeBar.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/places/Table.h"
#include "source/game/profile/EndLevelInfo.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/shift/NodeModifiers.h"
#include "source/game/shift/ShiftSearch.h"
#include "source/game/shift/level/MazLevel.h"
#include "source/game/shift/level/MazLevelHooks.h"

namespace {

// The pre-shift sequence advances its animation this often without time, so
// that its immediate first steps take effect now.
constexpr int kPreShiftSettleSteps = 100;
// How long a skip button takes to fade in.
constexpr int kSkipFadeMs = 300;
// How long the challenge bar stays open when the shift starts.
constexpr int kChallengeBarHoldMs = 5000;

// The HUD's buttons are kept as sprites; a sprite of another kind is left as it is.
void SetButtonEnabled(KX::Sprite* sprite, bool enabled) {
    if (auto* button = dynamic_cast<KX::Button*>(sprite)) button->SetEnabled(enabled);
}

// The button fades to full alpha from where it stands.
void FadeIn(KX::Sprite* button) {
    auto fade = std::make_shared<KX::ModifierAlpha>(button->GetColor().alpha, 1.0f, kSkipFadeMs);
    fade->SetClient(button);
    GetLevelAnimationRoot()->AtEnd(fade);
}

}  // namespace

void MazLevel::StartPreShift() {
    // The score of a day carries over from shift to shift.
    if (IsGamePlayLevel()) {
        if (MazPlayer* player = GetCurrentMazPlayer()) {
            if (const std::shared_ptr<EndLevelInfo> last = player->GetLastEndLevelInfo()) {
                AddScore(last->m_Score, true);
                player->SetLastEndLevelInfo(nullptr);
            }
        }
    }

    TaskSystem::AnimationPtr animation;
    for (const char* name : {"preShift", "preShiftTutorial"}) {
        m_PreShiftAnimationName = name;
        animation =
            m_TaskSystem ? m_TaskSystem->CreateAnimation(m_PreShiftAnimationName, KX::LuaVar(), KX::LuaVar()) : nullptr;
        if (animation) break;
    }
    if (animation) {
        if (autoStartShift) {
            autoStartShift = false;
            const KX::WeakPtr<MazLevel> self(this);
            animation->AtEndNow(KX::CreateFunctionModifier([self] {
                if (KX::SmartPtr<MazLevel> level = self.Lock()) level->StartShiftBegin();
            }));
        }
        for (int i = 0; i < kPreShiftSettleSteps; ++i) animation->TickContents(0, TaskSystem::kAnimationTickKey);
    } else if (autoStartShift) {
        StartShiftBegin();
    }
    if (m_ShiftState == ShiftState::Chooser) m_ShiftState = ShiftState::PreShift;
}

void MazLevel::StartShiftBegin() {
    if (m_ShiftState == ShiftState::Starting) return;
    SetButtonEnabled(m_MenuButton.Get(), true);
    m_ShiftState = ShiftState::Starting;
    isShiftClosed = false;
    m_FinishShiftAsked = false;
    m_ShiftEndDone = false;
    MazLevelHooks::CallMethod(GetTable(), "onShiftStartBegin");
}

void MazLevel::DefaultOnShiftStartBegin() { StartShiftEnd(); }

void MazLevel::StartShiftEnd() {
    MazPlayer* player = GetCurrentMazPlayer();
    if (IsGamePlayLevel()) {
        if (hasEventBar) StartChallenge();
        if (player) {
            if (ShiftStatistics* statistics = player->GetShiftStatistics()) statistics->RaiseToAtLeast(-1);
        }
    }
    // The first shift of the game starts from nothing.
    if (player && player->GetEpisode() == 1 && player->GetShift() == 1) AddScore(-m_Score.GetValue(), true);
    m_ShiftState = ShiftState::Running;
    MazLevelHooks::CallMethod(GetTable(), "onShiftStartEnd");
    if (m_Event) MazLevelHooks::CallMethod(m_Event->GetTable(), "onShiftStart");
}

void MazLevel::StartChallenge() {
    m_ChallengeManager = std::make_shared<ChallengeManager>();
    GetTable()["challengeManager"] = m_ChallengeManager->GetTable();
    if (m_Event) m_Event->SetupChallenge();
    if (!m_ChallengeBar) return;

    KX::utf8string suffix;
    const KX::LuaVar optionId = GetTable().Get("optionId");
    if (optionId.IsString() && !optionId.ToString().IsEmpty()) {
        Player* player = GetCurrentGamePlayer();
        const KX::utf8string choice = player ? player->GetUpgradeSelection(optionId.ToString()) : KX::utf8string();
        if (!choice.IsEmpty()) suffix = KX::utf8string("-") + choice;
    }
    m_ChallengeBar->SetText(m_ChallengeManager->GetDescriptionText(suffix));
    m_ChallengeBar->SetIcon(m_ChallengeManager->GetBarIcon(suffix));
    m_ChallengeBar->Open(true, kChallengeBarHoldMs, true);
    m_ChallengeBar->Show(true);
}

void MazLevel::ShiftPendingFinish() {
    if (IsGamePlayLevel()) {
        OnShiftFinishEnd();
        return;
    }
    m_ShiftState = ShiftState::CharactersLeaving;
    CloseAllObjects();
    KX::KXVector<Table*> tables;
    ShiftSearch::CollectTables(m_GameLayer.Get(), tables, false);
    for (Table* table : tables) table->SetClickable(true);
}

void MazLevel::CloseAllObjects() {
    KX::KXVector<Object*> objects;
    Level::CollectObjects(m_GameLayer.Get(), objects, true);
    for (Object* object : objects) object->SetClickable(false);
}

void MazLevel::OnShiftFinishEnd() {
    if (m_ExitAllCharacters) {
        // The tick walks everyone out and comes back here once they are gone.
        m_ExitAllCharacters = false;
        m_ShiftState = ShiftState::CharactersLeaving;
        return;
    }
    m_ShiftState = ShiftState::Finished;
    SetButtonEnabled(m_MenuButton.Get(), false);
    // Held: the scene may tear this level down while it handles the command.
    const KX::SmartPtr<MazLevel> self(this);
    if (KX::Scene* scene = KX::Application::GetMainActiveScene())
        scene->HandleCommand(KX::utf8string("nextLevel"), this);
}

void MazLevel::DefaultFinishShift() {
    // The end of the level pays out and saves: once per shift, however often
    // the script or a lost challenge asks. EndLevel marks it done.
    if (m_ShiftEndDone) return;
    EndLevel();
    ShowLevelDone(0);
    UpdateMetadifficultyAfterShift();
    if (Player* player = GetCurrentGamePlayer()) player->SetLevelEnded(true);
}

void MazLevel::SkipAnimations() {
    hasSkipStory = true;
    Level::SkipAnimations();
}

void MazLevel::ShowSkip() {
    if (!m_SkipStoryButton) return;
    SetButtonEnabled(m_SkipStoryButton.Get(), true);
    RemoveModifiersOfNode(m_SkipStoryButton.Get(), m_AnimationRoot);
    FadeIn(m_SkipStoryButton.Get());
}

void MazLevel::ShowSkipFromTask() {
    m_SkipHiddenByTask = false;
    ShowSkip();
}

void MazLevel::ShowSkipButtonMinigame() {
    if (!m_SkipMinigameButton) return;
    SetButtonEnabled(m_SkipMinigameButton.Get(), true);
    m_SkipMinigameButton->SetVisible(true);
    RemoveModifiersOfNode(m_SkipMinigameButton.Get(), m_AnimationRoot);
    FadeIn(m_SkipMinigameButton.Get());
}
