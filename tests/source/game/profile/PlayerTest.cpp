/*
 * Checks a player profile through MazPlayer: where the player stands, what is unlocked, upgrades
 * and counters, what Lua scripts may read and change, merging two copies, and the trip through the
 * profiles file. The fixtures own a ProfileWorld, which supplies the Lua state and the episode
 * list, and the expected positions depend on which list that is. The PlayerSaved tests start whole
 * games in a GameContentFolder instead, so a value goes from a setter through the player manager's
 * save into the file and back at the next start. That order matters: a game has to end before the
 * next one starts, and the content folder has to outlive them both. Episodes, shifts and levels
 * count from 1 in the calls and from 0 in the C++ arrays of expected values.
 */
#include "source/game/profile/Player.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/PlayerManager.h"
#include "engine/io/SaveDataFile.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableRef.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/MazPlayer.h"
#include "tests/source/game/app/GameTestSupport.h"
#include "tests/support/ScriptTestState.h"

namespace {

// Episode 1 (see GameTestSupport.h): a shift of a story part and its play
// part, a plain shift, a challenge shift and another plain shift; episode 2:
// two plain shifts. Story parts are added to episode 2's first shift here so
// that skipping them can be seen: story, play, story, play.
class PlayerProgress : public ::testing::Test {
protected:
    // Replaces one shift in the Lua table of the default list, leaving levels 1 and 3 of shift 2/1
    // as story and levels 2 and 4 as playable. GoogleTest builds a new fixture for each test, so
    // the change and the world it is made in are not shared between tests.
    void SetUp() override {
        MazPlayer::RegisterLuaClass(world.State());
        world.State()->DoString(KX::utf8string(R"(
            episodeLevels[2].shifts[1] = { { "e2_story_a.lua", story = true }, { "e2s1.lua" },
                                           { "e2_story_b.lua", story = true }, { "e2s1_b.lua" } })"));
    }
    GameTest::ProfileWorld world;
};

TEST_F(PlayerProgress, ANewProfileStandsAtTheFirstShiftWithHintsOn) {
    MazPlayer player;
    EXPECT_EQ(player.GetUnlockedEpisode(), 1);
    EXPECT_EQ(player.GetUnlockedShift(), 1);
    EXPECT_EQ(player.GetEpisode(), 1);
    EXPECT_EQ(player.GetShift(), 1);
    EXPECT_EQ(player.GetLevel(), 1);
    EXPECT_TRUE(player.GetShowHints());
    EXPECT_TRUE(player.IsShiftUnlocked(1, 1));
    EXPECT_FALSE(player.IsShiftCompleted(1, 1));
    EXPECT_FALSE(player.IsShiftUnlocked(1, 2));
    // A profile counts as changed from the start, before any setter has run.
    EXPECT_TRUE(player.GetPlayerChanged());
    EXPECT_FALSE(player.GetLevelEnded());
    EXPECT_EQ(player.GetRoom(), "ward");
}

TEST_F(PlayerProgress, SkippingTheStoryWalksToPlayableParts) {
    MazPlayer player;
    player.SetSkipAllStory(true);
    // Level 1 is a story part, so the request is moved forward to level 2. Further down, level 3
    // is moved to 4 in the same way. The story flag has to be set before the position for this to
    // show.
    player.SetCurrentLevel(2, 1, 1);
    EXPECT_EQ(player.GetLevel(), 2);
    EXPECT_EQ(player.GetLevelFile(), "script/levels/e2s1.lua");
    EXPECT_EQ(player.GetAnimationsFile(), "script/animations/e2s1_animations.lua");
    player.SetCurrentLevel(2, 1, 3);
    EXPECT_EQ(player.GetLevel(), 4);
    // From level 2 the next part is a story, but level 4 behind it is playable, so there is still
    // something to go on to. Nothing follows level 4, and shift 9 does not exist, which gives
    // false as well.
    EXPECT_TRUE(player.HasNextSublevel(2, 1, 2));
    EXPECT_FALSE(player.HasNextSublevel(2, 1, 4));
    EXPECT_FALSE(player.HasNextSublevel(2, 9, 1));
    player.SetSkipAllStory(false);
    EXPECT_TRUE(player.HasNextSublevel(2, 1, 3));
}

TEST_F(PlayerProgress, AdvancingGoesThroughPartsThenShiftsThenEpisodesAndStopsAtTheLast) {
    MazPlayer player;
    player.SetCurrentLevel(1, 1, 1);
    // The position expected after one more advance. The player is carried over from row to row, so
    // the rows form one walk from 1/1/1 and cannot be reordered. The last two rows are equal
    // because the advance made at 2/2/1 has nowhere to go and leaves the player there.
    struct Step {
        int episode, shift, level;
    };
    // Advancing follows the episode list and ignores whether a shift is a
    // challenge (that is the unlock's rule).
    const Step steps[] = {{1, 1, 2}, {1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {2, 1, 1},
                          {2, 1, 2}, {2, 1, 3}, {2, 1, 4}, {2, 2, 1}, {2, 2, 1}};
    for (const Step& step : steps) {
        player.AdvanceToNextLevel();
        EXPECT_EQ(player.GetEpisode(), step.episode);
        EXPECT_EQ(player.GetShift(), step.shift);
        EXPECT_EQ(player.GetLevel(), step.level);
    }
    // The walk ended at 2/2, yet the unlock is still 1/1: advancing moves the current position
    // only, and unlocking needs its own call.
    EXPECT_EQ(player.GetUnlockedEpisode(), 1);
    EXPECT_EQ(player.GetUnlockedShift(), 1);
}

TEST_F(PlayerProgress, UpgradeStatusesOnlyRiseExceptThroughTheirSetter) {
    MazPlayer player;
    // The lookup of an unknown name answers 0 but also leaves an entry behind, which the saved
    // table is checked for at the end of the test.
    EXPECT_EQ(player.GetUpgradeStatus(KX::utf8string("trophy1")), 0);
    player.AddUpgrade(KX::utf8string("kettle"));
    EXPECT_TRUE(player.HasUpgrade(KX::utf8string("kettle")));
    EXPECT_EQ(player.GetUpgradeSelection(KX::utf8string("kettle")), "upgrade");
    EXPECT_TRUE(player.GetUpgradeState(KX::utf8string("kettle")).ae);
    // Adding an upgrade gives it status 2 and seeing it gives 3. The second add and the new
    // selection below must therefore leave the 3 alone; writing their own lower status would make
    // a seen upgrade look new again.
    player.MarkUpgradeSeen(KX::utf8string("kettle"));
    EXPECT_EQ(player.GetUpgradeStatus(KX::utf8string("kettle")), 3);
    player.AddUpgrade(KX::utf8string("kettle"));
    player.SetUpgradeSelection(KX::utf8string("kettle"), KX::utf8string("upgrade"), false);
    EXPECT_EQ(player.GetUpgradeStatus(KX::utf8string("kettle")), 3);
    // The setter writes the value as given, even a lower one, and with status 0 the upgrade no
    // longer counts as owned.
    player.SetUpgradeStatus(KX::utf8string("kettle"), 0);
    EXPECT_FALSE(player.HasUpgrade(KX::utf8string("kettle")));

    // A name only looked up is kept and saved.
    KX::LuaVar saved = world.State()->NewTable();
    player.Save(saved);
    EXPECT_TRUE(saved.Get("upgrades").Get("trophy1").IsTable());
}

TEST_F(PlayerProgress, ProgressCountsAddUpPerEpisodeAndStopAtTheirLimit) {
    MazPlayer player;
    const KX::utf8string tea("tea");
    player.AddProgressCount(1, tea, 2);
    player.AddProgressCount(1, tea, 3);
    EXPECT_EQ(player.GetProgressCount(1, tea), 5);
    EXPECT_EQ(player.GetProgressCount(2, tea), 0);
    // The count stands at 5, so a plain int addition of INT_MAX would overflow, which is undefined
    // behaviour in C++. The sum has to stop at INT_MAX instead.
    player.AddProgressCount(1, tea, INT_MAX);
    EXPECT_EQ(player.GetProgressCount(1, tea), INT_MAX);
    // No episode below the first: nothing is counted.
    player.AddProgressCount(0, tea, 1);
    EXPECT_EQ(player.GetProgressCount(0, tea), 0);
}

TEST_F(PlayerProgress, MinigameTutorialsShowOncePerIdAndTheResetRefillsTheAbilityTables) {
    MazPlayer player;
    // An empty id is never a new tutorial. For a real id, marking returns true the first time and
    // false afterwards, so its result tells whether this call was the one that recorded it.
    EXPECT_FALSE(player.IsNewMinigameTutorial(KX::utf8string()));
    EXPECT_TRUE(player.IsNewMinigameTutorial(KX::utf8string("stitches")));
    EXPECT_TRUE(player.MarkMinigameTutorialShown(KX::utf8string("stitches")));
    EXPECT_FALSE(player.IsNewMinigameTutorial(KX::utf8string("stitches")));
    EXPECT_FALSE(player.MarkMinigameTutorialShown(KX::utf8string("stitches")));

    // Each of these four values is moved away from its default first; otherwise the checks after
    // the reset would pass even if the reset did nothing.
    player.SetNeverShowHint(KX::utf8string("mouse"));
    player.SetShowHints(false);
    player.SetLosingStreak(4);
    player.AddCheckoutGoldHeart();
    player.ResetProgress();
    EXPECT_TRUE(player.GetShowHints());
    EXPECT_FALSE(player.IsNeverShowHint(KX::utf8string("mouse")));
    EXPECT_EQ(player.GetLosingStreak(), 0);
    EXPECT_EQ(player.GetCheckoutGoldHeart(), 0);
    // After a reset each ability table is a list of five, and its last entry is the string "0",
    // not the number 0. The ASSERT on the type comes before the length and the entry are read, so
    // a missing table ends the test there.
    for (int which = 0; which < Player::kAbilityTableCount; ++which) {
        const KX::LuaVar abilities = player.GetAbilities(which);
        ASSERT_TRUE(abilities.IsTable()) << which;
        ASSERT_EQ(abilities.GetLength(), 5) << which;
        EXPECT_TRUE(abilities.Get(5).EqualsString("0")) << which;
    }
    EXPECT_TRUE(player.GetUnlockedUpgrades().IsTable());
    // Tutorials stay through a reset.
    EXPECT_FALSE(player.IsNewMinigameTutorial(KX::utf8string("stitches")));
}

TEST_F(PlayerProgress, ScriptsReadWhereThePlayerStandsButCannotMoveIt) {
    auto player = std::make_shared<MazPlayer>();
    // The game profile's reset makes the first level current: it comes first.
    player->ResetProgress();
    player->SetCurrentLevel(2, 1, 2);
    player->SetNeverShowHint(KX::utf8string("bed"));
    player->AddUpgrade(KX::utf8string("kettle"));
    // The script gets the profile's own table under a global name, so its method calls act on this
    // very player and their effects can be checked from C++ afterwards.
    world.State()->GetGlobals()["profile"] = player->GetTable();
    // The readings are collected before anything is written, so they show the state set up above.
    // The two assignments run inside pcall because a refused write may raise an error, which would
    // otherwise end the script before it returns its list; whether they had an effect is checked
    // on the player itself.
    const KX::LuaVar seen = world.State()->DoString(KX::utf8string(R"(
        local p = profile
        local seen = { p.unlockedEpisode, p.unlockedShift, p.episode, p.shift, p.level, p.room,
                       tostring(p.skipAllStory), type(p.unlockedObjects), type(p.unlockedUpgrades),
                       tostring(p:hasUpgrade("kettle")), p:getUpgradeSelection("kettle") }
        p:removeNeverShowHint("bed")
        p:setNeverShowHint("chair")
        pcall(function() p.episode = 1 end)
        pcall(function() p.unlockedShift = 3 end)
        return seen)"));
    ASSERT_TRUE(seen.IsTable());
    // The first two entries are the unlock, still 1/1 after the reset, and the next three are the
    // position 2/1/2 set afterwards. All entries are compared as text, and the index is shifted by
    // one because Lua lists start at 1.
    const char* const expected[] = {"1", "1", "2", "1", "2", "lab", "false", "table", "table", "true", "upgrade"};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(seen.Get(i + 1).AsString(), expected[i]) << i + 1;
    EXPECT_FALSE(player->IsNeverShowHint(KX::utf8string("bed")));
    EXPECT_TRUE(player->IsNeverShowHint(KX::utf8string("chair")));
    EXPECT_EQ(player->GetEpisode(), 2);
    EXPECT_EQ(player->GetUnlockedShift(), 1);
}

// Episode 1: a plain shift, two challenge shifts in a row, a shift that ends
// with a story part, and a challenge shift of two parts that closes the
// episode; episode 2 opens with a challenge shift.
constexpr const char* kChallengeRuns = R"(
episodeLevels = {
    { shifts = { { { "a1.lua" } }, { { "a_challenge_2.lua" } }, { { "a_challenge_3.lua" } },
                 { { "a4.lua" }, { "a4_story.lua", story = true } },
                 { { "a_challenge_5.lua" }, { "a5_after.lua" } } } },
    { shifts = { { { "b_challenge_1.lua" } }, { { "b2.lua" } } } },
}
)";

// Swaps the default episode list for kChallengeRuns before each test. That list has no challenge
// field: its challenge shifts differ from the plain ones by their file names alone, so renaming a
// level there can change what the cases below expect.
class PlayerChallengeRuns : public ::testing::Test {
protected:
    void SetUp() override { world.ReadEpisodes(kChallengeRuns); }
    GameTest::ProfileWorld world;
};

TEST_F(PlayerChallengeRuns, UnlockingWalksPastEveryChallengeShiftInARowAndIntoTheNextEpisode) {
    struct Case {
        int episode, shift;
        int unlockedEpisode, unlockedShift;
    };
    const Case cases[] = {
        {1, 2, 1, 4},  // both challenge shifts are passed
        {1, 4, 1, 4},
        {1, 5, 2, 2},  // the episode's last shift and the next one's first are challenges
        {3, 1, 2, 2},  // past the last episode: its last shift
    };
    // Each case gets a new player standing at 1/1, so the unlock always has something to raise and
    // a result cannot be left over from the row before.
    for (const Case& c : cases) {
        MazPlayer player;
        EXPECT_TRUE(player.UnlockLevel(c.episode, c.shift)) << c.episode << "/" << c.shift;
        EXPECT_EQ(player.GetUnlockedEpisode(), c.unlockedEpisode) << c.episode << "/" << c.shift;
        EXPECT_EQ(player.GetUnlockedShift(), c.unlockedShift) << c.episode << "/" << c.shift;
    }
    MazPlayer player;
    // The shift after 1/4 is 1/5, a challenge that closes the episode, and 2/1 is a challenge too.
    // Both are passed and the unlock lands on 2/2, the same place as asking for 1/5 directly.
    EXPECT_TRUE(player.UnlockAfterShift(1, 4));
    EXPECT_EQ(player.GetUnlockedEpisode(), 2);
    EXPECT_EQ(player.GetUnlockedShift(), 2);
}

TEST_F(PlayerChallengeRuns, AdvancingSkipsATrailingStoryPartAndOpensTheNextEpisodeAtItsFirstPart) {
    struct Step {
        bool skipStory;
        int episode, shift, level;  // where the advance starts
        int nextEpisode, nextShift, nextLevel;
    };
    // The first two rows start at the same part and differ only in the story flag: 1/4/2 is a
    // story part, so it is either entered or passed over to 1/5/1. The last two show that
    // advancing does stop at 2/1, a challenge shift, where unlocking would move on to 2/2.
    const Step steps[] = {
        {false, 1, 4, 1, 1, 4, 2},
        {true, 1, 4, 1, 1, 5, 1},  // only a story part is left in the shift
        {false, 1, 5, 2, 2, 1, 1},
        {true, 1, 5, 2, 2, 1, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.episode << "/" << step.shift << "/" << step.level
                                        << (step.skipStory ? " skipping the story" : ""));
        MazPlayer player;
        player.SetSkipAllStory(step.skipStory);
        player.SetCurrentLevel(step.episode, step.shift, step.level);
        player.AdvanceToNextLevel();
        EXPECT_EQ(player.GetEpisode(), step.nextEpisode);
        EXPECT_EQ(player.GetShift(), step.nextShift);
        EXPECT_EQ(player.GetLevel(), step.nextLevel);
    }
    // A shift past the last episode's shifts is its last.
    MazPlayer player;
    player.SetCurrentLevel(2, 9, 1);
    EXPECT_EQ(player.GetShift(), 2);
    EXPECT_EQ(player.GetLevelFile(), "script/levels/b2.lua");
}

TEST(PlayerMetagame, TheMetagameOpensOnceTheShiftItsSceneNamesIsCompleted) {
    struct Case {
        const char* scene;  // "script/scenes/MetagameScene.lua", or none
        int unlockedEpisode, unlockedShift;
        bool opens;
    };
    const char* const kAfterFourth = "scenes = { metagame = { showAfterEpisode = 1, showAfterShift = 4.9 } }";
    // A shift is completed once the unlock has moved beyond it. With the default of shift 2 in
    // episode 1, an unlock of 1/2 is too early and 1/3 is enough; with the fourth shift named, 1/4
    // is too early and 2/1 is enough. The last row gives a string where a number belongs, so the
    // default shift applies again and 1/3 opens the metagame.
    const Case cases[] = {
        {nullptr, 1, 2, false},  // by default after the second shift of episode 1
        {nullptr, 1, 3, true},      {kAfterFourth, 1, 4, false},
        {kAfterFourth, 2, 1, true}, {"scenes = { metagame = { showAfterShift = 'late' } }", 1, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.scene ? c.scene : "no scene script") << " at " << c.unlockedEpisode << "/"
                                        << c.unlockedShift);
        // The folder is made and the scene script written before the world and the player exist,
        // so the script is in place whenever the profile code comes to read it. Without a scene no
        // file is written, which is the case for the built-in default.
        GameTest::GameContentFolder content;
        if (c.scene) content.Write("script/scenes/MetagameScene.lua", c.scene);
        GameTest::ProfileWorld world;
        MazPlayer player;
        player.UnlockLevel(c.unlockedEpisode, c.unlockedShift);
        EXPECT_EQ(player.ShouldShowMetagameAfterLevel(), c.opens);
    }
}

// The demo's own episode list, as the game reads it.
class PlayerOnTheDemo : public ::testing::Test {
protected:
    // Reads the list from the content tree instead of a copy in the tests, so an edit to the
    // demo's Episodes.lua that moves or renames shifts has to be matched by the expectations
    // below.
    void SetUp() override {
        world.ReadEpisodes(GameTest::ReadWholeFile(GameTest::ProfileWorld::Source("content/script/Episodes.lua")));
    }
    GameTest::ProfileWorld world;
};

TEST_F(PlayerOnTheDemo, TheFirstDayUnlocksTheSecondAndLeavesTheChallengeBetweenThemPlayable) {
    MazPlayer player;
    player.ResetProgress();
    // The first shift opens with its story part, then the day.
    EXPECT_EQ(player.GetLevelFile(), "script/levels/ward_arrival_story.lua");
    player.AdvanceToNextLevel();
    EXPECT_EQ(player.GetLevelFile(), "script/levels/ward_day1.lua");
    // Shift 2 is a challenge, so finishing shift 1 unlocks shift 3. Shift 2 can still be played,
    // because a shift lying before the unlocked one counts as unlocked.
    EXPECT_TRUE(player.UnlockAfterShift(1, 1));
    EXPECT_EQ(player.GetUnlockedEpisode(), 1);
    EXPECT_EQ(player.GetUnlockedShift(), 3);
    player.SetCurrentLevel(1, player.GetUnlockedShift(), 1);
    EXPECT_EQ(player.GetLevelFile(), "script/levels/ward_day2.lua");
    EXPECT_TRUE(player.IsShiftUnlocked(1, 2));
    player.SetCurrentLevel(1, 2, 1);
    EXPECT_EQ(player.GetLevelFile(), "script/levels/ward_challenge_1.lua");
    EXPECT_EQ(player.GetAnimationsFile(), "script/animations/ward_challenge_1_animations.lua");

    // The last day before the daily one opens the next episode; the daily one
    // opens nothing.
    EXPECT_FALSE(player.UnlockAfterShift(1, 6));
    EXPECT_TRUE(player.UnlockAfterShift(1, 5));
    EXPECT_EQ(player.GetUnlockedEpisode(), 2);
    EXPECT_EQ(player.GetUnlockedShift(), 1);
}

TEST_F(PlayerOnTheDemo, EachEpisodeEndsWithItsDailyShiftAndTheSecondHoldsEveryKindOfShift) {
    EpisodesConfig* config = world.Config();
    ASSERT_EQ(config->GetEpisodeCount(), 2);
    // What the configuration should answer for one shift. The flags are not exclusive: a challenge
    // is expected to be an event as well, while an event need not be a challenge.
    struct Kind {
        bool challenge, daily, event;
    };
    // Each episode's daily shift is a daily challenge with a rule of its own,
    // which makes it an event too.
    const Kind regular{false, false, false}, challenge{true, false, true}, event{false, false, true},
        dailyWithRule{true, true, true};
    const std::vector<Kind> kinds[] = {{regular, challenge, regular, regular, regular, dailyWithRule},
                                       {regular, regular, regular, challenge, event, dailyWithRule}};
    for (int episode = 1; episode <= 2; ++episode) {
        const std::vector<Kind>& expected = kinds[episode - 1];
        // The counts must agree before the inner loop starts, because it runs over the expected
        // shifts and would otherwise ask the configuration about shifts it does not have.
        ASSERT_EQ(config->GetShiftCount(episode), static_cast<int>(expected.size()));
        for (int shift = 1; shift <= static_cast<int>(expected.size()); ++shift) {
            SCOPED_TRACE(testing::Message() << episode << "/" << shift);
            EXPECT_EQ(config->IsChallengeShift(episode, shift), expected[shift - 1].challenge);
            EXPECT_EQ(config->IsDailyShift(episode, shift), expected[shift - 1].daily);
            EXPECT_EQ(config->IsEventShift(episode, shift), expected[shift - 1].event);
        }
        EXPECT_EQ(Player::GetEpisodeRoom(episode), "ward");
    }
}

// ---------------------------------------------------------------------------
// Merging two saved copies of one player

class PlayerMerge : public ::testing::Test {
protected:
    GameTest::ProfileWorld world;
};

TEST_F(PlayerMerge, TheLaterUnlockWinsAndOwnedStatusesAreTakenAtTwo) {
    struct Position {
        int episode, shift;
    };
    // One merge of there into here. The episode decides first and the shift only within the same
    // episode, so 3/1 beats 2/5 although its shift is lower. Unequal pairs appear in both
    // directions, so a merge that simply kept one side would fail.
    struct Case {
        Position here, there, merged;
    };
    // Stored positions, as a profile loads them, may lie past the episodes
    // the configuration has now.
    const Case cases[] = {
        {{3, 1}, {2, 5}, {3, 1}}, {{2, 5}, {3, 1}, {3, 1}}, {{3, 2}, {3, 4}, {3, 4}},
        {{3, 4}, {3, 2}, {3, 4}}, {{1, 4}, {1, 4}, {1, 4}},
    };
    // Builds a stored record and leaves the loading to Setup. UnlockLevel could not produce these
    // positions: it brings an episode beyond the list back to the last shift of the last one, so
    // episode 3 would be lost before the merge.
    const auto stored = [this](Position at) {
        return world.State()->DoString(KX::utf8string("return { _unlockedEpisode = " + std::to_string(at.episode) +
                                                      ", _unlockedShift = " + std::to_string(at.shift) + " }"));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.there.episode << "/" << c.there.shift << " into " << c.here.episode << "/"
                                        << c.here.shift);
        MazPlayer here;
        here.Setup(stored(c.here));
        MazPlayer there;
        there.Setup(stored(c.there));
        here.Merge(there);
        EXPECT_EQ(here.GetUnlockedEpisode(), c.merged.episode);
        EXPECT_EQ(here.GetUnlockedShift(), c.merged.shift);
    }

