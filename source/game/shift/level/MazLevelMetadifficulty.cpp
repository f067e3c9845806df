// The level controller's side of the adaptive difficulty: tuning values of
// the level description (the Lua global `levelDesc`) read at the player's
// level, the move of that level after a finished shift, and the money and
// challenge tokens the stars earn.

#include <algorithm>
#include <climits>
#include <string>

#include "engine/core/NumberFormat.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableRef.h"
#include "source/game/difficulty/Metadifficulty.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

constexpr const char* kComplexityTable = "complexityChancesWithMetadifficultyLevels";
// These strings are used both to look up the lists in the level description and as the keys of the
// table handed to scripts, so a change here changes both sides.
constexpr const char* kDifficulties[] = {"easy", "medium", "hard", "very_hard"};

// Gives nil when there is no main Lua state.
KX::LuaVar Globals() {
    KX::LuaState* state = KX::LuaState::GetMain();
    return state ? state->GetGlobals() : KX::LuaVar();
}

// Returning nil for anything that is no table lets lookups be nested: if an outer table is
// missing, the inner call yields nil and the next call passes nil on.
KX::LuaVar Entry(const KX::LuaVar& table, const KX::utf8string& key) {
    return table.IsTable() ? table.Get(key) : KX::LuaVar();
}

// The overload for integer keys, used for episodes, complexity classes and numbered sub-tables.
KX::LuaVar Entry(const KX::LuaVar& table, int index) { return table.IsTable() ? table.Get(index) : KX::LuaVar(); }

// Anything that is no number counts as 0, so a missing reward entry adds nothing to a sum.
int ReadInt(const KX::LuaVar& value) { return value.IsNumber() ? KX::TruncateToInt(value.ToNumber()) : 0; }

// Without a game profile the value reads at the default level.
float AtPlayersLevel(const KX::LuaVar& list) {
    const MetadifficultyGlobals globals = MetadifficultyGlobals::Read();
    MazPlayer* player = GetCurrentMazPlayer();
    return InterpolateMetadifficulty(player ? player->GetMetadifficultyLevel() : globals.defaultLevel, globals, list);
}

}  // namespace

float MazLevel::GetMetadifficultyValue(const KX::utf8string& name) {
    return AtPlayersLevel(Entry(Globals().Get("levelDesc"), name));
}

// Follows levelDesc[table][complexityClass][difficulty] to a list and reads that list at the
// player's level.
float MazLevel::GetMetadifficultyChance(const KX::utf8string& table, int complexityClass,
                                        const KX::utf8string& difficulty) {
    const KX::LuaVar chances = Entry(Entry(Globals().Get("levelDesc"), table), complexityClass);
    return AtPlayersLevel(Entry(chances, difficulty));
}

// The name argument is ignored; the source is fixed to kComplexityTable. Each call fills a new
// table, so a script may change the result without touching the level description.
KX::LuaVar MazLevel::GetMetadifficultyTableForComplexityClass(const KX::utf8string& /*name*/, int complexityClass) {
    KX::LuaState* state = KX::LuaState::GetMain();
    if (!state) return KX::LuaVar();
    KX::LuaVar chances = state->NewTable();
    for (const char* difficulty : kDifficulties)
        chances[difficulty] = GetMetadifficultyChance(kComplexityTable, complexityClass, KX::utf8string(difficulty));
    return chances;
}

// Collects the level's results in a FinishedShift and leaves the move itself to
// MoveMetadifficultyAfterShift. The first-time flags are taken as they stand, so they must be
// settled before this call.
void MazLevel::UpdateMetadifficultyAfterShift() {
    MazPlayer* player = GetCurrentMazPlayer();
    if (!player) return;
    const KX::LuaVar description = Globals().Get("levelDesc");
    FinishedShift shift;
    shift.score = GetScore().GetValue();
    shift.star1Score = star1Score;
    shift.star2Score = star2Score;
    shift.star3Score = star3Score;
    shift.firstTimeStar1 = m_FirstTimeStar1;
    shift.firstTimeStar2 = m_FirstTimeStar2;
    shift.firstTimeStar3 = m_FirstTimeStar3;
    // Either excess limit reads as 0 when the description lacks it.
    shift.minScoreExcess = ReadInt(Entry(description, "metadifficulty3StarsMinScoreExcess"));
    shift.maxScoreExcess = ReadInt(Entry(description, "metadifficulty3StarsMaxScoreExcess"));
    MoveMetadifficultyAfterShift(*player, shift);
}

void ComputeStarMoneyReward(bool reached1, bool reached2, bool reached3, int& reward, bool firstTime1, bool firstTime2,
                            bool firstTime3, int /*score*/, int /*previousBest*/, bool challengeShift) {
    // The reward is both input and output: here the incoming amount is dropped, while further down
    // it is the base that the stars add to.
    if (challengeShift || !reached1) {
        reward = 0;
        return;
    }
    const Player* player = GetCurrentGamePlayer();
    const KX::LuaVar definitions =
        player ? Entry(Globals().Get("scoreDefinitions"), player->GetEpisode()) : KX::LuaVar();
    const bool reached[] = {reached1, reached2, reached3};
    const bool firstTime[] = {firstTime1, firstTime2, firstTime3};
    // Summed in a wider type so that adding entries cannot overflow an int before the final clamp.
    long long sum = reward;
    for (int star = 1; star <= 3; ++star) {
        if (!reached[star - 1]) continue;
        const std::string suffix = std::to_string(star) + "Star";
        const bool first = firstTime[star - 1];
        const KX::utf8string key((first ? "firstTime" : "replay") + suffix);
        // Sub-table 1 holds first-time rewards and 2 holds replay rewards. If stars 1 and 2 are
        // reached and only 2 is new, this adds "replay1Star" from 2 and "firstTime2Star" from 1.
        sum += ReadInt(Entry(Entry(definitions, first ? 1 : 2), key));
    }
    reward = KX::ClampToInt(sum);
}

// Pays only for stars beyond the previous best: with stars 3 and previousStars 1 it adds the
// entries for 3 and 2, and with no improvement the result is 0. Daily shifts read sub-table 4,
// challenges 3.
int ComputeChallengeTokenReward(int episode, bool dailyShift, int stars, int previousStars) {
    const KX::LuaVar definitions = Entry(Entry(Globals().Get("scoreDefinitions"), episode), dailyShift ? 4 : 3);
    long long sum = 0;
    // A star count below 1 in a damaged profile pays from the first star on.
    for (int star = stars; star > std::max(previousStars, 0); --star) {
        const KX::utf8string key((dailyShift ? "daily" : "challenge") + std::to_string(star) + "Star");
        sum += ReadInt(Entry(definitions, key));
    }
    return KX::ClampToInt(sum);
}
