/*
 * Pins how a level reads tuning values and complexity chances at the player's difficulty level,
 * how a finished shift moves that level, and how earned stars turn into money. Each test gets a
 * new world in which a script sets the bounds and the level description, then adds the level to
 * the root. The fixture takes the level and the player from that world. Tests first put the player
 * at a chosen level, then ask the level object, either directly or through Lua. The reward test
 * uses only the player's episode and a global reward table.
 */
#include <gtest/gtest.h>

#include "source/game/MazPlayer.h"
#include "source/game/mazlevel/MazLevel.h"
#include "tests/source/cm/LevelTestSupport.h"

namespace {

// A level controller in a started game, the difficulty between 0 and 10
// (default 5), moving once shift 1 is won; the player stands on shift 2.
class MazLevelMetadifficulty : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.Started());
        // The three multipliers belong to levels 0, 5 and 10, the minimum, default and maximum set
        // just above them. The chances hold three entries per difficulty in the same way, given
        // for complexity class 2 only.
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
        // Adding the node to the root made it the current level. The cast gives null for another
        // class, so the asserts below stop a test before it uses the pointer.
        level = dynamic_cast<MazLevel*>(GetCurrentLevel());
        player = world.App().GetCurrentMazPlayer();
        ASSERT_NE(level, nullptr);
        ASSERT_NE(player, nullptr);
        player->SetCurrentLevel(1, 2, 1);
    }

    void SetPlayerLevel(int target) {
        // Scripts may move the bounds; a level outside them stays where it was put.
        world.Run("metadifficultyMaxLevel = 20");
        // The call takes a change and not a level, so the distance is passed: from 10 to a target
        // of 12 that is 2. The raised maximum lets 12 be reached, and putting it back to 10 keeps
        // the scale that the values are read on.
        player->ChangeMetadifficulty(target - player->GetMetadifficultyLevel());
        world.Run("metadifficultyMaxLevel = 10");
    }

    // The two pointers below own nothing and are valid only as long as this world keeps its scene
    // and player.
    LevelTest::LevelWorld world;
    MazLevel* level = nullptr;
    MazPlayer* player = nullptr;
};

TEST_F(MazLevelMetadifficulty, TuningValuesAndChancesReadAtThePlayersLevel) {
    // Level 12 lies past the last value and continues the line from 5 to 10: a rise of 0.2 a level
    // gives 2.0 + 2 * 0.2 = 2.4.
    const std::pair<int, float> cases[] = {{0, 0.5f}, {5, 1.0f}, {10, 2.0f}, {12, 2.4f}};
    for (const auto& [playerLevel, expected] : cases) {
        SetPlayerLevel(playerLevel);
        EXPECT_FLOAT_EQ(level->GetMetadifficultyValue("metadifficultyMoodMultiplier"), expected) << playerLevel;
    }
    // The level description has no entry of this name, and a missing value reads as 0.
    EXPECT_FLOAT_EQ(level->GetMetadifficultyValue("metadifficultySpawnDelayMultiplier"), 0.0f);

    SetPlayerLevel(0);
    // The name given is not used: the complexity chances are read whatever it is.
    for (const char* name : {"complexityChancesWithMetadifficultyLevels", "anything"}) {
        const KX::LuaVar chances = level->GetMetadifficultyTableForComplexityClass(KX::utf8string(name), 2);
        ASSERT_TRUE(chances.IsTable());
        EXPECT_FLOAT_EQ(static_cast<float>(chances.Get("easy").ToNumber()), 0.6f);
        EXPECT_FLOAT_EQ(static_cast<float>(chances.Get("medium").ToNumber()), 0.3f);
        EXPECT_FLOAT_EQ(static_cast<float>(chances.Get("hard").ToNumber()), 0.1f);
        EXPECT_FLOAT_EQ(static_cast<float>(chances.Get("very_hard").ToNumber()), 0.0f);
    }
    SetPlayerLevel(10);
    // Level 10 reads the third entry of the very_hard list, 0.2, where level 0 read its first, 0.
    EXPECT_FLOAT_EQ(level->GetMetadifficultyChance("complexityChancesWithMetadifficultyLevels", 2, "very_hard"), 0.2f);
    // A class without chances reads 0 for each difficulty.
    EXPECT_FLOAT_EQ(static_cast<float>(level->GetMetadifficultyTableForComplexityClass("", 3).Get("easy").ToNumber()),
                    0.0f);
}

