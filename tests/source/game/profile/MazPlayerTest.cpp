/*
 * Checks the game's profile: unlocked and selected positions, currencies, shift records,
 * difficulty, and what saving, loading and merging make of them. Many tests build a MazPlayer
 * directly on a ProfileWorld, which supplies the Lua state, the task manager and the episode
 * configuration that positions are checked against. Where the profiles file matters, a whole game
 * is started on a content folder, and some tests start a second one there to read the file back.
 * Tables of keys near the end compare stored text with what a loaded or merged profile holds.
 */
#include "source/game/profile/MazPlayer.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/PlayerManager.h"
#include "engine/io/SaveDataFile.h"
#include "engine/script/LuaState.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/MazDailyChallengesManager.h"
#include "source/game/profile/MazTrophyManager.h"
#include "tests/source/game/app/GameTestSupport.h"
#include "tests/source/game/profile/ProfileKeyTable.h"
#include "tests/support/LogCapture.h"

namespace {

class MazPlayerTest : public ::testing::Test {
protected:
    // As a member of the fixture the world exists before a test body creates its players and
    // outlives them.
    GameTest::ProfileWorld world;
};

TEST_F(MazPlayerTest, ResetUnlocksTheFirstShiftAndSelectsItsFirstLevelWithItsScripts) {
    MazPlayer player(KX::utf8string("Velmira"));
    // Set first so that the reset has something to clear; on a new profile the check below would
    // pass without it.
    player.SetNeverShowHint(KX::utf8string("mouse"));
    player.ResetProgress();
    EXPECT_EQ(player.GetUnlockedEpisode(), 1);
    EXPECT_EQ(player.GetUnlockedShift(), 1);
    EXPECT_EQ(player.GetEpisode(), 1);
    EXPECT_EQ(player.GetShift(), 1);
    EXPECT_EQ(player.GetLevel(), 1);
    EXPECT_TRUE(player.GetShowHints());
    EXPECT_FALSE(player.IsNeverShowHint(KX::utf8string("mouse")));
    // The first sublevel of this shift is its story part. The animations file is worked out from
    // the same base name, with another folder and a suffix.
    EXPECT_EQ(player.GetLevelFile(), "script/levels/e1s1_story.lua");
    EXPECT_EQ(player.GetAnimationsFile(), "script/animations/e1s1_story_animations.lua");
}

TEST_F(MazPlayerTest, TheCurrentLevelIsClampedToTheEpisodesAndMovesOffStoryPartsWhenStoryIsSkipped) {
    MazPlayer player;
    // Going past the last episode drops the asked shift altogether: 4/5 becomes 2/2, the last
    // shift of the last episode.
    player.SetCurrentLevel(4, 5, 1);  // past the last episode: its last shift
    EXPECT_EQ(player.GetEpisode(), 2);
    EXPECT_EQ(player.GetShift(), 2);
    EXPECT_EQ(player.GetLevelFile(), "script/levels/e2s2.lua");

    player.SetCurrentLevel(0, 1, 1);  // nothing below episode 1
    player.SetCurrentLevel(1, 1, 0);  // nor below sublevel 1
    // A position below the range is ignored rather than clamped, so episode 2 from the call before
    // is still selected.
    EXPECT_EQ(player.GetEpisode(), 2);

    player.SetSkipAllStory(true);
    // Sublevel 1 of this shift is a story part, so the selection moves on to sublevel 2, the
    // playable level.
    player.SetCurrentLevel(1, 1, 1);
    EXPECT_EQ(player.GetLevel(), 2);
    EXPECT_EQ(player.GetLevelFile(), "script/levels/e1s1.lua");

    // Without skipping, a sublevel beyond the shift's parts stays as asked.
    player.SetSkipAllStory(false);
    player.SetCurrentLevel(1, 2, 7);
    EXPECT_EQ(player.GetLevel(), 7);
    // No level exists at sublevel 7, so the file name is empty; the number itself is kept.
    EXPECT_TRUE(player.GetLevelFile().IsEmpty());
}

// The result tells whether the position moved. Asking for the challenge shift 3 lands on 4, and
// asking for shift 2 afterwards returns false and changes nothing.
TEST_F(MazPlayerTest, UnlockingMovesForwardOnlyAndNeverRestsOnAChallengeShift) {
    MazPlayer player;
    EXPECT_TRUE(player.UnlockLevel(1, 3));  // shift 3 is a challenge shift
    EXPECT_EQ(player.GetUnlockedShift(), 4);
    EXPECT_FALSE(player.UnlockLevel(1, 2));
    EXPECT_EQ(player.GetUnlockedShift(), 4);
    EXPECT_TRUE(player.UnlockLevel(9, 9));  // past the last episode: its last shift
    EXPECT_EQ(player.GetUnlockedEpisode(), 2);
    EXPECT_EQ(player.GetUnlockedShift(), 2);
    // Within the last episode the position may go one beyond its last shift, so 2/9 becomes 2/3,
    // whereas an episode past the end gives 2/2. The difficulty test uses that extra step as the
    // mark of a finished game.
    EXPECT_TRUE(player.UnlockLevel(2, 9));  // one past the episode's last shift
    EXPECT_EQ(player.GetUnlockedShift(), 3);
}

TEST_F(MazPlayerTest, MoneyAddsUpAndTheSavedProfileReadsBackAsAMazPlayer) {
    MazPlayer player(KX::utf8string("Velmira"));
    player.ResetProgress();
    player.UnlockLevel(2, 1);
    player.SetCurrentLevel(2, 2, 1);
    // The empty name is the key of ordinary money; the other currencies go by their names in the
    // same table.
    player.AddCurrency(KX::utf8string(), 300);
    player.AddCurrency(KX::utf8string(), 300);
    player.AddCurrency(KX::utf8string("challenge_token"), 2);
    EXPECT_EQ(player.GetCurrency(KX::utf8string()), 600);

    // Save fills a table the caller supplies, so a round trip can be tested without a file.
    KX::LuaVar saved = world.State()->NewTable();
    player.Save(saved);
    EXPECT_TRUE(saved.Get("class").EqualsString("MazPlayer"));
    EXPECT_TRUE(saved.Get("_name").EqualsString("Velmira"));

    MazPlayer loaded;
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

// Each stored value is judged on its own: episode 9 becomes 2, shift 0 becomes 1, the number given
// for a flag leaves the flag false, and the text given for money reads as 0 while the token amount
// beside it still loads.
TEST_F(MazPlayerTest, StoredValuesOutsideTheEpisodesOrOfAnotherTypeLoadClamped) {
    KX::LuaVar stored = world.State()->DoString(
        KX::utf8string("return { _name = 'Ada', _episodeId = 9, _shiftId = 0, _skip = 1, _showHints = false,"
                       " m = { [''] = 'lots', challenge_token = 3 } }"));
    MazPlayer loaded;
    loaded.Setup(stored);
    EXPECT_EQ(loaded.GetEpisode(), 2);
    EXPECT_EQ(loaded.GetShift(), 1);
    EXPECT_FALSE(loaded.GetSkipAllStory());
    EXPECT_FALSE(loaded.GetShowHints());
    EXPECT_EQ(loaded.GetCurrency(KX::utf8string()), 0);
    EXPECT_EQ(loaded.GetCurrency(KX::utf8string("challenge_token")), 3);
}

// Positions are compared as a whole: 2/1 is later than 1/4 although its shift number is smaller.
// Taking the larger of each number separately would give 2/4, which no copy ever reached.
TEST_F(MazPlayerTest, MergingKeepsTheLaterUnlockedPositionAndTheLargerAmounts) {
    struct Copy {
        int episode, shift, money;
    };
    // Either copy may be the later and the richer one: the merge keeps the better of both.
    const std::pair<Copy, Copy> cases[] = {{{2, 1, 300}, {1, 4, 500}}, {{1, 4, 500}, {2, 1, 300}}};
    // Both orders are run because the result must not depend on which copy does the merging.
    for (const auto& [local, other] : cases) {
        SCOPED_TRACE(testing::Message() << "local " << local.episode << "/" << local.shift << " " << local.money);
        MazPlayer here(KX::utf8string("Ada"));
        here.UnlockLevel(local.episode, local.shift);
        here.AddCurrency(KX::utf8string(), local.money);
        MazPlayer there(KX::utf8string("Ada"));
        there.UnlockLevel(other.episode, other.shift);
        there.AddCurrency(KX::utf8string(), other.money);
        here.Merge(there);
        EXPECT_EQ(here.GetUnlockedEpisode(), 2);
        EXPECT_EQ(here.GetUnlockedShift(), 1);
        // The larger amount wins and nothing is added up; a sum would pay out 800 for the same
        // earnings seen twice.
        EXPECT_EQ(here.GetCurrency(KX::utf8string()), 500);
    }
}

TEST_F(MazPlayerTest, OnlyTheCurrentProfilesManagersAreFrameTasksAndNeverTwice) {
    MazPlayer player;
    KX::TaskManagerTimed* tasks = world.Tasks();
    ASSERT_NE(tasks, nullptr);
    player.OnCurrentChanged(true);
    // The second call must find both managers already registered; the task count of 2 shows that
    // neither was added again.
    player.OnCurrentChanged(true);
    EXPECT_TRUE(tasks->HasTask(player.GetTrophyManager()));
    EXPECT_TRUE(tasks->HasTask(player.GetDailyChallengesManager()));
    EXPECT_EQ(tasks->GetTaskCount(), 2);
    // Besides being the case under test, this takes the managers off the task list before the
    // player that owns them goes out of scope.
    player.OnCurrentChanged(false);
    EXPECT_FALSE(tasks->HasTask(player.GetTrophyManager()));
    EXPECT_FALSE(tasks->HasTask(player.GetDailyChallengesManager()));
}

TEST_F(MazPlayerTest, TheDifficultyLevelAndStrikesReadBackAndMistypedValuesKeepTheDefaults) {
    MazPlayer fresh;
    EXPECT_EQ(fresh.GetMetadifficultyLevel(), 3);
    EXPECT_EQ(fresh.GetMetadifficultyStrike(), 0);

    MazPlayer player(KX::utf8string("Ada"));
    player.SetMetadifficultyStrike(2);
    // Adds to the strike set before, 2 + 3 = 5, where SetMetadifficultyStrike replaces it.
    player.AddMetadifficultyStrike(3);
    KX::LuaVar saved = world.State()->NewTable();
    player.Save(saved);
    // A fractional level is cut off, not rounded, so 7.9 loads as 7.
    saved["MetadifficultyLevel"] = 7.9;  // a level stored by an older writer
    MazPlayer loaded;
    loaded.Setup(saved);
    EXPECT_EQ(loaded.GetMetadifficultyLevel(), 7);
    EXPECT_EQ(loaded.GetMetadifficultyStrike(), 5);

    // A text for the level and a boolean for the strike are passed over, so the fresh values 3 and
    // 0 stay.
    KX::LuaVar mistyped = world.State()->DoString(
        KX::utf8string("return { _name = 'Ada', MetadifficultyLevel = 'hard', m_Metadifficulty3StarsStrike = true }"));
    MazPlayer kept;
    kept.Setup(mistyped);
    EXPECT_EQ(kept.GetMetadifficultyLevel(), 3);
    EXPECT_EQ(kept.GetMetadifficultyStrike(), 0);
}

TEST_F(MazPlayerTest, ShiftRecordsCoverTheConfigurationAndASpareStandsForEveryOtherShift) {
    MazPlayer player;
    // These are the values of a record nobody has touched. They differ from 0, so a shift never
    // opened can be told from one opened without stars.
    EXPECT_EQ(player.GetShiftStatisticsFor(1, 4).cplv, -2);
    EXPECT_EQ(player.GetShiftStatisticsFor(1, 4).hhs, -1);
    player.GetShiftStatisticsFor(1, 4).RaiseToAtLeast(2);
    // Asking for less than the record already holds leaves it at 2; the call raises and does not
    // lower.
    player.GetShiftStatisticsFor(1, 4).RaiseToAtLeast(1);
    EXPECT_EQ(player.GetShiftStatisticsFor(1, 4).cplv, 2);
    // The addresses are compared, not the contents. A position outside the configuration gets one
    // shared record instead of a failure, so callers need no null check, but what they write there
    // is not tied to a particular shift.
    EXPECT_EQ(&player.GetShiftStatisticsFor(1, 5), &player.GetShiftStatisticsFor(3, 1));
    EXPECT_EQ(&player.GetShiftStatisticsFor(0, 1), &player.GetShiftStatisticsFor(2, 3));
    EXPECT_NE(&player.GetShiftStatisticsFor(2, 2), &player.GetShiftStatisticsFor(2, 3));

    player.SetCurrentLevel(2, 2, 1);
    // The version without arguments returns a pointer to the record of the currently selected
    // shift, here 2/2.
    EXPECT_EQ(player.GetShiftStatistics(), &player.GetShiftStatisticsFor(2, 2));
}

// Every star of the configuration: three on each regular shift, three
// challenge stars on the challenge shift.
void RateEveryShiftThree(MazPlayer& player) {
    for (const auto& [episode, shift] : {std::pair{1, 1}, {1, 2}, {1, 4}, {2, 1}, {2, 2}})
        player.GetShiftStatisticsFor(episode, shift).SetStarLevel(3);
    // A challenge shift is rated through its own star count, so setting a star level on it would
    // not make it count as rated three.
    player.GetShiftStatisticsFor(1, 3).ccs = 3;
}

TEST_F(MazPlayerTest, AFinishedGameReadsTheLevelRaisedWithinTheHighestAndKeepsTheStoredOne) {
    // The increase and the upper bound are Lua globals, read each time the level is asked for. The
    // stored 3 plus 4 would give 7 and is held at 6; once the increase is set to 2 it reads 5
    // without a reload.
    world.State()->DoString(KX::utf8string("metadifficultyIncWhenGameFinished = 4; metadifficultyMaxLevel = 6"));
    MazPlayer player;
    RateEveryShiftThree(player);
    // The last episode is not reached: the game is not finished.
    EXPECT_EQ(player.GetMetadifficultyLevel(), 3);

    // This moves the position to 2/3, one past the last shift, which together with full stars
    // counts as a finished game.
    player.UnlockLevel(2, 9);
    EXPECT_TRUE(player.AreAllShiftsRatedThree());
    EXPECT_EQ(player.GetMetadifficultyLevel(), 6);
    world.State()->DoString(KX::utf8string("metadifficultyIncWhenGameFinished = 2"));
    EXPECT_EQ(player.GetMetadifficultyLevel(), 5);

    // One challenge star short of all of them.
    player.GetShiftStatisticsFor(1, 3).ccs = 2;
    // The raise is worked out on reading, so losing a single star takes it away at once and the
    // level reads 3 again.
    EXPECT_FALSE(player.AreAllShiftsRatedThree());
    EXPECT_EQ(player.GetMetadifficultyLevel(), 3);
    player.GetShiftStatisticsFor(1, 3).ccs = 3;
    // SetStarLevel can lower a record, unlike RaiseToAtLeast, so one regular shift drops to two
    // stars here.
    player.GetShiftStatisticsFor(2, 1).SetStarLevel(2);
    EXPECT_FALSE(player.AreAllShiftsRatedThree());

    KX::LuaVar saved = world.State()->NewTable();
    player.Save(saved);
    // The reads of 6 and 5 above left no trace in the profile: the saved level is still the
    // unraised 3.
    EXPECT_EQ(saved.Get("MetadifficultyLevel").ToNumber(), 3);
}

TEST(MazPlayerDifficulty, ChangesStayWithinTheBoundsAndReachTheProfilesFileAtOnce) {
    // Declared outside the block so that the folder outlives the first game and the second one
    // starts on the same files.
    GameTest::GameContentFolder content;
    {
        GameTest::StartedGame game;
        ASSERT_TRUE(game.started);
        game.app->GetLuaState()->DoString(KX::utf8string("metadifficultyMinLevel = 1; metadifficultyMaxLevel = 5"));
        MazPlayer* velmira = game.app->GetCurrentMazPlayer();
        ASSERT_NE(velmira, nullptr);
        // Starting from 3, a change of 5 would give 8 and is held at the maximum of 5. The change
        // of -10 further down would give -5 and is held at 1.
        velmira->ChangeMetadifficulty(5);
        EXPECT_EQ(velmira->GetMetadifficultyLevel(), 5);

        // Nothing else saves: the file already holds the change.
        KX::LuaVar root;
        ASSERT_EQ(KX::SaveDataFile::Read(game.app->GetLuaState().get(), KX::utf8string(content.ProfilesPath()),
                                         KX::utf8string("playerManager"), root),
                  KX::SaveDataFile::Status::Loaded);
        // Lua lists count from 1, so this is the first profile in the file.
        EXPECT_EQ(root.Get("players").Get(1).Get("MetadifficultyLevel").ToNumber(), 5);

        velmira->ChangeMetadifficulty(-10);
        EXPECT_EQ(velmira->GetMetadifficultyLevel(), 1);
        // The strike goes in before the change, so that the save made by ChangeMetadifficulty
        // covers both. The next game then reads level 1 + 1 = 2 and strike 2.
        velmira->AddMetadifficultyStrike(2);
        velmira->ChangeMetadifficulty(1);
    }
    GameTest::StartedGame again;
    ASSERT_TRUE(again.started);
    MazPlayer* velmira = again.app->GetCurrentMazPlayer();
    ASSERT_NE(velmira, nullptr);
    EXPECT_EQ(velmira->GetMetadifficultyLevel(), 2);
    EXPECT_EQ(velmira->GetMetadifficultyStrike(), 2);
}

TEST(MazPlayerChallenges, TheLastChallengeCompletedReachesTheProfilesFileAtOnce) {
    GameTest::GameContentFolder content;
    GameTest::StartedGame game;
    ASSERT_TRUE(game.started);
    MazPlayer* velmira = game.app->GetCurrentMazPlayer();
    ASSERT_NE(velmira, nullptr);
    // Marks the challenge as completed in the record alone; the profile's overall flag does not
    // follow until CheckAllChallengesCompleted looks through the records and saves.
    velmira->GetShiftStatisticsFor(1, 3).hcc = true;  // the one challenge shift
    velmira->CheckAllChallengesCompleted();
    ASSERT_TRUE(velmira->GetAllChallengesCompleted());
    // Nothing else saves: the file already holds it.
    KX::LuaVar root;
    ASSERT_EQ(KX::SaveDataFile::Read(game.app->GetLuaState().get(), KX::utf8string(content.ProfilesPath()),
                                     KX::utf8string("playerManager"), root),
              KX::SaveDataFile::Status::Loaded);
    EXPECT_TRUE(root.Get("players").Get(1).Get("AllChallengesCompleted").ToBoolean());
}

TEST(MazPlayerCheckout, GoldHeartsComeBackFromTheProfilesFile) {
    GameTest::GameContentFolder content;
    {
        GameTest::StartedGame game;
        ASSERT_TRUE(game.started);
        MazPlayer* velmira = game.app->GetCurrentMazPlayer();
        ASSERT_NE(velmira, nullptr);
        velmira->AddCheckoutGoldHeart();
        velmira->AddCheckoutGoldHeart();
        game.app->GetPlayerManager()->SavePlayers(true);
        // The raw key is read as well as the reloaded profile, which pins the name under which the
        // count is stored and not just the round trip.
        KX::LuaVar root;
        ASSERT_EQ(KX::SaveDataFile::Read(game.app->GetLuaState().get(), KX::utf8string(content.ProfilesPath()),
                                         KX::utf8string("playerManager"), root),
                  KX::SaveDataFile::Status::Loaded);
        EXPECT_EQ(root.Get("players").Get(1).Get("_checkoutgoldheart").ToNumber(), 2);
    }
    GameTest::StartedGame again;
    ASSERT_TRUE(again.started);
    ASSERT_NE(again.app->GetCurrentMazPlayer(), nullptr);
    EXPECT_EQ(again.app->GetCurrentMazPlayer()->GetCheckoutGoldHeart(), 2);
}

// Episode 1: a regular shift, a challenge shift, a regular shift and a daily
// shift; episode 2: one regular shift.
constexpr const char* kEpisodesWithDaily = R"(
episodeLevels = {
    { shifts = { { { "e1s1.lua" } }, { { "e1_challenge_1.lua" } }, { { "e1s3.lua" } }, { { "e1_daily_1.lua" } } } },
    { shifts = { { { "e2s1.lua" } } } },
}
)";

class MazPlayerProgress : public ::testing::Test {
protected:
    // The episodes are replaced before a test body creates its first player, so records and flag
    // tables are laid out for this configuration.
    void SetUp() override { world.ReadEpisodes(kEpisodesWithDaily); }
    GameTest::ProfileWorld world;
};

TEST_F(MazPlayerProgress, AWonShiftUnlocksTheNextPastChallengeShiftsThenTheNextEpisodeAndADailyShiftNothing) {
    MazPlayer player;
    // Shift 2 is a challenge shift, so winning shift 1 opens shift 3 directly.
    EXPECT_TRUE(player.UnlockAfterShift(1, 1));
    EXPECT_EQ(player.GetUnlockedShift(), 3);
    // Shift 4 is the daily shift. Winning it returns false and leaves the position where it was,
    // although it lies beyond the unlocked shift.
    EXPECT_FALSE(player.UnlockAfterShift(1, 4));
    EXPECT_EQ(player.GetUnlockedShift(), 3);
    // Shift 3 is the episode's last that is no daily shift.
    EXPECT_TRUE(player.UnlockAfterShift(1, 3));
    // The daily shift that follows does not hold the player back: after the last ordinary shift
    // the next episode opens at its first shift.
    EXPECT_EQ(player.GetUnlockedEpisode(), 2);
    EXPECT_EQ(player.GetUnlockedShift(), 1);
    // Past the last episode the position stays on its last shift.
    EXPECT_FALSE(player.UnlockAfterShift(2, 1));
    EXPECT_EQ(player.GetUnlockedEpisode(), 2);
    EXPECT_EQ(player.GetUnlockedShift(), 1);
}

TEST_F(MazPlayerProgress, ChallengeShiftsAreCountedUpToAShiftAndAShiftsSlotSkipsThem) {
    struct Case {
        int episode, shift;
        int challengesUpTo, slot;
    };
    // Only regular shifts move the level number on.
    const Case cases[] = {{1, 1, 0, 1}, {1, 2, 1, 2}, {1, 3, 1, 2}, {1, 4, 1, 3},
                          {2, 1, 0, 1}, {1, 5, 1, 0}, {3, 1, 0, 0}};
    const EpisodesConfig* config = world.Config();
    for (const Case& c : cases) {
        EXPECT_EQ(config->CountChallengeShiftsUpTo(c.episode, c.shift), c.challengesUpTo) << c.episode << c.shift;
        // The slot is one more than the number of regular shifts before the given one. The
        // challenge shift 2 and the regular shift 3 both have one before them and share slot 2;
        // the daily shift 4 has two and gets 3. A shift that does not exist gets 0.
        EXPECT_EQ(config->LookupShift(c.episode, c.shift), c.slot) << c.episode << c.shift;
    }
}

TEST_F(MazPlayerProgress, AllChallengesCountAsCompletedOnceEveryChallengeShiftHasItsChallenge) {
    MazPlayer player;
    player.CheckAllChallengesCompleted();
    EXPECT_FALSE(player.GetAllChallengesCompleted());
    // A completed daily or regular challenge does not count.
    player.GetShiftStatisticsFor(1, 4).hcc = true;
    player.GetShiftStatisticsFor(1, 1).hcc = true;
    player.CheckAllChallengesCompleted();
    EXPECT_FALSE(player.GetAllChallengesCompleted());
    // This is the one challenge shift of the configuration. The flag changes in the check that
    // follows, not with the record.
    player.GetShiftStatisticsFor(1, 2).hcc = true;
    player.CheckAllChallengesCompleted();
    EXPECT_TRUE(player.GetAllChallengesCompleted());
}

TEST_F(MazPlayerProgress, MergingJoinsTheShiftRecordsButLeavesTheDailyShiftsOwn) {
    MazPlayer here;
    here.GetShiftStatisticsFor(1, 4).hhs = 100;
    here.AddSeenIntroduction(KX::utf8string("ward_bed"));
    MazPlayer there;
    there.GetShiftStatisticsFor(1, 4).hhs = 900;
    there.GetShiftStatisticsFor(1, 3).hhs = 700;
    there.GetShiftStatisticsFor(1, 3).fms = true;
    there.AddSeenIntroduction(KX::utf8string("ward_chair"));
    here.Merge(there);
    // Shift 4 is the daily shift, so its score stays this copy's own even though the other's 900
    // is higher. The regular shift 3 takes over both score and mouse.
    EXPECT_EQ(here.GetShiftStatisticsFor(1, 4).hhs, 100);
    EXPECT_EQ(here.GetShiftStatisticsFor(1, 3).hhs, 700);
    EXPECT_TRUE(here.GetShiftStatisticsFor(1, 3).fms);
    EXPECT_TRUE(here.HasSeenIntroduction(KX::utf8string("ward_bed")));
    EXPECT_TRUE(here.HasSeenIntroduction(KX::utf8string("ward_chair")));
}

TEST_F(MazPlayerProgress, AFoundMouseMarksTheShiftOnceAndTheMouseTrophyComesWithTheLastRegularShiftsMouse) {
    MazPlayer player;
    // Mice on every regular shift but this one: its mouse completes the trophy.
    player.GetShiftStatisticsFor(1, 1).fms = true;
    player.GetShiftStatisticsFor(2, 1).fms = true;
    const std::shared_ptr<Trophy> mouseTrophy = player.GetTrophyManager()->GetTrophy(10);
    ASSERT_NE(mouseTrophy, nullptr);
    player.SetCurrentLevel(1, 3, 1);
    // With no mouse found, the commit must leave the shift's record as it was.
    player.CommitFoundMouse();
    EXPECT_FALSE(player.GetShiftStatisticsFor(1, 3).fms);
    // The second pass finds the shift already marked. It still clears the found flag, and the
    // count of 3 below shows that the shift was not counted twice.
    for (int pass = 0; pass < 2; ++pass) {
        player.SetFoundMouse(true);
        player.CommitFoundMouse();
        EXPECT_FALSE(player.HasFoundMouse());
    }
    EXPECT_TRUE(player.GetShiftStatisticsFor(1, 3).fms);
    // Finding a mouse also switches off the hint about it for good, as a side effect of the
    // commit.
    EXPECT_TRUE(player.IsNeverShowHint(KX::utf8string("mouse")));
    EXPECT_EQ(player.CountMouseFoundShifts(), 3);
    EXPECT_TRUE(mouseTrophy->IsAchieved(player));
}

TEST_F(MazPlayerProgress, StoryFlagsArePerRegularShiftAndReadTrueOutsideTheTable) {
    MazPlayer player;
    // Episode 1 has two regular shifts, episode 2 one.
    EXPECT_FALSE(player.GetShiftFlag(1, 2, true));
    // The table is indexed by regular shifts, of which episode 1 has two. Index 3 is therefore
    // outside it, although the episode does have a shift 3.
    EXPECT_TRUE(player.GetShiftFlag(1, 3, true));
    EXPECT_TRUE(player.GetShiftFlag(3, 1, false));
    player.SetShiftFlag(1, 2, true, true);
    player.SetShiftFlag(2, 2, false, false);  // outside: nothing written
    // The last argument selects one of two separate flags of a shift; setting one must leave the
    // other false.
    EXPECT_TRUE(player.GetShiftFlag(1, 2, true));
    EXPECT_FALSE(player.GetShiftFlag(1, 2, false));
    // The write to the missing entry 2/2 above must not have spilled into its neighbour 2/1.
    EXPECT_FALSE(player.GetShiftFlag(2, 1, false));
}

TEST(MazPlayerSaved, EveryProgressKeyAndEveryTextComeBackFromTheProfilesFileExactly) {
    GameTest::GameContentFolder content;
    // Texts made of content names: quotes, long brackets and code stay text
    // (were they run, the process would end here).
    const KX::utf8string introduction("ward_\"door\"]] os.exit(1) --[[");
    // Quotes, a backslash and a closing bracket try to end the string they are stored in; the
    // comparison after the restart asks for the same characters back.
    const KX::utf8string choice("ward_drinks_'tea'\\n\");os.exit(1)--");
    {
        GameTest::StartedGame game;
        ASSERT_TRUE(game.started);
        MazPlayer* velmira = game.app->GetCurrentMazPlayer();
        ASSERT_NE(velmira, nullptr);
        ShiftStatistics& record = velmira->GetShiftStatisticsFor(1, 4);
        record.SetHighScoreIfHigher(1234);
        record.RaiseToAtLeast(3);
        record.ccs = 2;
        record.hce = true;
        velmira->GetShiftStatisticsFor(2, 2).ntsf = 5;
        velmira->SetShiftFlag(1, 2, false, true);
        velmira->AddSeenIntroduction(introduction);
        velmira->SetTutorialCompleted(true);
        velmira->SetDailyHeroNotified(KX::utf8string("quib"), true);
        // Marked twice on purpose: a single unmarking at the end must clear it, which would fail
        // if the name were stored twice.
        velmira->SetDailyHeroNotified(KX::utf8string("quib"), true);
        velmira->SetDailyHeroNotified(KX::utf8string("dolven"), true);
        // This distance and the pixels below are exact in binary floating point, so writing them
        // as text and reading them back loses nothing.
        velmira->AddWalkedMetres(12.5f);
        velmira->GetGameStatistics().AddChoiceMade(choice);
        velmira->GetGameStatistics().AddPixelsTraveled(640.0f);
        game.app->GetPlayerManager()->SavePlayers(true);
    }
    GameTest::StartedGame again;
    ASSERT_TRUE(again.started);
    MazPlayer* velmira = again.app->GetCurrentMazPlayer();
    ASSERT_NE(velmira, nullptr);
    const ShiftStatistics& record = velmira->GetShiftStatisticsFor(1, 4);
    EXPECT_EQ(record.hhs, 1234);
    EXPECT_EQ(record.cplv, 3);
    EXPECT_EQ(record.ccs, 2);
    EXPECT_TRUE(record.hce);
    EXPECT_EQ(velmira->GetShiftStatisticsFor(2, 2).ntsf, 5);
    // A shift that was not touched comes back with its fresh value and not as 0.
    EXPECT_EQ(velmira->GetShiftStatisticsFor(1, 1).cplv, -2);
    EXPECT_TRUE(velmira->GetShiftFlag(1, 2, false));
    EXPECT_FALSE(velmira->GetShiftFlag(1, 2, true));
    EXPECT_TRUE(velmira->HasSeenIntroduction(introduction));
    EXPECT_TRUE(velmira->IsTutorialCompleted());
    EXPECT_TRUE(velmira->IsDailyHeroNotified(KX::utf8string("quib")));
    EXPECT_TRUE(velmira->IsDailyHeroNotified(KX::utf8string("dolven")));
    EXPECT_FLOAT_EQ(velmira->GetWalkedMetres(), 12.5f);
    EXPECT_FLOAT_EQ(velmira->GetGameStatistics().GetPixelsTraveled(), 640.0f);
    ASSERT_EQ(velmira->GetGameStatistics().GetChoicesMade().Count(), 1);
    EXPECT_EQ(velmira->GetGameStatistics().GetChoicesMade()[0], choice);
    velmira->SetDailyHeroNotified(KX::utf8string("quib"), false);
    EXPECT_FALSE(velmira->IsDailyHeroNotified(KX::utf8string("quib")));
}

TEST_F(MazPlayerProgress, TheUnlockedPositionIsWorkedOutFromTheFinishedShiftsAndAMergeNeverMovesItBack) {
    struct Case {
        std::vector<std::pair<int, int>> finished;
        int episode, shift;
    };
    // Challenge shift 2 is walked past; once the walk runs off the end, the
    // position trails it.
    const Case cases[] = {{{}, 1, 1},
                          {{{1, 1}}, 1, 3},
                          {{{1, 1}, {1, 3}}, 1, 4},
                          {{{1, 1}, {1, 3}, {1, 4}}, 2, 1},
                          {{{1, 1}, {1, 3}, {1, 4}, {2, 1}}, 2, 1}};
    for (const Case& c : cases) {
        MazPlayer player;
        // Unlocked ahead first, so that the cases with few finished shifts show the recomputation
        // moving the position back as well.
        player.UnlockLevel(2, 1);
        // A count of 1 is enough to make the shift finished for the walk, which stops at the first
        // unfinished shift that is no challenge shift. With 1 and 3 finished it stops at the daily
        // shift 4.
        for (const auto& [episode, shift] : c.finished) player.GetShiftStatisticsFor(episode, shift).ntsf = 1;
        player.RecomputeUnlockedPosition();
        EXPECT_EQ(player.GetUnlockedEpisode(), c.episode) << c.finished.size();
        EXPECT_EQ(player.GetUnlockedShift(), c.shift) << c.finished.size();
    }

    MazPlayer here;
    MazPlayer there;
    there.GetShiftStatisticsFor(1, 1).ntsf = 2;
    there.GetShiftStatisticsFor(1, 3).ntsf = 1;
    here.Merge(there);
    // The merge brings in the other copy's counts and then works out the position from them:
    // shifts 1 and 3 finished give shift 4.
    EXPECT_EQ(here.GetUnlockedShift(), 4);
    // Unlocked further than the records tell: the merge keeps it.
    there.UnlockLevel(2, 1);
    // The joined records still point to 1/4, but the other copy was unlocked to 2/1, and the later
    // of the two wins.
    here.Merge(there);
    EXPECT_EQ(here.GetUnlockedEpisode(), 2);
    EXPECT_EQ(here.GetUnlockedShift(), 1);

    // Six plain shifts: the second position, two shifts ahead of the walk,
    // reaches the end first and gives the last shift.
    world.ReadEpisodes(R"(episodeLevels = { { shifts = { { { "s1.lua" } }, { { "s2.lua" } }, { { "s3.lua" } },
        { { "s4.lua" } }, { { "s5.lua" } }, { { "s6.lua" } } } } })");
    // With three shifts finished the walk stands at 4 and the second position at 6, still inside,
    // so 4 is unlocked. With four finished they stand at 5 and 7; 7 is past the end, so the last
    // shift, 6, is unlocked.
    for (const auto& [finished, unlocked] : {std::pair{3, 4}, {4, 6}}) {
        MazPlayer player;
        for (int shift = 1; shift <= finished; ++shift) player.GetShiftStatisticsFor(1, shift).ntsf = 1;
        player.RecomputeUnlockedPosition();
        EXPECT_EQ(player.GetUnlockedEpisode(), 1) << finished;
        EXPECT_EQ(player.GetUnlockedShift(), unlocked) << finished;
    }
}

