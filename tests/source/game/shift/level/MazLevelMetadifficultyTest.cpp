/*
 * Tests how the player's metadifficulty level tunes a shift and how a finished shift moves it in
 * turn. The tuning lists are Lua data in levelDesc, and the level's methods read them at the
 * current player's metadifficulty, so a test first moves the player with SetPlayerLevel and then
 * asks the level. The last test covers ComputeStarMoneyReward, a free function that takes the
 * stars as flags but finds the amounts through the player's current episode. Script globals and
 * the player's progress are shared state, so each test sets up what it depends on.
 */
#include <gtest/gtest.h>

#include "source/game/profile/MazPlayer.h"
#include "source/game/shift/level/MazLevel.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

// A level controller in a started game, the difficulty between 0 and 10
// (default 5), moving once shift 1 is won; the player stands on shift 2.
class MazLevelMetadifficulty : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.Started());
        world.Run(R"(
            metadifficultyMinLevel = 0; metadifficultyDefaultLevel = 5; metadifficultyMaxLevel = 10
            metadifficultyActivationEpisode = 1; metadifficultyActivationShift = 1
            levelDesc = {
                metadifficultyMoodMultiplier = { 0.5, 1.0, 2.0 },
                metadifficulty3StarsMinScoreExcess = 300.7, metadifficulty3StarsMaxScoreExcess = 800,
                complexityChancesWithMetadifficultyLevels = {
                    [2] = { easy = { 0.6, 0.4, 0.2 }, medium = { 0.3, 0.3, 0.3 }, hard = { 0.1, 0.2, 0.3 },
                            very_hard = { 0, 0.1, 0.2 } },
                },
            }
            root:addChild({ class = "MazLevel" }))");
        level = dynamic_cast<MazLevel*>(GetCurrentLevel());
        player = world.App().GetCurrentMazPlayer();
        ASSERT_NE(level, nullptr);
        ASSERT_NE(player, nullptr);
        player->SetCurrentLevel(1, 2, 1);
    }

    void SetPlayerLevel(int target) {
        // Scripts may move the bounds; a level outside them stays where it was put.
        world.Run("metadifficultyMaxLevel = 20");
        // ChangeMetadifficulty takes a step and not a target, so going from 10 to 12 passes 2.
        player->ChangeMetadifficulty(target - player->GetMetadifficultyLevel());
        // The maximum goes back to 10 at once, because the tuning lists are spread over the range
        // from minimum to maximum.
        world.Run("metadifficultyMaxLevel = 10");
    }

    LevelTest::LevelWorld world;
    MazLevel* level = nullptr;
    MazPlayer* player = nullptr;
};

TEST_F(MazLevelMetadifficulty, TuningValuesAndChancesReadAtThePlayersLevel) {
    // The three list entries stand at levels 0, 5 and 10. Level 12 carries the last stretch on: it
    // rises 0.2 a level, so 2.0 + 2 * 0.2 = 2.4.
    const std::pair<int, float> cases[] = {{0, 0.5f}, {5, 1.0f}, {10, 2.0f}, {12, 2.4f}};
    for (const auto& [playerLevel, expected] : cases) {
        SetPlayerLevel(playerLevel);
        EXPECT_FLOAT_EQ(level->GetMetadifficultyValue("metadifficultyMoodMultiplier"), expected) << playerLevel;
    }
    // A name that levelDesc does not have reads 0, not a neutral 1, which matters to whoever
    // multiplies by it.
    EXPECT_FLOAT_EQ(level->GetMetadifficultyValue("metadifficultySpawnDelayMultiplier"), 0.0f);

    SetPlayerLevel(0);
    // The name given is not used: the complexity chances are read whatever it is.
    for (const char* name : {"complexityChancesWithMetadifficultyLevels", "anything"}) {
        // The 2 is the complexity class, the key in the description's table. At level 0 each
        // difficulty gives the first entry of its list.
        const KX::LuaVar chances = level->GetMetadifficultyTableForComplexityClass(KX::utf8string(name), 2);
        ASSERT_TRUE(chances.IsTable());
        EXPECT_FLOAT_EQ(static_cast<float>(chances.Get("easy").ToNumber()), 0.6f);
        EXPECT_FLOAT_EQ(static_cast<float>(chances.Get("medium").ToNumber()), 0.3f);
        EXPECT_FLOAT_EQ(static_cast<float>(chances.Get("hard").ToNumber()), 0.1f);
        EXPECT_FLOAT_EQ(static_cast<float>(chances.Get("very_hard").ToNumber()), 0.0f);
    }
    SetPlayerLevel(10);
    // Reads a single difficulty where the table call gives all four; level 10 picks the last
    // entry, 0.2.
    EXPECT_FLOAT_EQ(level->GetMetadifficultyChance("complexityChancesWithMetadifficultyLevels", 2, "very_hard"), 0.2f);
    // A class without chances reads 0 for each difficulty.
    EXPECT_FLOAT_EQ(static_cast<float>(level->GetMetadifficultyTableForComplexityClass("", 3).Get("easy").ToNumber()),
                    0.0f);
}