    MazPlayer here;
    MazPlayer there;
    there.AddUpgrade(KX::utf8string("kettle"));
    there.MarkUpgradeSeen(KX::utf8string("kettle"));  // 3 there
    there.SetUpgradeSelection(KX::utf8string("choices_ward_drinks"), KX::utf8string("tea"), true);
    here.SetUpgradeSelection(KX::utf8string("choices_ward_pills"), KX::utf8string("red"), false);
    there.SetUpgradeSelection(KX::utf8string("choices_ward_pills"), KX::utf8string("blue"), true);
    here.SetUpgradeSelection(KX::utf8string("lamp"), KX::utf8string("gold"), false);
    there.GetUpgradeState(KX::utf8string("lamp"));  // no selection there: ours stays
    // Different amounts on the two sides tell the possible rules apart: 5 and 3 must give 5, so
    // the counts are not added up and the other copy does not simply win. Coffee is counted only
    // in the other copy and must still arrive.
    here.AddProgressCount(1, KX::utf8string("tea"), 5);
    there.AddProgressCount(1, KX::utf8string("tea"), 3);
    there.AddProgressCount(2, KX::utf8string("coffee"), 2);
    here.SetShiftRecordIfHigher(1, KX::utf8string("tea"), 2, 1);
    there.SetShiftRecordIfHigher(1, KX::utf8string("tea"), 2, 7);
    here.SetNeverShowHint(KX::utf8string("bed"));
    there.SetNeverShowHint(KX::utf8string("chair"));
    there.AddSeenAnimation(KX::utf8string("intro"));
    // The other copy has the smaller distance on purpose. A merge that kept the larger value would
    // leave 9, while taking over the other copy's counter gives 3.
    there.AddWalkedMetres(3.0f);
    here.AddWalkedMetres(9.0f);
    here.SetWinningStreak(4);
    there.SetWinningStreak(1);