TEST_F(MazPlayerProgress, AfterAWonShiftTheMapSelectsTheNextShiftThatIsNoDailyShiftAndNoEpisodesLast) {
    // Episode 1: shift 4 is a daily shift among six; episode 2: two shifts.
    world.ReadEpisodes(R"(
episodeLevels = {
    { shifts = { { { "e1s1.lua" } }, { { "e1s2.lua" } }, { { "e1s3.lua" } }, { { "e1_daily_1.lua" } },
                 { { "e1s5.lua" } }, { { "e1s6.lua" } } } },
    { shifts = { { { "e2s1.lua" } }, { { "e2s2.lua" } } } },
}
)");
    struct Case {
        bool won;
        int lastEpisode, lastShift;
        int episode, shift;
    };
    // After winning 1/3 the daily shift 4 is skipped for 5, and after a loss 1/3 is selected
    // again. After 1/5 the next would be the episode's last, so 2/1 follows. After 2/1 the next is
    // again the last and no episode follows, so 2/1 stays.
    const Case cases[] = {{true, 1, 3, 1, 5}, {false, 1, 3, 1, 3}, {true, 1, 5, 2, 1}, {true, 2, 1, 2, 1}};
    for (const Case& c : cases) {
        MazPlayer player;
        // Unlocks everything up to the last shift, so that the expected selections do not hinge on
        // how far the player has got.
        player.UnlockLevel(2, 2);
        player.SetLastStartedShift(c.lastEpisode, c.lastShift);
        player.SetLastShiftSucceeded(c.won);
        player.SelectLevelAfterLastPlayed();
        EXPECT_EQ(player.GetEpisode(), c.episode) << c.lastEpisode << "/" << c.lastShift << " " << c.won;
        EXPECT_EQ(player.GetShift(), c.shift) << c.lastEpisode << "/" << c.lastShift << " " << c.won;
    }
}