TEST_F(MazLevelMetadifficulty, ScriptsReadTheSameValuesThroughTheLevel) {
    SetPlayerLevel(10);
    // The Lua chunk below can reach the level only through a global, so its script table is
    // published under the name the chunk uses.
    world.State()->GetGlobals()["level"] = level->GetTable();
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
    player->GetShiftStatisticsFor(1, 1).SetStarLevel(1);
    player->GetShiftStatisticsFor(1, 2).ntsf = 1;
    // The odd 1001 shows that the half is a whole number: 500 still costs two levels, which a
    // limit of 500.5 would not allow. Below the half the level stays put.
    level->star1Score = 1001;
    level->star2Score = 2000;
    level->star3Score = 3000;
    struct Case {
        int score;
        int delta;
    };
    // Margins 300 and 800 above the third star; half the first star is 500.
    const Case cases[] = {{3300, 1}, {3299, 0}, {3800, 2}, {3799, 1}, {500, -2}, {499, 0}};
    for (const Case& c : cases) {
        // Every case starts from 5 again, because the one before may have moved the level.
        SetPlayerLevel(5);
        // The score is changed by a difference, which can be negative: going from 3300 to 3299
        // adds -1.
        level->AddScore(c.score - level->GetScore().GetValue(), true);
        level->UpdateMetadifficultyAfterShift();
        EXPECT_EQ(player->GetMetadifficultyLevel(), 5 + c.delta) << "score " << c.score;
    }
}

TEST_F(MazLevelMetadifficulty, StarsPayTheFirstTimeOrReplayRewardsOfThePlayersEpisode) {
    // Each episode has a pair of tables, first-time rewards and then replay rewards. The second
    // episode leaves most entries out and gives one as text, to show that such entries pay
    // nothing.
    world.Run(R"(
        scoreDefinitions = {
            { { firstTime1Star = 100, firstTime2Star = 200, firstTime3Star = 300.9 },
              { replay1Star = 10, replay2Star = 20, replay3Star = 30 } },
            { { firstTime1Star = 1000 }, { replay1Star = 'lots' } },
        })");
    player->SetCurrentLevel(1, 1, 1);
    int reward = 0;
    // All three stars are earned for the first time: 100 + 200 + 300.9, paid as the whole number
    // 600.
    ComputeStarMoneyReward(true, true, true, reward, true, true, true, 3500, 0, false);
    EXPECT_EQ(reward, 600);
    reward = 0;
    // The first star is a replay (10) and the second is new (200). The third was not earned, so
    // its first-time flag adds nothing.
    ComputeStarMoneyReward(true, true, false, reward, false, true, true, 2500, 1500, false);
    EXPECT_EQ(reward, 210);
    reward = 0;
    ComputeStarMoneyReward(true, false, true, reward, false, false, false, 0, 0, false);
    EXPECT_EQ(reward, 40);

    // The reward starts at 50 to show that the call overwrites the variable and does not add to
    // it.
    reward = 50;
    ComputeStarMoneyReward(true, true, true, reward, true, true, true, 3500, 0, true);
    EXPECT_EQ(reward, 0);
    reward = 50;
    ComputeStarMoneyReward(false, false, false, reward, true, true, true, 500, 0, false);
    EXPECT_EQ(reward, 0);

    player->SetCurrentLevel(2, 1, 1);
    reward = 0;
    // Only the first star pays, 1000: the second counts as a replay, and this episode has no
    // replay2Star.
    ComputeStarMoneyReward(true, true, false, reward, true, false, true, 2500, 0, false);
    EXPECT_EQ(reward, 1000);
    reward = 0;
    ComputeStarMoneyReward(true, false, false, reward, false, true, true, 1500, 1200, false);
    EXPECT_EQ(reward, 0);
}

}  // namespace