    here.Merge(there);
    // Status 3 in the other copy arrives as 2: the upgrade is now owned here too, but that it was
    // seen there is not carried over.
    EXPECT_EQ(here.GetUpgradeStatus(KX::utf8string("kettle")), 2);
    EXPECT_EQ(here.GetUpgradeSelection(KX::utf8string("kettle")), "upgrade");
    // Product choices are each copy's own.
    EXPECT_EQ(here.GetUpgradeSelection(KX::utf8string("choices_ward_drinks")), "");
    EXPECT_EQ(here.GetUpgradeSelection(KX::utf8string("choices_ward_pills")), "red");
    EXPECT_EQ(here.GetUpgradeSelection(KX::utf8string("lamp")), "gold");
    EXPECT_EQ(here.GetProgressCount(1, KX::utf8string("tea")), 5);
    EXPECT_EQ(here.GetProgressCount(2, KX::utf8string("coffee")), 2);
    EXPECT_EQ(here.GetShiftRecord(1, KX::utf8string("tea"), 2), 7);
    EXPECT_TRUE(here.IsNeverShowHint(KX::utf8string("bed")));
    EXPECT_TRUE(here.IsNeverShowHint(KX::utf8string("chair")));
    EXPECT_TRUE(here.HasSeenAnimation(KX::utf8string("intro")));
    // The other copy's counters replace ours; the streaks stay ours.
    EXPECT_FLOAT_EQ(here.GetWalkedMetres(), 3.0f);
    EXPECT_EQ(here.GetWinningStreak(), 4);
}

// ---------------------------------------------------------------------------
// The profiles file

// A profiles file written as the scripts would write it, unscrambled, with
// the given player tables.
void WriteProfilesFile(const GameTest::GameContentFolder& content, const std::string& players) {
    // No game has run in this content folder yet, so the save folder may not exist. The players
    // text is placed into the Lua table as it stands and must be valid table entries; a comma
    // after the last one is allowed in Lua.
    std::filesystem::create_directories(content.SaveFolder());
    GameTest::WriteWholeFile(content.ProfilesPath(), "playerManager = { players = { " + players + " } }\n");
}

TEST(PlayerSaved, EveryFieldComesBackFromTheProfilesFile) {
    GameTest::GameContentFolder content;
    {
        // The first game lives in a block of its own and is gone before the second one starts, so
        // the checks below can only see what went through the file. The player pointer belongs to
        // that game and must not be used after the block.
        GameTest::StartedGame game;
        ASSERT_TRUE(game.started);
        MazPlayer* velmira = game.app->GetCurrentMazPlayer();
        ASSERT_NE(velmira, nullptr);
        velmira->UnlockLevel(2, 1);
        // The position differs from the unlock in both episode and shift, so a load that mixed up
        // the two pairs would be noticed.
        velmira->SetCurrentLevel(1, 4, 1);
        velmira->SetSkipAllStory(true);
        velmira->SetShowHints(false);
        velmira->SetNeverShowHint(KX::utf8string("bed"));
        velmira->AddSeenAnimation(KX::utf8string("intro"));
        // Trophies are upgrade entries "trophy" n: one achieved, one achieved and seen.
        velmira->AddUpgrade(KX::utf8string("trophy3"));
        velmira->AddUpgrade(KX::utf8string("trophy1"));
        velmira->MarkUpgradeSeen(KX::utf8string("trophy1"));
        velmira->SetUpgradeSelection(KX::utf8string("choices_ward_drinks"), KX::utf8string("tea"), false);
        velmira->AddProgressCount(1, KX::utf8string("tea"), 2);
        velmira->SetShiftRecordIfHigher(2, KX::utf8string("tea"), 1, 6);
        velmira->MarkMinigameTutorialShown(KX::utf8string("stitches"));
        velmira->SetLosingStreak(2);
        velmira->SetWinningStreak(5);
        velmira->AddCheckoutGoldHeart();
        // The returned LuaVar refers to the profile's own table, so an entry written through it is
        // part of the profile and is saved with it; no setter is needed. The ability below is
        // changed in the same way.
        KX::LuaVar upgrades = velmira->GetUnlockedUpgrades();
        upgrades["room1"] = "lamp";
        KX::LuaVar abilities = velmira->GetAbilities(3);
        abilities[2] = "4";
        game.app->GetPlayerManager()->SavePlayers(true);
    }
    // The game saves once more as it goes; that save counts as much.
    GameTest::StartedGame again;
    ASSERT_TRUE(again.started);
    MazPlayer* velmira = again.app->GetCurrentMazPlayer();
    ASSERT_NE(velmira, nullptr);
    EXPECT_EQ(velmira->GetUnlockedEpisode(), 2);
    EXPECT_EQ(velmira->GetUnlockedShift(), 1);
    EXPECT_EQ(velmira->GetEpisode(), 1);
    EXPECT_EQ(velmira->GetShift(), 4);
    EXPECT_EQ(velmira->GetLevel(), 1);
    EXPECT_EQ(velmira->GetLevelFile(), "script/levels/e1s4.lua");
    EXPECT_TRUE(velmira->GetSkipAllStory());
    EXPECT_FALSE(velmira->GetShowHints());
    EXPECT_TRUE(velmira->IsNeverShowHint(KX::utf8string("bed")));
    EXPECT_TRUE(velmira->HasSeenAnimation(KX::utf8string("intro")));
    EXPECT_EQ(velmira->GetUpgradeStatus(KX::utf8string("trophy3")), 2);
    EXPECT_EQ(velmira->GetUpgradeStatus(KX::utf8string("trophy1")), 3);
    EXPECT_TRUE(velmira->GetUpgradeState(KX::utf8string("trophy1")).ae);
    EXPECT_EQ(velmira->GetUpgradeSelection(KX::utf8string("choices_ward_drinks")), "tea");
    EXPECT_EQ(velmira->GetProgressCount(1, KX::utf8string("tea")), 2);
    EXPECT_EQ(velmira->GetShiftRecord(2, KX::utf8string("tea"), 1), 6);
    EXPECT_FALSE(velmira->IsNewMinigameTutorial(KX::utf8string("stitches")));
    EXPECT_EQ(velmira->GetLosingStreak(), 2);
    EXPECT_EQ(velmira->GetWinningStreak(), 5);
    EXPECT_EQ(velmira->GetCheckoutGoldHeart(), 1);
    EXPECT_TRUE(velmira->GetUnlockedUpgrades().Get("room1").EqualsString("lamp"));
    const KX::LuaVar abilities = velmira->GetAbilities(3);
    // Only entry 2 was written before saving. The list must still come back with all five entries,
    // the untouched ones holding "0".
    EXPECT_EQ(abilities.GetLength(), 5);
    EXPECT_TRUE(abilities.Get(2).EqualsString("4"));
    EXPECT_TRUE(abilities.Get(1).EqualsString("0"));
}

TEST(PlayerSaved, AKeyOfTheWrongTypeLoadsAsItsDefault) {
    GameTest::GameContentFolder content;
    // One profile per stored key, each holding a value of another type
    // than its own.
    const char* const wrongTypes[] = {
        "_unlockedEpisode = 'two'",
        "_unlockedShift = {}",
        "ssue = true",
        "_episodeId = 'x'",
        "_shiftId = {}",
        "_skip = 1",
        "_showHints = 'no'",
        "_losingStreak = 'many'",
        "_winningStreak = false",
        "_checkoutgoldheart = 'x'",
        "_velmiraDistance = 'far'",
        "_minigameTutorials = 'stitches'",
        "_dolvenAbilities = 7",
        "_trophyMinigames = true",
        "_unlockedUpgrades = 'all'",
        "_unlockedObjects = 3",
        "neverShowHints = 'bed'",
        "seenAnimations = 4",
        "upgrades = 'kettle'",
        "pru = 'x'",
        "pcs = { 'x' }",
        "upgrades = { kettle = { s = 5, ae = 'yes', status = { upgrade = 'two' } } }",
        "pru = { { x = 'many' } }",
    };
    const int count = static_cast<int>(std::size(wrongTypes));
    std::string players;
    // The index goes into the name, so the loop below can find the profile belonging to each wrong
    // value and name that value when a check fails.
    for (int i = 0; i < count; ++i)
        players += "{ class = 'MazPlayer', _name = 'p" + std::to_string(i) + "', " + wrongTypes[i] + " },\n";
    WriteProfilesFile(content, players);

    GameTest::StartedGame game;
    ASSERT_TRUE(game.started);
    // Every profile is held against all the defaults, not just the one for its broken key. The
    // other keys are absent from its record, so they have to be at their defaults too, and one bad
    // value must not keep the profile, or those listed after it, from loading.
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(wrongTypes[i]);
        auto* player = dynamic_cast<MazPlayer*>(
            game.app->GetPlayerManager()->FindPlayerByName(KX::utf8string("p" + std::to_string(i))).get());
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->GetUnlockedEpisode(), 1);
        EXPECT_EQ(player->GetUnlockedShift(), 1);
        EXPECT_EQ(player->GetEpisode(), 1);
        EXPECT_EQ(player->GetShift(), 1);
        EXPECT_FALSE(player->GetSkipAllStory());
        EXPECT_TRUE(player->GetShowHints());
        EXPECT_EQ(player->GetLosingStreak(), 0);
        EXPECT_EQ(player->GetWinningStreak(), 0);
        EXPECT_EQ(player->GetCheckoutGoldHeart(), 0);
        EXPECT_FLOAT_EQ(player->GetWalkedMetres(), 0.0f);
        EXPECT_TRUE(player->IsNewMinigameTutorial(KX::utf8string("stitches")));
        // These four checks only ask that the stored value of the wrong type did not come through;
        // they leave open what the profile holds in its place.
        EXPECT_FALSE(player->GetAbilities(0).IsNumber());
        EXPECT_FALSE(player->GetTrophyMinigames().IsBoolean());
        EXPECT_FALSE(player->GetUnlockedObjects().IsNumber());
        EXPECT_FALSE(player->GetUnlockedUpgrades().IsString());
        EXPECT_FALSE(player->IsNeverShowHint(KX::utf8string("bed")));
        EXPECT_EQ(player->GetProgressCount(1, KX::utf8string("x")), 0);
        EXPECT_EQ(player->GetUpgradeSelection(KX::utf8string("kettle")), "");
        EXPECT_EQ(player->GetUpgradeStatus(KX::utf8string("kettle")), 0);
        EXPECT_FALSE(player->GetUpgradeState(KX::utf8string("kettle")).ae);
        EXPECT_EQ(player->GetUpgradeState(KX::utf8string("kettle")).status[KX::utf8string("upgrade")], 0);
    }
}