TEST_F(MazPlayerTest, ScriptsReachTheProfilesRecordsManagersAndMoney) {
    // The four functions share one signature, so a list of pointers to them can be looped over.
    // The classes have to be registered before the script below calls their methods.
    for (auto registerClass : {&GameStatistics::RegisterLuaClass, &MazTrophyManager::RegisterLuaClass,
                               &MazDailyChallengesManager::RegisterLuaClass, &MazPlayer::RegisterLuaClass})
        registerClass(world.State());
    MazPlayer player;
    player.AddCurrency(KX::utf8string(), 300);
    player.SetCurrentLevel(1, 2, 1);
    player.GetShiftStatisticsFor(1, 2).SetHighScoreIfHigher(1234);
    // The script works on the live profile through this table: what it calls shows up in the C++
    // getters checked further down.
    world.State()->GetGlobals()["p"] = player.GetTable();
    const KX::LuaVar seen = world.State()->DoString(KX::utf8string(R"(
        p.gameStats:setup({ numTimesQuickBonus = 4, choicesMade = { "ward_drinks_tea" } })
        p:foundMouse()
        p:setLastMapSpot(2.9)
        p.hasSeenExtraTastyEnabledAnimation = "yes"
        return { p.money, p.shiftStats.hhs, p.trophyManager:getGoal(9), type(p.dailyChallengesManager) })"));
    ASSERT_TRUE(seen.IsTable());
    const char* const expected[] = {"300", "1234", "12", "table"};
    // The four results have different types and are compared as text. The score belongs to shift
    // 1/2, the one selected above; Lua indices start at 1, hence the shift by one.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(seen.Get(i + 1).AsString(), expected[i]) << i + 1;
    EXPECT_EQ(player.GetGameStatistics().GetNumTimesQuickBonus(), 4);
    EXPECT_EQ(player.GetGameStatistics().GetChoicesMade().Count(), 1);
    EXPECT_TRUE(player.HasFoundMouse());
    // The script passed 2.9; the fraction is cut off.
    EXPECT_EQ(player.GetLastMapSpot(), 2);
    // What the scripts set on the profile is saved for them under "hsetea".
    KX::LuaVar saved = world.State()->NewTable();
    player.Save(saved);
    EXPECT_TRUE(saved.Get("hsetea").EqualsString("yes"));
}

// Episode 1 names two cross-promotion shifts.
const std::string kCrossPromotionEpisodes =
    std::string(GameTest::kEpisodesScript) + "episodeLevels[1].crossPromotion = { 2, 4 }\n";

// A profile holding every key the game profile adds, some of them repeated,
// out of range or of another type.
constexpr const char* kStoredAda = R"(playerManager = { players = { { class = 'MazPlayer', _name = 'Ada',
    dfti = 4, uchar = 2, AllChallengesCompleted = true, FirstTimeFacebookLogin = 1, PostcardShareReward = 3,
    MetagameShareReward = 5, TutorialCompleted = true, MinigameFound = true, MetadifficultyLevel = 4.9,
    m_Metadifficulty3StarsStrike = 2, hssuic = true, PlayedChallengeFinishTime = '12:34', CompletedDailyChallenge = 6,
    hsuas = { 'a', 'b', 'a' }, shpTut = 1, pixelsTraveled = 900.5, numTimesQuickBonus = 7, hotProductsServed = 8,
    choicesMade = { 'ward_drinks_tea' }, m = { [''] = 250, challenge_token = 4 }, hseuic = { 0, 2, 9 },
    dcstart = '2026-12-14 06:00', dcfinish = '2026-12-15 06:00', dcid = 'd1', dcpid = 'd0', dcheroid = 'quib',
    lslsshiftid = 4, lslsepisodeid = 1, lslssuccess = true, dcheroesnotified = { 'quib', 'quib', 'dolven' },
    crossPromotion = { 5, 'x', 9 }, hsetea = true, lastMapSpot = 3 } } }
)";

