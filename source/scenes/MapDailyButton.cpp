// The map's daily challenge button: hidden while nothing is on offer; the
// running challenge's stars not yet earned show as empty little diamonds;
// while no challenge runs, sparkles over its clock ask to start one.

#include <memory>

#include "engine/framework/AnimTree.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierRoot.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/WidgetServices.h"
#include "source/game/profile/MazDailyChallengesManager.h"
#include "source/game/profile/MazPlayer.h"
#include "source/scenes/MapEffects.h"
#include "source/scenes/MapScene.h"

namespace {

constexpr const char* kDailyParticles = "newParticlesDaily";
constexpr const char* kEmptyDiamond = "diamond_empty_little:shift_start_ui";
}  // namespace

void MapScene::UpdateDailyButton() {
    MazPlayer* player = GetCurrentMazPlayer();
    if (!player) return;
    auto* daily = FindChild<KX::Sprite>(KX::utf8string("daily"), true);
    auto* clock = FindChild<KX::Sprite>(KX::utf8string("time_bg"), true);
    // The sparkles of an earlier call end here, so that one set runs at most.
    if (const std::shared_ptr<KX::AnimTree> tree = KX::AnimTree::GetGlobal())
        tree->CancelAllAnimations(KX::utf8string(kDailyParticles));
    const MazDailyChallengesManager* manager = player->GetDailyChallengesManager();
    if (!manager || manager->GetAvailableChallenges().empty() || manager->GetAvailableHeroes().empty()) {
        if (daily) daily->SetVisible(false);
        return;
    }
    const MazDailyChallengesManager::ChallengeRef& running = manager->GetChallenge();
    const int stars = running ? player->GetShiftStatisticsFor(running->episodeId, running->shiftId).cplv : 0;
    for (int i = 1; i <= m_LittleDiamonds.Count(); ++i) {
        KX::Sprite* diamond = m_LittleDiamonds[i - 1].Get();
        if (diamond && stars < i) diamond->SetImage(KX::GetImageResource(KX::utf8string(kEmptyDiamond)));
    }
    if (running || !clock) return;
    const std::shared_ptr<KX::ModifierRoot>& root = GetAnimRoot();
    if (!root) return;
    const float w = clock->GetWidth();
    const float h = clock->GetHeight();
    // One burst over the clock's top, then sparkles either side of it without end.
    root->AddGroup(KX::utf8string(kDailyParticles))
        ->AtEnd(MapEffects::Burst(clock, 0.0f, -h / 2.0f))
        ->Also(MapEffects::Sparkle(clock, -w / 4.0f, -h / 2.0f))
        ->Also(MapEffects::Sparkle(clock, w / 4.0f, -h / 2.0f));
}
