/*
 * Adjusts the player's difficulty level after a shift and reads tuning values for a given level
 * off a line of two segments. The decision is plain arithmetic on the score, the star thresholds
 * and the strikes; only the last function touches the profile. That one leaves early where the
 * level must stay, fills in the finish count, asks for the move and stores the result.
 */
#include "source/game/difficulty/Metadifficulty.h"

#include <algorithm>
#include <climits>

#include "engine/core/NumberFormat.h"
#include "engine/framework/Application.h"
#include "source/game/app/MazApp.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/MazPlayer.h"

namespace {

float ListEntry(const KX::LuaVar& list, int index) {
    const KX::LuaVar entry = list.IsTable() ? list.Get(index) : KX::LuaVar();
    return entry.IsNumber() ? static_cast<float>(entry.ToNumber()) : 0.0f;
}

// The replay that reached the first star: what it did to the stars held before.
MetadifficultyMove DecideReplayMove(const FinishedShift& shift, int strikes, int strikeThreshold) {
    MetadifficultyMove move{0, strikes};
    // Three stars were held before: nothing left to measure.
    if (!shift.firstTimeStar3) return move;
    // Lost ground means missing the next star above those held: with thresholds 100, 200 and 300
    // and two stars held, a replay of 250 costs a level.
    const bool lostGround = (!shift.firstTimeStar1 && shift.score < shift.star2Score) ||
                            (!shift.firstTimeStar2 && shift.score < shift.star3Score);
    if (lostGround) return MetadifficultyMove{-1, 0};
    if (shift.score >= shift.star3Score) {
        // The strikes are not cleared on a raise, so with a threshold of 3 the third strike raises
        // the level and so does the fourth. The sum is widened first so that it cannot overflow
        // before the clamp.
        move.strikes = KX::ClampToInt(static_cast<long long>(strikes) + 1);
        if (move.strikes >= strikeThreshold) move.delta = 1;
    }
    return move;
}

}  // namespace

float InterpolateMetadifficulty(int level, const MetadifficultyGlobals& bounds, float atLowest, float atDefault,
                                float atHighest) {
    // The default level itself belongs to the lower segment. With bounds 0, 5, 10 and values 1, 2,
    // 4, level 7 gives 2 * 2 / 5 + 2 = 2.8.
    const bool upper = level > bounds.defaultLevel;
    const long long lo = upper ? bounds.defaultLevel : bounds.minLevel;
    const long long hi = upper ? bounds.maxLevel : bounds.defaultLevel;
    const float a = upper ? atDefault : atLowest;
    const float b = upper ? atHighest : atDefault;
    // Bounds that close the segment would divide by zero.
    if (hi == lo) return a;
    return static_cast<float>(level - lo) * (b - a) / static_cast<float>(hi - lo) + a;
}

float InterpolateMetadifficulty(int level, const MetadifficultyGlobals& bounds, const KX::LuaVar& list) {
    return InterpolateMetadifficulty(level, bounds, ListEntry(list, 1), ListEntry(list, 2), ListEntry(list, 3));
}

MetadifficultyMove DecideMetadifficultyMove(const FinishedShift& shift, int strikes, int strikeThreshold) {
    const long long score = shift.score;
    if (score < shift.star1Score) {
        // A close failure at a shift never won: the level is too hard.
        const bool close = shift.firstTimeStar1 && score >= shift.star1Score / 2;
        return MetadifficultyMove{close ? -2 : 0, strikes};
    }
    if (shift.timesFinished <= 1) {
        // The larger excess is tested first, since a score that clears it normally clears the
        // smaller one too.
        if (score >= static_cast<long long>(shift.star3Score) + shift.maxScoreExcess) return MetadifficultyMove{2, 0};
        if (score >= static_cast<long long>(shift.star3Score) + shift.minScoreExcess) return MetadifficultyMove{1, 0};
        return MetadifficultyMove{0, strikes};
    }
    return DecideReplayMove(shift, strikes, strikeThreshold);
}

void MoveMetadifficultyAfterShift(MazPlayer& player, FinishedShift shift) {
    const MetadifficultyGlobals globals = MetadifficultyGlobals::Read();
    if (player.GetShiftStatisticsFor(globals.activationEpisode, globals.activationShift).cplv < 1) return;
    const EpisodesConfig* config = EpisodesConfig::Current();
    if (config && config->IsChallengeShift(player.GetEpisode(), player.GetShift())) return;
    if (player.AreAllShiftsRatedThree()) return;

    const ShiftStatistics* record = player.GetShiftStatistics();
    // No record gives 0, which is judged like a first finish.
    shift.timesFinished = record ? record->ntsf : 0;
    const MetadifficultyMove move =
        DecideMetadifficultyMove(shift, player.GetMetadifficultyStrike(), globals.replay3StarsStrikeCounter);
    // The strikes first: the level change saves the profiles, and that one
    // save then carries both.
    player.SetMetadifficultyStrike(move.strikes);
    if (move.delta != 0) player.ChangeMetadifficulty(move.delta);
}