// The keys of Ada's saved table as text (lists as {a,b}), against what
// they must hold.
const std::pair<const char*, const char*> kAdaSaved[] = {
    {"class", "MazPlayer"},
    {"dfti", "4"},
    {"uchar", "2"},
    {"AllChallengesCompleted", "true"},
    {"FirstTimeFacebookLogin", "1"},
    {"PostcardShareReward", "3"},
    {"MetagameShareReward", "5"},
    {"TutorialCompleted", "true"},
    {"MinigameFound", "true"},
    {"MetadifficultyLevel", "4"},
    {"m_Metadifficulty3StarsStrike", "2"},
    {"hssuic", "true"},
    {"PlayedChallengeFinishTime", "12:34"},
    {"CompletedDailyChallenge", "6"},
    {"hsuas", "{a,b}"},
    {"shpTut", "1"},
    {"pixelsTraveled", "900.5"},
    {"numTimesQuickBonus", "7"},
    {"hotProductsServed", "8"},
    {"choicesMade", "{ward_drinks_tea}"},
    {"hseuic", "{2}"},
    {"dcstart", "2026-12-14 06:00"},
    {"dcfinish", "2026-12-15 06:00"},
    {"dcid", "d1"},
    {"dcpid", "d0"},
    {"dcheroid", "quib"},
    {"lslsshiftid", "4"},
    {"lslsepisodeid", "1"},
    {"lslssuccess", "true"},
    {"dcheroesnotified", "{quib,dolven}"},
    {"crossPromotion", "{5,-1}"},
    {"hsetea", "nil"},
    {"lastMapSpot", "nil"},
};

