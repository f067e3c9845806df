/*
 * Exercises a player profile against the small two-episode list that the fixture's application has
 * read: selecting and unlocking positions, money, saving and loading, merging, and the managers a
 * profile hands to the task manager. The profile takes its limits and script names from the
 * application's configuration and not from an argument, so the fixture's world has to stand before
 * a test uses a player. The expected positions and file names follow from that list, and a change
 * to it changes the numbers here.
 */
#include "source/game/MazPlayer.h"

#include <gtest/gtest.h>

#include "engine/script/LuaState.h"
#include "source/game/MazDailyChallengesManager.h"
#include "source/game/MazTrophyManager.h"
#include "tests/source/game/GameTestSupport.h"

namespace {

class MazPlayerTest : public ::testing::Test {
protected:
    // gtest makes a new fixture for each test, so each one starts with its own application, Lua
    // state and task manager, and these outlive the players, which are locals of the test body.
    GameTest::ProfileWorld world;
};

TEST_F(MazPlayerTest, ResetUnlocksTheFirstShiftAndSelectsItsFirstLevelWithItsScripts) {
    MazPlayer player(KX::utf8string("Velmira"));
    // Hidden first, so that the check after the reset shows the hint being cleared and not just a
    // default.
    player.SetNeverShowHint(KX::utf8string("mouse"));
    player.ResetProgress();
    EXPECT_EQ(player.GetUnlockedEpisode(), 1);
    EXPECT_EQ(player.GetUnlockedShift(), 1);
    EXPECT_EQ(player.GetEpisode(), 1);
    EXPECT_EQ(player.GetShift(), 1);
    EXPECT_EQ(player.GetLevel(), 1);
    EXPECT_TRUE(player.GetShowHints());
    EXPECT_FALSE(player.IsNeverShowHint(KX::utf8string("mouse")));
    EXPECT_EQ(player.GetLevelFile(), "script/levels/e1s1_story.lua");
    // Both paths come from the one entry e1s1_story.lua: the level gets its folder in front, the
    // animations another folder and _animations before the extension.
    EXPECT_EQ(player.GetAnimationsFile(), "script/animations/e1s1_story_animations.lua");
}

TEST_F(MazPlayerTest, TheCurrentLevelIsClampedToTheEpisodesAndMovesOffStoryPartsWhenStoryIsSkipped) {
    MazPlayer player;
    player.SetCurrentLevel(4, 5, 1);  // past the last episode: its last shift
    EXPECT_EQ(player.GetEpisode(), 2);
    EXPECT_EQ(player.GetShift(), 2);
    EXPECT_EQ(player.GetLevelFile(), "script/levels/e2s2.lua");

    player.SetCurrentLevel(0, 1, 1);  // nothing below episode 1
    player.SetCurrentLevel(1, 1, 0);  // nor below sublevel 1
    // Both requests are dropped whole and not raised to the lowest valid value: the second one
    // names the valid episode 1, yet the player stays in episode 2.
    EXPECT_EQ(player.GetEpisode(), 2);

    player.SetSkipAllStory(true);
    // Sublevel 1 of this shift is marked as story, so the selection moves on to sublevel 2, the
    // play part.
    player.SetCurrentLevel(1, 1, 1);
    EXPECT_EQ(player.GetLevel(), 2);
    EXPECT_EQ(player.GetLevelFile(), "script/levels/e1s1.lua");

    // Without skipping, a sublevel beyond the shift's parts stays as asked.
    player.SetSkipAllStory(false);
    player.SetCurrentLevel(1, 2, 7);
    EXPECT_EQ(player.GetLevel(), 7);
    // The shift has a single part, so sublevel 7 has no entry; whoever asks for the level file has
    // to expect an empty name.
    EXPECT_TRUE(player.GetLevelFile().IsEmpty());
}

TEST_F(MazPlayerTest, UnlockingMovesForwardOnlyAndNeverRestsOnAChallengeShift) {
    MazPlayer player;
    EXPECT_TRUE(player.UnlockLevel(1, 3));  // shift 3 is a challenge shift
    EXPECT_EQ(player.GetUnlockedShift(), 4);
    // The result tells whether the position moved: (1, 2) lies behind (1, 4), so nothing changes.
    EXPECT_FALSE(player.UnlockLevel(1, 2));
    EXPECT_EQ(player.GetUnlockedShift(), 4);
    EXPECT_TRUE(player.UnlockLevel(9, 9));  // past the last episode: its last shift
    EXPECT_EQ(player.GetUnlockedEpisode(), 2);
    EXPECT_EQ(player.GetUnlockedShift(), 2);
    // A shift too high within a valid episode stops at 3, one past the two shifts, while an
    // episode too high stops at 2, the last shift itself.
    EXPECT_TRUE(player.UnlockLevel(2, 9));  // one past the episode's last shift
    EXPECT_EQ(player.GetUnlockedShift(), 3);
}

TEST_F(MazPlayerTest, MoneyAddsUpAndTheSavedProfileReadsBackAsAMazPlayer) {
    MazPlayer player(KX::utf8string("Velmira"));
    player.ResetProgress();
    player.UnlockLevel(2, 1);
    player.SetCurrentLevel(2, 2, 1);
    player.AddCurrency(KX::utf8string(), 300);
    player.AddCurrency(KX::utf8string(), 300);
    player.AddCurrency(KX::utf8string("challenge_token"), 2);
    EXPECT_EQ(player.GetCurrency(KX::utf8string()), 600);

    KX::LuaVar saved = world.State()->NewTable();
    player.Save(saved);
    EXPECT_TRUE(saved.Get("class").EqualsString("MazPlayer"));
    EXPECT_TRUE(saved.Get("_name").EqualsString("Velmira"));

    MazPlayer loaded;
    // Starts from a default player, so the values checked come from the table. The unlocked
    // position (2, 1) and the current one (2, 2) differ, which would show the two being mixed up.
    loaded.Setup(saved);
    EXPECT_EQ(loaded.GetName(), "Velmira");
    EXPECT_EQ(loaded.GetCurrency(KX::utf8string()), 600);
    EXPECT_EQ(loaded.GetCurrency(KX::utf8string("challenge_token")), 2);
    EXPECT_EQ(loaded.GetUnlockedEpisode(), 2);
    EXPECT_EQ(loaded.GetUnlockedShift(), 1);
    EXPECT_EQ(loaded.GetEpisode(), 2);
    EXPECT_EQ(loaded.GetShift(), 2);
    EXPECT_EQ(loaded.GetLevel(), 1);
    EXPECT_EQ(loaded.GetLevelFile(), "script/levels/e2s2.lua");
}

TEST_F(MazPlayerTest, StoredValuesOutsideTheEpisodesOrOfAnotherTypeLoadClamped) {
    KX::LuaVar stored = world.State()->DoString(KX::utf8string(
        "return { _name = 'Ada', _episodeId = 9, _shiftId = 0, _skip = 1, _showHints = false,"
        " m = { [''] = 'lots', challenge_token = 3 } }"));
    MazPlayer loaded;
    loaded.Setup(stored);
    EXPECT_EQ(loaded.GetEpisode(), 2);
    // Loading raises shift 0 to 1, where SetCurrentLevel ignores a value below the first. The
    // number in _skip and the text amount count as absent, and the valid fields beside them still
    // load.
    EXPECT_EQ(loaded.GetShift(), 1);
    EXPECT_FALSE(loaded.GetSkipAllStory());
    EXPECT_FALSE(loaded.GetShowHints());
    EXPECT_EQ(loaded.GetCurrency(KX::utf8string()), 0);
    EXPECT_EQ(loaded.GetCurrency(KX::utf8string("challenge_token")), 3);
}

TEST_F(MazPlayerTest, MergingKeepsTheLaterUnlockedPositionAndTheLargerAmounts) {
    MazPlayer here(KX::utf8string("Ada"));
    here.UnlockLevel(2, 1);
    here.AddCurrency(KX::utf8string(), 300);
    MazPlayer there(KX::utf8string("Ada"));
    // Shift 4 is the larger number but in the earlier episode. Taking the larger of each number by
    // itself would give (2, 4); the pair is compared as a whole, so (2, 1) stays.
    there.UnlockLevel(1, 4);
    there.AddCurrency(KX::utf8string(), 500);
    here.Merge(there);
    EXPECT_EQ(here.GetUnlockedEpisode(), 2);
    EXPECT_EQ(here.GetUnlockedShift(), 1);
    // The larger of 300 and 500, not their sum.
    EXPECT_EQ(here.GetCurrency(KX::utf8string()), 500);
}

TEST_F(MazPlayerTest, OnlyTheCurrentProfilesManagersAreFrameTasksAndNeverTwice) {
    MazPlayer player;
    KX::TaskManagerTimed* tasks = world.Tasks();
    ASSERT_NE(tasks, nullptr);
    player.OnCurrentChanged(true);
    player.OnCurrentChanged(true);
    EXPECT_TRUE(tasks->HasTask(player.GetTrophyManager()));
    EXPECT_TRUE(tasks->HasTask(player.GetDailyChallengesManager()));
    // The trophy and the daily challenges manager, once each, although the profile was made
    // current twice.
    EXPECT_EQ(tasks->GetTaskCount(), 2);
    player.OnCurrentChanged(false);
    EXPECT_FALSE(tasks->HasTask(player.GetTrophyManager()));
    EXPECT_FALSE(tasks->HasTask(player.GetDailyChallengesManager()));
}

}  // namespace