TEST(PlayerSaved, AShrunkConfigurationDropsTheExtraEpisodesAndAGrownOneStartsTheNewOnesEmpty) {
    GameTest::GameContentFolder content;
    const KX::utf8string tea("tea");
    {
        GameTest::StartedGame game;  // two episodes
        ASSERT_TRUE(game.started);
        MazPlayer* velmira = game.app->GetCurrentMazPlayer();
        ASSERT_NE(velmira, nullptr);
        // Nothing in this block asks for a save. The stages below expect these values, so the
        // game's own saving must have written them by the time the block ends.
        velmira->AddProgressCount(1, tea, 1);
        velmira->AddProgressCount(2, tea, 2);
        velmira->SetShiftRecordIfHigher(2, tea, 1, 5);
    }
    struct Stage {
        const char* change;  // to the episode list of two episodes
        int tea1, tea2, record2, tea3;
    };
    // Each change is appended to the original list of two episodes, not to the result of the stage
    // before, so the list goes from two episodes to three and then to one. The profiles file does
    // carry over: what one stage saves, the next one loads, so the order of the rows matters.
    const Stage stages[] = {
        {"episodeLevels[3] = { shifts = { { { 'e3s1.lua' } } } }", 1, 2, 5, 0},
        {"episodeLevels[2] = nil", 1, 0, 0, 0},
    };
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.change);
        GameTest::WriteWholeFile("script/Episodes.lua", std::string(GameTest::kEpisodesScript) + stage.change + "\n");
        GameTest::StartedGame game;
        ASSERT_TRUE(game.started);
        MazPlayer* velmira = game.app->GetCurrentMazPlayer();
        ASSERT_NE(velmira, nullptr);
        EXPECT_EQ(velmira->GetProgressCount(1, tea), stage.tea1);
        EXPECT_EQ(velmira->GetProgressCount(2, tea), stage.tea2);
        EXPECT_EQ(velmira->GetShiftRecord(2, tea, 1), stage.record2);
        EXPECT_EQ(velmira->GetProgressCount(3, tea), stage.tea3);
        // With three episodes this puts 3 into the saved data for episode 3, which the next stage
        // must not read back, since it expects 0. With one episode the call names an episode
        // beyond the list and must not add an entry to the file, as the counts at the end show.
        velmira->AddProgressCount(3, tea, 3);
    }
    // What the one-episode game saved holds that episode alone.
    KX::Test::ScriptTestState lua;
    KX::LuaVar root;
    ASSERT_EQ(KX::SaveDataFile::Read(lua.State(), KX::utf8string(content.ProfilesPath()),
                                     KX::utf8string("playerManager"), root),
              KX::SaveDataFile::Status::Loaded);
    const KX::LuaVar saved = root.Get("players").Get(1);
    EXPECT_EQ(saved.Get("pru").CountEntries(), 1);
    EXPECT_EQ(saved.Get("pcs").CountEntries(), 1);
}