class MazPlayerSavedKeys : public ::testing::Test {
protected:
    void SetUp() override {
        // All three steps must be done before a test starts its game, because the stored profile
        // is loaded against these episodes. The save folder has to exist before the file is
        // written into it.
        content.Write("script/Episodes.lua", kCrossPromotionEpisodes);
        std::filesystem::create_directories(content.SaveFolder());
        GameTest::WriteWholeFile(content.ProfilesPath(), kStoredAda);
    }
    // Gives null when there is no Ada or when the profile was loaded as another class, so the
    // tests assert on it before use. The pointer stays owned by the player manager.
    static MazPlayer* Ada(GameTest::StartedGame& game) {
        return dynamic_cast<MazPlayer*>(game.app->GetPlayerManager()->FindPlayerByName(KX::utf8string("Ada")).get());
    }
    // Every key of kAdaSaved as the profile saves it now.
    static void ExpectSaved(GameTest::StartedGame& game, MazPlayer& ada) {
        KX::LuaState* lua = game.app->GetLuaState().get();
        KX::LuaVar saved = lua->NewTable();
        ada.Save(saved);
        // Made a global so that the small script below can look keys up in it.
        lua->GetGlobals()["saved"] = saved;
        // Loading tidies the stored values: 4.9 becomes 4, repeated names appear once, and of the
        // cross-promotion list { 5, 'x', 9 } two entries remain, one per configured shift, with -1
        // for the one that was no number. A key expected as nil stood in the file but is not saved
        // again.
        for (const auto& [key, expected] : kAdaSaved) {
            const KX::LuaVar text = lua->DoString(
                KX::utf8string(std::string("local function show(v)\n"
                                           "  if type(v) ~= 'table' then return tostring(v) end\n"
                                           "  local parts = {} for i, x in ipairs(v) do parts[i] = show(x) end\n"
                                           "  return '{' .. table.concat(parts, ',') .. '}'\n"
                                           "end\n"
                                           "return show(saved['") +
                               key + "'])"));
            EXPECT_EQ(text.AsString(), expected) << key;
        }
        EXPECT_EQ(ada.GetMoney(), 250);
        EXPECT_EQ(ada.GetDiamonds(), 4);
    }
    GameTest::GameContentFolder content;
};

