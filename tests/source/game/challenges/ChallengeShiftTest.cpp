// A shift played with a challenge, from the level's script to the profile:
// the rule made from the challenge table at the shift start, the level's
// "challenge" triggers counted, the bar's check mark, the token paid once at
// the end; and a table entry naming no class that can be made, with which
// the shift plays on without a challenge.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/framework/TaskTickUpdate.h"
#include "source/game/challenges/ChallengeBar.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/profile/MazPlayer.h"
#include "tests/source/dialogs/DayEndTestSupport.h"
#include "tests/source/game/challenges/ChallengeBarTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

// The heroId must match the name of the character in objects; change the two together.
const char* const kChallengeLevel = R"(
levelDesc = {
    class = 'MazLevel',
    values = { closeDelay = 100000 },
    objects = { { class = 'Character', name = 'hero', x = 25, y = 25 } },
    heroId = 'hero',
    hasEventBar = true,
}
)";

// Opens a real level over the day-end fixture, so the outcome can be followed into the player's
// profile. A test writes its challenge table first and then calls Start.
class ChallengeShiftTest : public DayEndTest::DayEndFixture {
protected:
    // The base comes first: the script below adds to texts and scenes.game, which it does not
    // create itself.
    void SetUp() override {
        DayEndTest::DayEndFixture::SetUp();
        // CH_COUNT is the key that the first test's description names. The bar is nested in the
        // HUD with its slider, text, icon, circle, gutter and ring parts.
        world.Run(R"(
            texts.CH_COUNT = 'Count %g'
            scenes.game.guiHud = { class = 'Sprite', name = 'gui_hud', children = {
                { class = 'ChallengeBar', name = 'challenge_bar', openX = -300, closedX = 0, radius = 40, arc = 5,
                  children = {
                    { class = 'Button', name = 'slider', width = 300, height = 64, children = {
                        { class = 'Label', name = 'text', font = 'main_font:fonts' },
                        { class = 'Sprite', name = 'icon' } } },
                    { class = 'Button', name = 'circle', width = 64, height = 64, children = {
                        { class = 'Sprite', name = 'gutter' }, { class = 'ThresholdSprite', name = 'bar' } } },
                  } },
            } }
        )");
        // Shift 2 of episode 1 is a regular shift.
        player->SetCurrentLevel(1, 2, 1);
    }
    // The level opened and its shift started.
    void Start() {
        ASSERT_NE(Open(kChallengeLevel), nullptr);
        // Ticks until the shift runs, for 100 frames at most, so that a level that never starts
        // fails the check below instead of hanging the test.
        for (int i = 0; i < 100 && level->GetShiftState() != ShiftState::Running; ++i)
            KX::TaskTickUpdate::TickTree(level, DayEndTest::kFrameMs);
        ASSERT_EQ(level->GetShiftState(), ShiftState::Running);
        ASSERT_NE(level->GetChallengeManager(), nullptr);
        // These tests earn no points, so the first star's threshold is put at 0, which a score of
        // 0 already meets.
        level->star1Score = 0;
    }
    // Goes through the level's script method rather than calling the rule, so the way from trigger
    // to count is tested too.
    void Trigger() { world.Run("level:handleTrigger('challenge', { group = 'g' })"); }
    int Tokens() { return player->GetCurrency(KX::utf8string("challenge_token")); }
};

TEST_F(ChallengeShiftTest, APlainRuleCountsTheTriggersShowsTheCheckMarkAndPaysOneTokenOnce) {
    // The outer list's first item is episode 1 and the key 2 is the shift chosen in SetUp. It has
    // to be written before Start, since the rule is made from it while the level starts.
    world.Run("challenges = { { [2] = { class = 'Challenge', goal = 2, description = 'CH_COUNT' } } }");
    Start();
    ChallengeManager* manager = level->GetChallengeManager();
    ASSERT_NE(manager->GetCurrentChallenge(), nullptr);
    ChallengeBar* bar = level->GetChallengeBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetTextLabel()->GetText(), "Count 2");
    EXPECT_TRUE(ChallengeBarTest::IsOpen(*bar));
    // Both tables must stand for the same C++ object, so that a level's script talks to the
    // manager the level uses.
    EXPECT_EQ(world.Run("return level.challengeManager").GetCppField(), manager->GetTable().GetCppField());

    Trigger();
    EXPECT_FALSE(manager->IsCompleted());
    Trigger();
    EXPECT_TRUE(manager->IsCompleted());
    // The goal of 2 was met by the second trigger. This third one must not celebrate again, hence
    // the single target_reached.
    Trigger();
    EXPECT_EQ(ChallengeBarTest::TimesPlayed(*bar, "target_reached"), 1);

    // The payment is measured against the tokens already held, so the profile need not start at
    // zero.
    const int before = Tokens();
    level->EndLevel();
    EXPECT_EQ(Tokens(), before + 1);
    const ShiftStatistics& record = player->GetShiftStatisticsFor(1, 2);
    EXPECT_TRUE(record.hcc);
    EXPECT_TRUE(record.hce);
    // Ending the level a second time must neither pay another token nor replay the bar's effect.
    level->EndLevel();
    EXPECT_TRUE(manager->CheckCompletedAtEnd());
    EXPECT_EQ(Tokens(), before + 1);
    EXPECT_EQ(ChallengeBarTest::TimesPlayed(*bar, "target_reached"), 1);
}

TEST_F(ChallengeShiftTest, AnEntryNamingAnUnknownClassLogsOneErrorAndTheShiftPlaysOnWithoutAChallenge) {
    world.Run("challenges = { { [2] = { class = 'NoSuchRule', goal = 2 } } }");
    {
        // The capture spans the opening of the level and the start of its shift, so a second
        // attempt to make the rule would raise the count to 2.
        KX::TestSupport::LogCapture log;
        Start();
        EXPECT_EQ(log.Count("ObjectFactory.cpp("), 1) << log.Text();
    }
    ChallengeManager* manager = level->GetChallengeManager();
    EXPECT_EQ(manager->GetCurrentChallenge(), nullptr);
    // The manager exists but has no rule, so the triggers have nothing to count and the shift must
    // keep running through the frames that follow.
    Trigger();
    Trigger();
    for (int i = 0; i < 20; ++i) KX::TaskTickUpdate::TickTree(level, DayEndTest::kFrameMs);
    EXPECT_EQ(level->GetShiftState(), ShiftState::Running);
    const int before = Tokens();
    level->EndLevel();
    // Without a challenge there is nothing to pay for, and the end of the level leaves the tokens
    // as they were.
    EXPECT_EQ(Tokens(), before);
    EXPECT_FALSE(player->GetShiftStatisticsFor(1, 2).hce);
}

}  // namespace
