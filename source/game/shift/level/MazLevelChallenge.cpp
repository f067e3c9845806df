// The level's side of the shift's challenge: the challenge manager reports
// progress, completion and failure here (a failure in a challenge shift
// ends the shift), and the level tells the challenge of walks and of
// selection. The heroine's walks also count towards the profile's walked
// distance and its trophy.

#include <memory>

#include "engine/framework/Application.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierLocationLine.h"
#include "engine/script/LuaState.h"
#include "engine/sound/SoundServices.h"
#include "source/cm/actors/Character.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/objects/Animation.h"
#include "source/game/app/MazApp.h"
#include "source/game/challenges/ChallengeBar.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/profile/MazTrophyManager.h"
#include "source/game/shift/level/MazLevel.h"
#include "source/game/shift/level/MazLevelHooks.h"

namespace {

// How long the bar stays open over a completion or a failure, and when it
// goes away again.
constexpr int kBarHoldMs = 5000;
constexpr int kBarHideDelayMs = 5800;
// After a lost challenge shift the bar moves to this point of the screen
// (x from the window's middle).
constexpr float kLostBarOffsetX = 330.0f;
constexpr float kLostBarY = 400.0f;
constexpr int kLostBarMoveMs = 2000;
constexpr float kStatusIconScale = 1.0f;
// Only the heroine's walks count towards the walked distance.
constexpr const char* kHeroineName = "velmirra";
constexpr int kWalkedDistanceTrophy = 17;

void ShowOutcome(ChallengeBar& bar, const char* icon) {
    bar.Open(true, kBarHoldMs, true);
    bar.SetStatusIcon(KX::utf8string(icon));
    bar.SetStatusIconScale(kStatusIconScale);
}

// The bar goes away a while after it showed the outcome.
void HideBarLater(ChallengeBar* bar, const std::shared_ptr<KX::ModifierGroup>& root) {
    if (!bar || !root) return;
    KX::WeakPtr<ChallengeBar> weak(bar);
    root->AtEnd(std::make_shared<KX::ModifierDelay>(kBarHideDelayMs))->AtEndNow(KX::CreateFunctionModifier([weak]() {
        if (KX::SmartPtr<ChallengeBar> held = weak.Lock()) held->Hide();
    }));
}

// The lua global as a number; 0 when it is none.
float GlobalNumber(KX::LuaState* state, const char* name) {
    const KX::LuaVar value = state ? state->GetGlobals().Get(name) : KX::LuaVar();
    return value.IsNumber() ? static_cast<float>(value.ToNumber()) : 0.0f;
}

}  // namespace

void MazLevel::OnChallengeProgress(bool increased) {
    ChallengeManager* manager = GetChallengeManager();
    if (!increased || !manager || manager->IsFailed()) return;
    Challenge* challenge = manager->GetCurrentChallenge();
    if (challenge && challenge->BlinksOnProgress() && m_ChallengeBar) m_ChallengeBar->PlayRingSparkle();
}

void MazLevel::OnChallengeCompleted() {
    if (!m_ChallengeBar) return;
    m_ChallengeBar->PlayTargetReached();
    ShowOutcome(*m_ChallengeBar, "challenge_checkmark:gamescene");
    HideBarLater(m_ChallengeBar.Get(), m_AnimationRoot);
}

void MazLevel::OnChallengeFailed(int32_t delayMs) {
    if (m_ChallengeBar) ShowOutcome(*m_ChallengeBar, "challenge_lost:gamescene");
    const Player* player = GetCurrentGamePlayer();
    if (!player || !IsCurrentChallengeShift(*player)) {
        // In a regular shift a lost challenge only shows; the shift goes on.
        HideBarLater(m_ChallengeBar.Get(), m_AnimationRoot);
        return;
    }
    m_ShiftState = ShiftState::ChallengeFailed;
    if (delayMs >= 0) {
        KX::WeakPtr<MazLevel> weak(this);
        m_AnimationRoot->AtEnd(std::make_shared<KX::ModifierDelay>(delayMs))
            ->AtEndNow(KX::CreateFunctionModifier([weak]() {
                if (KX::SmartPtr<MazLevel> level = weak.Lock()) level->FinishLostShift();
            }));
    }
    SaddenHero();
    MoveBarToMiddle();
}

void MazLevel::FinishLostShift() {
    // The script's finish ends the level: asked once per shift, also when
    // the finish check asked it first.
    if (m_FinishShiftAsked) return;
    m_FinishShiftAsked = true;
    MazLevelHooks::CallMethod(GetTable(), "finishShift");
}

void MazLevel::SaddenHero() {
    Character* hero = GetHero();
    if (!hero) return;
    if (m_TaskSystem) m_TaskSystem->CancelTasksFor(hero, false);
    hero->PlayDefaultAnimation();
    hero->SetDirection(1);
    // The sad look loops until the level ends; idle looks must not replace it.
    hero->PlayAnimationByName(KX::utf8string("sad"), 0, Animation::kStay, -1, Animation::kPlayDefault, false,
                              Animation::kStoryUnset, -1, -1, Animation::FrozenFrames());
    hero->SetPlayIdleAnimations(false);
}

void MazLevel::MoveBarToMiddle() {
    if (!m_ChallengeBar) return;
    // Snapping to whole pixels would make the moving text judder.
    if (auto* text = m_ChallengeBar->FindChild<KX::Sprite>(KX::utf8string("text"), true)) text->SetRoundPos(false);
    KX::GameNode* parent = m_ChallengeBar->GetParent();
    const float x = KX::GetGameWindowUnitWidth(GetApp()) * 0.5f + kLostBarOffsetX;
    const KX::Pointf target = parent ? parent->GlobalToLocal(x, kLostBarY) : KX::Pointf(x, kLostBarY);
    auto move = std::make_shared<KX::ModifierLocationLine>(target.x, target.y, kLostBarMoveMs, false, KX::Easing());
    move->SetClient(m_ChallengeBar.Get());
    m_AnimationRoot->AtEnd(move);
}

// --- walks and selection ---

void MazLevel::OnHeroWalked(float distance) {
    if (distance <= 0.0f) return;
    if (ChallengeManager* manager = GetChallengeManager()) manager->OnTravel(distance, KX::utf8string());
    auto* player = GetCurrentMazPlayer();
    if (!player) return;
    Character* hero = GetHero();
    if (hero && hero->GetName() == kHeroineName && IsShiftRunning()) {
        // Without a scale of metres there is nothing sound to add.
        const float pixelsPerMeter = GlobalNumber(GetTable().GetState(), "pixelsPerMeter");
        if (pixelsPerMeter > 0.0f) {
            player->AddWalkedMetres(distance / pixelsPerMeter);
            if (MazTrophyManager* trophies = player->GetTrophyManager())
                trophies->UpdateTrophy(kWalkedDistanceTrophy, true);
        }
    }
    player->GetGameStatistics().AddPixelsTraveled(distance);
}

void MazLevel::OnCharacterWalked(float distance, const KX::utf8string& characterName) {
    if (distance <= 0.0f) return;
    if (ChallengeManager* manager = GetChallengeManager()) manager->OnTravel(distance, characterName);
}

void MazLevel::OnSelectionChanged() {
    ChallengeManager* manager = GetChallengeManager();
    Challenge* challenge = manager ? manager->GetCurrentChallenge() : nullptr;
    if (challenge) challenge->OnSelectionChanged();
}