TEST_F(MazPlayerSavedKeys, EveryKeyLoadsWithinTheConfigurationAndComesBackFromTheProfilesFile) {
    {
        GameTest::StartedGame game;
        ASSERT_TRUE(game.started);
        MazPlayer* ada = Ada(game);
        ASSERT_NE(ada, nullptr);
        ExpectSaved(game, *ada);
        // Neither the map's spot nor the session's score is kept.
        ada->SetLastMapSpot(2);
        ada->GetGameStatistics().AddScore(700);
        game.app->GetPlayerManager()->SavePlayers(true);
    }
    GameTest::StartedGame again;
    ASSERT_TRUE(again.started);
    MazPlayer* ada = Ada(again);
    ASSERT_NE(ada, nullptr);
    // The first pass checked values read from the handwritten file; this one checks what the game
    // itself wrote, against the same expectations.
    ExpectSaved(again, *ada);
    EXPECT_EQ(ada->GetLastMapSpot(), -1);
    EXPECT_EQ(ada->GetGameStatistics().GetTotalScore(), 0);
}

TEST_F(MazPlayerSavedKeys, ACopyReadFromTheFileMergesItsAmountsAndStatisticsAndLeavesTheRestAsItIs) {
    GameTest::StartedGame game;
    ASSERT_TRUE(game.started);
    MazPlayer* ada = Ada(game);
    ASSERT_NE(ada, nullptr);
    // Freezes the state with 250 money and 4 diamonds in the file. Everything changed from here on
    // exists in memory alone until that file is merged back in.
    game.app->GetPlayerManager()->SavePlayers(true);
    // Since the file was written: money spent, a daily challenge started and
    // cross-promotion answered; a longer walk; this session's score.
    ada->SpendMoney(200);
    ada->AddCurrency(KX::utf8string(MazPlayer::kDiamonds), 3);
    ada->SetLastStartedShift(2, 1);
    ada->SetLastShiftSucceeded(false);
    // Entries count from 0, so this answers the second cross-promotion shift and turns {5,-1} into
    // {5,8}.
    ada->SetStatValue(1, 8);
    {
        KX::TestSupport::LogCapture log;
        // The configuration has two entries, so 2 is just past the end and -1 before the start.
        // Each is logged once and changes nothing.
        ada->SetStatValue(2, 9);
        ada->SetStatValue(-1, 9);
        EXPECT_EQ(log.Count("there is no entry"), 2);
    }
    ada->GetGameStatistics().AddPixelsTraveled(100.0f);
    ada->GetGameStatistics().AddScore(700);
    // The file written before comes back as an outside copy of the profiles.
    game.app->GetPlayerManager()->LoadPlayersFromBuffer(
        KX::utf8string(GameTest::ReadWholeFile(content.ProfilesPath())));

    // Spending left 50 in memory, and the larger amount wins, so the file's 250 comes back. The
    // diamonds, raised from 4 to 7, stay at 7 by the same rule.
    EXPECT_EQ(ada->GetMoney(), 250);
    EXPECT_EQ(ada->GetDiamonds(), 7);
    // The walk in memory, 900.5 + 100, is longer than the 900.5 of the file and is kept without
    // adding the two.
    EXPECT_FLOAT_EQ(ada->GetGameStatistics().GetPixelsTraveled(), 1000.5f);
    EXPECT_EQ(ada->GetGameStatistics().GetTotalScore(), 700);
    EXPECT_EQ(ada->GetCrossPromotion(), (std::vector<int32_t>{5, 8}));
    KX::LuaVar saved = game.app->GetLuaState()->NewTable();
    ada->Save(saved);
    // The shift started last is not merged: the profile keeps its own 2/1 and the loss, although
    // the file holds 1/4 with a win.
    EXPECT_EQ(saved.Get("lslsepisodeid").ToNumber(), 2);
    EXPECT_EQ(saved.Get("lslsshiftid").ToNumber(), 1);
    EXPECT_FALSE(saved.Get("lslssuccess").ToBoolean());
}

