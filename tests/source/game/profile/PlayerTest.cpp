#include "source/game/profile/Player.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/io/PlayerManager.h"
#include "engine/io/SaveDataFile.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableRef.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/MazPlayer.h"
#include "tests/source/game/app/GameTestSupport.h"

namespace {

// Episode 1 (see GameTestSupport.h): a shift of a story part and its play
// part, a plain shift, a challenge shift and another plain shift; episode 2:
// two plain shifts. Story parts are added to episode 2's first shift here so
// that skipping them can be seen: story, play, story, play.
class PlayerProgress : public ::testing::Test {
protected:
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
    EXPECT_TRUE(player.GetPlayerChanged());
    EXPECT_FALSE(player.GetLevelEnded());
    EXPECT_EQ(player.GetRoom(), "ward");
}

TEST_F(PlayerProgress, SkippingTheStoryWalksToPlayableParts) {
    MazPlayer player;
    player.SetSkipAllStory(true);
    player.SetCurrentLevel(2, 1, 1);
    EXPECT_EQ(player.GetLevel(), 2);
    EXPECT_EQ(player.GetLevelFile(), "script/levels/e2s1.lua");
    EXPECT_EQ(player.GetAnimationsFile(), "script/animations/e2s1_animations.lua");
    player.SetCurrentLevel(2, 1, 3);
    EXPECT_EQ(player.GetLevel(), 4);
    EXPECT_TRUE(player.HasNextSublevel(2, 1, 2));
    EXPECT_FALSE(player.HasNextSublevel(2, 1, 4));
    EXPECT_FALSE(player.HasNextSublevel(2, 9, 1));
    player.SetSkipAllStory(false);
    EXPECT_TRUE(player.HasNextSublevel(2, 1, 3));
}

TEST_F(PlayerProgress, AdvancingGoesThroughPartsThenShiftsThenEpisodesAndStopsAtTheLast) {
    MazPlayer player;
    player.SetCurrentLevel(1, 1, 1);
    struct Step {
        int episode, shift, level;
    };
    // Advancing follows the episode list and ignores whether a shift is a
    // challenge (that is the unlock's rule).
    const Step steps[] = {{1, 1, 2}, {1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {2, 1, 1}, {2, 1, 2},
                          {2, 1, 3}, {2, 1, 4}, {2, 2, 1}, {2, 2, 1}};
    for (const Step& step : steps) {
        player.AdvanceToNextLevel();
        EXPECT_EQ(player.GetEpisode(), step.episode);
        EXPECT_EQ(player.GetShift(), step.shift);
        EXPECT_EQ(player.GetLevel(), step.level);
    }
    EXPECT_EQ(player.GetUnlockedEpisode(), 1);
    EXPECT_EQ(player.GetUnlockedShift(), 1);
}

TEST_F(PlayerProgress, UpgradeStatusesOnlyRiseExceptThroughTheirSetter) {
    MazPlayer player;
    EXPECT_EQ(player.GetUpgradeStatus(KX::utf8string("trophy1")), 0);
    player.AddUpgrade(KX::utf8string("kettle"));
    EXPECT_TRUE(player.HasUpgrade(KX::utf8string("kettle")));
    EXPECT_EQ(player.GetUpgradeSelection(KX::utf8string("kettle")), "upgrade");
    EXPECT_TRUE(player.GetUpgradeState(KX::utf8string("kettle")).ae);
    player.MarkUpgradeSeen(KX::utf8string("kettle"));
    EXPECT_EQ(player.GetUpgradeStatus(KX::utf8string("kettle")), 3);
    player.AddUpgrade(KX::utf8string("kettle"));
    player.SetUpgradeSelection(KX::utf8string("kettle"), KX::utf8string("upgrade"), false);
    EXPECT_EQ(player.GetUpgradeStatus(KX::utf8string("kettle")), 3);
    player.SetUpgradeStatus(KX::utf8string("kettle"), 0);
    EXPECT_FALSE(player.HasUpgrade(KX::utf8string("kettle")));

    // A name only looked up is kept and saved.
    KX::LuaVar saved = world.State()->NewTable();
    player.Save(saved);
    EXPECT_TRUE(saved.Get("upgrades").Get("trophy1").IsTable());
}

TEST_F(PlayerProgress, MinigameTutorialsShowOncePerIdAndTheResetRefillsTheAbilityTables) {
    MazPlayer player;
    EXPECT_FALSE(player.IsNewMinigameTutorial(KX::utf8string()));
    EXPECT_TRUE(player.IsNewMinigameTutorial(KX::utf8string("stitches")));
    EXPECT_TRUE(player.MarkMinigameTutorialShown(KX::utf8string("stitches")));
    EXPECT_FALSE(player.IsNewMinigameTutorial(KX::utf8string("stitches")));
    EXPECT_FALSE(player.MarkMinigameTutorialShown(KX::utf8string("stitches")));

    player.SetNeverShowHint(KX::utf8string("mouse"));
    player.SetShowHints(false);
    player.SetLosingStreak(4);
    player.AddCheckoutGoldHeart();
    player.ResetProgress();
    EXPECT_TRUE(player.GetShowHints());
    EXPECT_FALSE(player.IsNeverShowHint(KX::utf8string("mouse")));
    EXPECT_EQ(player.GetLosingStreak(), 0);
    EXPECT_EQ(player.GetCheckoutGoldHeart(), 0);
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
    world.State()->GetGlobals()["profile"] = player->GetTable();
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
    const char* const expected[] = {"1", "1", "2", "1", "2", "lab", "false", "table", "table", "true", "upgrade"};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(seen.Get(i + 1).AsString(), expected[i]) << i + 1;
    EXPECT_FALSE(player->IsNeverShowHint(KX::utf8string("bed")));
    EXPECT_TRUE(player->IsNeverShowHint(KX::utf8string("chair")));
    EXPECT_EQ(player->GetEpisode(), 2);
    EXPECT_EQ(player->GetUnlockedShift(), 1);
}

// ---------------------------------------------------------------------------
// Merging two saved copies of one player

class PlayerMerge : public ::testing::Test {
protected:
    GameTest::ProfileWorld world;
};

TEST_F(PlayerMerge, TheLaterUnlockWinsAndOwnedStatusesAreTakenAtTwo) {
    struct Case {
        int hereEpisode, hereShift, thereEpisode, thereShift;
        int episode, shift;
    };
    const Case cases[] = {{2, 1, 1, 4, 2, 1}, {1, 2, 1, 4, 1, 4}, {1, 4, 2, 1, 2, 1}};
    for (const Case& c : cases) {
        MazPlayer here;
        MazPlayer there;
        here.UnlockLevel(c.hereEpisode, c.hereShift);
        there.UnlockLevel(c.thereEpisode, c.thereShift);
        here.Merge(there);
        EXPECT_EQ(here.GetUnlockedEpisode(), c.episode);
        EXPECT_EQ(here.GetUnlockedShift(), c.shift);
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
    here.AddProgressCount(1, KX::utf8string("tea"), 5);
    there.AddProgressCount(1, KX::utf8string("tea"), 3);
    there.AddProgressCount(2, KX::utf8string("coffee"), 2);
    here.SetShiftRecordIfHigher(1, KX::utf8string("tea"), 2, 1);
    there.SetShiftRecordIfHigher(1, KX::utf8string("tea"), 2, 7);
    here.SetNeverShowHint(KX::utf8string("bed"));
    there.SetNeverShowHint(KX::utf8string("chair"));
    there.AddSeenAnimation(KX::utf8string("intro"));
    there.AddWalkedMetres(3.0f);
    here.AddWalkedMetres(9.0f);
    here.SetWinningStreak(4);
    there.SetWinningStreak(1);

    here.Merge(there);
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

TEST(PlayerSaved, EveryFieldComesBackFromTheProfilesFile) {
    GameTest::GameContentFolder content;
    {
        GameTest::StartedGame game;
        ASSERT_TRUE(game.started);
        MazPlayer* velmira = game.app->GetCurrentMazPlayer();
        ASSERT_NE(velmira, nullptr);
        velmira->UnlockLevel(2, 1);
        velmira->SetCurrentLevel(1, 4, 1);
        velmira->SetSkipAllStory(true);
        velmira->SetShowHints(false);
        velmira->SetNeverShowHint(KX::utf8string("bed"));
        velmira->AddSeenAnimation(KX::utf8string("intro"));
        velmira->AddUpgrade(KX::utf8string("trophy3"));
        velmira->SetUpgradeSelection(KX::utf8string("choices_ward_drinks"), KX::utf8string("tea"), false);
        velmira->AddProgressCount(1, KX::utf8string("tea"), 2);
        velmira->SetShiftRecordIfHigher(2, KX::utf8string("tea"), 1, 6);
        velmira->MarkMinigameTutorialShown(KX::utf8string("stitches"));
        velmira->SetLosingStreak(2);
        velmira->SetWinningStreak(5);
        velmira->AddCheckoutGoldHeart();
        game.app->GetPlayerManager()->SavePlayers(true);
    }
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
    EXPECT_EQ(velmira->GetUpgradeSelection(KX::utf8string("choices_ward_drinks")), "tea");
    EXPECT_EQ(velmira->GetProgressCount(1, KX::utf8string("tea")), 2);
    EXPECT_EQ(velmira->GetShiftRecord(2, KX::utf8string("tea"), 1), 6);
    EXPECT_FALSE(velmira->IsNewMinigameTutorial(KX::utf8string("stitches")));
    EXPECT_EQ(velmira->GetLosingStreak(), 2);
    EXPECT_EQ(velmira->GetWinningStreak(), 5);
    EXPECT_EQ(velmira->GetCheckoutGoldHeart(), 1);
    EXPECT_EQ(velmira->GetAbilities(2).GetLength(), 5);
}

TEST(PlayerSaved, AKeyOfTheWrongTypeLoadsAsItsDefault) {
    GameTest::ProfileWorld world;
    // Each stored key given a value of another type than its own.
    const char* const wrongTypes[] = {
        "_unlockedEpisode = 'two'", "_unlockedShift = {}", "ssue = true", "_episodeId = 'x'",
        "_shiftId = {}", "_skip = 1", "_showHints = 'no'", "_losingStreak = 'many'",
        "_winningStreak = false", "_checkoutgoldheart = 'x'", "_velmiraDistance = 'far'",
        "_minigameTutorials = 'stitches'", "_dolvenAbilities = 7", "_trophyMinigames = true",
        "_unlockedUpgrades = 'all'", "_unlockedObjects = 3", "neverShowHints = 'bed'",
        "seenAnimations = 4", "upgrades = 'kettle'", "pru = 'x'", "pcs = { 'x' }",
    };
    for (const char* assignment : wrongTypes) {
        SCOPED_TRACE(assignment);
        const KX::LuaVar saved = world.State()->DoString(KX::utf8string(std::string("return { ") + assignment + " }"));
        MazPlayer player;
        player.Setup(saved);
        EXPECT_EQ(player.GetUnlockedEpisode(), 1);
        EXPECT_EQ(player.GetUnlockedShift(), 1);
        EXPECT_EQ(player.GetEpisode(), 1);
        EXPECT_EQ(player.GetShift(), 1);
        EXPECT_FALSE(player.GetSkipAllStory());
        EXPECT_TRUE(player.GetShowHints());
        EXPECT_EQ(player.GetLosingStreak(), 0);
        EXPECT_EQ(player.GetWinningStreak(), 0);
        EXPECT_EQ(player.GetCheckoutGoldHeart(), 0);
        EXPECT_FLOAT_EQ(player.GetWalkedMetres(), 0.0f);
        EXPECT_TRUE(player.IsNewMinigameTutorial(KX::utf8string("stitches")));
        EXPECT_FALSE(player.GetAbilities(0).IsNumber());
        EXPECT_FALSE(player.GetUnlockedObjects().IsNumber());
        EXPECT_EQ(player.GetProgressCount(1, KX::utf8string("x")), 0);
    }
}

TEST(PlayerSaved, ThePerEpisodeMapsFollowTheConfigurationTheyAreReadWith) {
    GameTest::ProfileWorld world;
    const KX::LuaVar saved = world.State()->DoString(KX::utf8string(
        "return { pru = { { tea = 1 }, { tea = 2 }, { tea = 3 } }, pcs = { { ['tea-a'] = 4 } } }"));
    MazPlayer player;  // two episodes
    player.Setup(saved);
    EXPECT_EQ(player.GetProgressCount(1, KX::utf8string("tea")), 1);
    EXPECT_EQ(player.GetProgressCount(2, KX::utf8string("tea")), 2);
    KX::LuaVar written = world.State()->NewTable();
    player.Save(written);
    // The third episode's map is gone; the second exists though the file had
    // no records for it.
    EXPECT_EQ(written.Get("pru").GetLength(), 2);
    EXPECT_TRUE(written.Get("pcs").Get(2).IsTable());
    EXPECT_EQ(written.Get("pcs").Get(1).Get("tea-a").ToNumber(), 4);
}

TEST(PlayerSaved, ANameWithQuotesBracketsAndCodeRoundTripsAndRunsNothing) {
    GameTest::GameContentFolder content;
    const KX::utf8string name("Vel\"mira]] os.execute('touch ran') --[[\nsecond line");
    {
        GameTest::StartedGame game;
        ASSERT_TRUE(game.started);
        auto player = std::make_shared<MazPlayer>(name);
        player->UnlockLevel(1, 2);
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
    EXPECT_FALSE(std::filesystem::exists("ran"));
    EXPECT_FALSE(std::filesystem::exists(content.SaveFolder() + "/ran"));
}

}  // namespace