TEST(PlayerSaved, ANameWithQuotesBracketsAndCodeRoundTripsAndRunsNothing) {
    GameTest::GameContentFolder content;
    // Holds what could end a Lua string early: a double quote, a closing long bracket and a line
    // break, together with a call and a comment opening. If the name were written unescaped,
    // loading the file could run the call, which would create a file named "ran".
    const KX::utf8string name("Vel\"mira]] os.execute('touch ran') --[[\nsecond line");
    {
        GameTest::StartedGame game;
        ASSERT_TRUE(game.started);
        auto player = std::make_shared<MazPlayer>(name);
        player->UnlockLevel(1, 2);
        // The same text is stored a second time as a hint, so it has to survive inside the hint
        // record as well as in the profile's name.
        player->SetNeverShowHint(name);
        game.app->GetPlayerManager()->AddPlayer(player, false);
        game.app->GetPlayerManager()->SavePlayers(true);
    }
    GameTest::StartedGame again;
    ASSERT_TRUE(again.started);
    const auto found = again.app->GetPlayerManager()->FindPlayerByName(name);
    ASSERT_NE(found, nullptr);
    auto* player = dynamic_cast<MazPlayer*>(found.get());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetUnlockedShift(), 2);
    EXPECT_TRUE(player->IsNeverShowHint(name));
    // touch creates its file in the working directory of the process, so that place is checked as
    // well as the save folder.
    EXPECT_FALSE(std::filesystem::exists("ran"));
    EXPECT_FALSE(std::filesystem::exists(content.SaveFolder() + "/ran"));
}

}  // namespace