// The keys the game profile adds, in two copies that differ in each. Only
// the currencies (the larger amount of each) and the introductions (both
// copies' names) are merged; every other key stays the copy's own.
const ProfileKeyTable::SavedKey kGameProfileKeys[] = {
    {"dfti", "4", "7", ProfileKeyTable::Merged::Own},
    {"uchar", "2", "6", ProfileKeyTable::Merged::Own},
    {"AllChallengesCompleted", "true", "false", ProfileKeyTable::Merged::Own},
    {"FirstTimeFacebookLogin", "1", "2", ProfileKeyTable::Merged::Own},
    {"PostcardShareReward", "3", "8", ProfileKeyTable::Merged::Own},
    {"MetagameShareReward", "5", "1", ProfileKeyTable::Merged::Own},
    {"TutorialCompleted", "true", "false", ProfileKeyTable::Merged::Own},
    {"MinigameFound", "false", "true", ProfileKeyTable::Merged::Own},
    {"MetadifficultyLevel", "4", "2", ProfileKeyTable::Merged::Own},
    {"m_Metadifficulty3StarsStrike", "2", "1", ProfileKeyTable::Merged::Own},
    {"hssuic", "true", "false", ProfileKeyTable::Merged::Own},
    {"PlayedChallengeFinishTime", R"("12:34")", R"("08:15")", ProfileKeyTable::Merged::Own},
    {"CompletedDailyChallenge", "6", "2", ProfileKeyTable::Merged::Own},
    {"hsuas", R"({"a","b"})", R"({"c"})", ProfileKeyTable::Merged::Own},
    {"shpTut", "1", "2", ProfileKeyTable::Merged::Own},
    {"m", R"({[""]=250,challenge_token=4})", R"({[""]=100,challenge_token=9,tickets=1})",
     ProfileKeyTable::Merged::Given, R"({[""]=250,challenge_token=9,tickets=1})",
     R"({[""]=250,challenge_token=9,tickets=1})"},
    {"hseuic", "{1}", "{2}", ProfileKeyTable::Merged::Own},
    // Three regular shifts in episode 1, two in episode 2.
    {"storySeen", "{{{true,false},{false,true},{false,false}},{{true,true},{false,false}}}",
     "{{{false,false},{true,true},{true,false}},{{false,true},{true,false}}}", ProfileKeyTable::Merged::Own},
    {"seenIntroductionObjects", R"({"ward_bed"})", R"({"ward_chair"})", ProfileKeyTable::Merged::Given,
     R"({"ward_bed","ward_chair"})", R"({"ward_bed","ward_chair"})"},
    {"dcstart", R"("2026-12-14 10:00:00.0")", R"("2026-12-20 10:00:00.0")", ProfileKeyTable::Merged::Own},
    {"dcfinish", R"("2026-12-15 10:00:00.0")", R"("2026-12-21 10:00:00.0")", ProfileKeyTable::Merged::Own},
    {"dcid", R"("d1")", R"("d2")", ProfileKeyTable::Merged::Own},
    {"dcpid", R"("d0")", R"("d1")", ProfileKeyTable::Merged::Own},
    {"dcheroid", R"("quib")", R"("dolven")", ProfileKeyTable::Merged::Own},
    {"lslsshiftid", "4", "2", ProfileKeyTable::Merged::Own},
    {"lslsepisodeid", "1", "2", ProfileKeyTable::Merged::Own},
    {"lslssuccess", "true", "false", ProfileKeyTable::Merged::Own},
    {"dcheroesnotified", R"({"quib"})", R"({"dolven","velmirra"})", ProfileKeyTable::Merged::Own},
    {"crossPromotion", "{5,7}", "{1,2}", ProfileKeyTable::Merged::Own},
};

