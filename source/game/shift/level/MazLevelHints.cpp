// The tutorial hints of the running shift: each shown once per player, none
// before two seconds of level time, the tray's second hint only after its
// first, the water-dispenser hint only after both. A hint about a node waits
// while the player cannot see that node (a shift without a waiting table never
// shows the waiting table's hint), so that no hint points at nothing.

#include "engine/widgets/Sprite.h"
#include "source/game/app/MazApp.h"
#include "source/game/challenges/ChallengeBar.h"
#include "source/game/hints/HintRequest.h"
#include "source/game/hints/Hints.h"
#include "source/game/places/WaitSpot.h"
#include "source/game/products/Tray.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/Player.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

constexpr float kHintsFromMs = 2000.0f;

const KX::utf8string kChallengeHint("CHALLENGE_LEVEL_METAGAME");
const KX::utf8string kEventHint("EVENT_LEVEL");
const KX::utf8string kTrayHint("TrayIntroduction");
const KX::utf8string kWrongItemHint("WrongItemOnTray");
const KX::utf8string kWaterDispenserHint("BUY_WATER_DISPENSER_ID");

}  // namespace

void MazLevel::ShowTutorialHints() {
    const Player* player = GetCurrentGamePlayer();
    // A level without play (a story room) has no tray or tables to teach.
    if (!player || !IsGamePlayLevel() || GetElapsedTime() < kHintsFromMs) return;
    const EpisodesConfig* config = EpisodesConfig::Current();
    const int episode = player->GetEpisode();
    const int shift = player->GetShift();
    const bool challengeOrDaily =
        config && (config->IsChallengeShift(episode, shift) || config->IsDailyShift(episode, shift));
    const bool event = config && config->IsEventShift(episode, shift);

    if (challengeOrDaily && player->CanShowHint(kChallengeHint)) {
        if (m_ChallengeBar) m_ChallengeBar->ShowHint(kChallengeHint);
    } else if (event && player->CanShowHint(kEventHint)) {
        if (m_ChallengeBar) m_ChallengeBar->ShowHint(kEventHint);
    }

    // Each step asks afresh: the step before may just have shown its hint.
    Tray* tray = FindTrayOfCharacter(GetHero(), true);
    if (player->CanShowHint(kTrayHint)) {
        const HintRequest request(kTrayHint, tray);
        if (request.IsTargetOnScreen()) Hints::TryShowHint(kTrayHint, [&request] { request.ShowTrayHint(); });
    }
    if (player->CanShowHint(kWrongItemHint) && !player->CanShowHint(kTrayHint)) {
        const HintRequest request(kWrongItemHint, tray);
        if (request.IsTargetOnScreen()) Hints::TryShowHint(kWrongItemHint, [&request] { request.ShowTrayHint(); });
    }
    if (player->CanShowHint(kWaterDispenserHint) && !player->CanShowHint(kTrayHint) &&
        !player->CanShowHint(kWrongItemHint)) {
        auto* table = dynamic_cast<KX::Sprite*>(Level::FindNodeByName(this, WaitSpot::kTableName, true));
        const HintRequest request(kWaterDispenserHint, table);
        if (request.IsTargetOnScreen())
            Hints::TryShowHint(kWaterDispenserHint, [&request] { request.ShowTableHint(); });
    }
}