TEST_F(MazLevelMetadifficulty, ScriptsReadTheSameValuesThroughTheLevel) {
    SetPlayerLevel(10);
    world.State()->GetGlobals()["level"] = level->GetTable();
    // The four results come back in one table, so they are read below as entries 1 to 4.
    const KX::LuaVar read = world.Run(R"(
        local chances = level:getMetadifficultyTableForComplexityClass("ignored", 2)
        return { level:calcValueWithMetadifficultyLevel("metadifficultyMoodMultiplier"), chances.easy,
                 chances.very_hard, level:isMetadifficultyActivated() })");
    ASSERT_TRUE(read.IsTable());
    EXPECT_FLOAT_EQ(static_cast<float>(read.Get(1).ToNumber()), 2.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(read.Get(2).ToNumber()), 0.2f);
    EXPECT_FLOAT_EQ(static_cast<float>(read.Get(3).ToNumber()), 0.2f);
    EXPECT_TRUE(read.Get(4).ToBoolean());
}

TEST_F(MazLevelMetadifficulty, AFinishedShiftMovesTheLevelByItsScoreAgainstTheStarsAndTheMargins) {
    // The level only starts to move once the activation shift, shift 1, has been won.
    player->GetShiftStatisticsFor(1, 1).SetStarLevel(1);
    player->GetShiftStatisticsFor(1, 2).ntsf = 1;
    // An odd score on purpose: half of 1001 is 500.5 and the fraction is dropped, so 500 is the
    // score that costs two levels.
    level->star1Score = 1001;
    level->star2Score = 2000;
    // The margin of 300.7 loses its fraction too, so 3000 + 300 = 3300 is enough for one level up,
    // and 3000 + 800 = 3800 for two.
    level->star3Score = 3000;
    struct Case {
        int score;
        int delta;
    };
    // Margins 300 and 800 above the third star; half the first star is 500.
    const Case cases[] = {{3300, 1}, {3299, 0}, {3800, 2}, {3799, 1}, {500, -2}, {499, 0}};
    for (const Case& c : cases) {
        // Back to 5 for each case, or the changes would add up.
        SetPlayerLevel(5);
        // The score carries over from case to case, so only the difference is added: the second
        // case adds 3299 - 3300 = -1.
        level->AddScore(c.score - level->GetScore().GetValue(), true);
        level->UpdateMetadifficultyAfterShift();
        EXPECT_EQ(player->GetMetadifficultyLevel(), 5 + c.delta) << "score " << c.score;
    }
}

TEST_F(MazLevelMetadifficulty, StarsPayTheFirstTimeOrReplayRewardsOfThePlayersEpisode) {
    // One entry per episode, each with a table of first-time amounts followed by one of replay
    // amounts. The second episode leaves most amounts out, and these pay 0.
    world.Run(R"(
        scoreDefinitions = {
            { { firstTime1Star = 100, firstTime2Star = 200, firstTime3Star = 300.9 },
              { replay1Star = 10, replay2Star = 20, replay3Star = 30 } },
            { { firstTime1Star = 1000 }, { replay1Star = 'lots' } },
        })");
    struct Case {
        const char* what;
        int episode;
        bool reached[3];
        bool firstTime[3];
        bool challengeShift;
        int rewardBefore;
        int expected;
    };
    // Each star reached pays its first-time or its replay amount by its own flag. Three first-time
    // stars give 100 + 200 + 300 = 600, as 300.9 loses its fraction; a replayed first and a new
    // second give 10 + 200 = 210. The third star pays even when the second was not reached: 10 +
    // 30 = 40.
    const Case cases[] = {
        {"three stars for the first time", 1, {true, true, true}, {true, true, true}, false, 0, 600},
        {"a replayed first star and a new second", 1, {true, true, false}, {false, true, true}, false, 0, 210},
        {"stars counted one by one", 1, {true, false, true}, {false, false, false}, false, 0, 40},
        {"a challenge shift", 1, {true, true, true}, {true, true, true}, true, 50, 0},
        {"no first star", 1, {false, false, false}, {true, true, true}, false, 50, 0},
        {"another episode's rewards", 2, {true, true, false}, {true, false, true}, false, 0, 1000},
        {"a reward that is no number", 2, {true, false, false}, {false, true, true}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The function takes no episode, so the player has to stand in the right one before the
        // call.
        player->SetCurrentLevel(c.episode, 1, 1);
        // The reward is passed by reference and overwritten, not added to: the cases that start at
        // 50 must end at 0.
        int reward = c.rewardBefore;
        ComputeStarMoneyReward(c.reached[0], c.reached[1], c.reached[2], reward, c.firstTime[0], c.firstTime[1],
                               c.firstTime[2], 2500, 1500, c.challengeShift);
        EXPECT_EQ(reward, c.expected);
    }
}

}  // namespace