TEST(MazPlayerSavedKeyTable, EveryKeyComesBackFromTheProfilesFileAndMergesBothWaysByItsRule) {
    // The episodes passed along matter: the story flags in the table are written for three and two
    // regular shifts, and the cross-promotion lists for two entries.
    ProfileKeyTable::ExpectKeptAndMerged(kGameProfileKeys, kCrossPromotionEpisodes);
}

TEST(MazPlayerCurrency, SpendingTheAmountWithoutANegativeIsRefusedAndLogged) {
    GameTest::ProfileWorld world;
    MazPlayer player;
    player.AddCurrency(KX::utf8string(), 500);
    {
        KX::TestSupport::LogCapture log;
        // The negative of INT_MIN, 2147483648, does not fit in an int, so turning the spending
        // into an addition would overflow. The call is refused and the money stays at 500.
        player.SpendCurrency(KX::utf8string(), INT_MIN);
        EXPECT_TRUE(log.Contains("refused")) << log.Text();
    }
    EXPECT_EQ(player.GetMoney(), 500);
    player.SpendMoney(200);
    // Spending a negative amount adds it: 500 - 200 leaves 300, and this call brings it to 400.
    player.SpendCurrency(KX::utf8string(), -100);
    EXPECT_EQ(player.GetMoney(), 400);
}

}  // namespace
