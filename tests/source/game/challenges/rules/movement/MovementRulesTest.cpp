// The movement and time rules in a played shift: walked metres counted up
// and down, the pixels-per-metre scale missing, the trail of a fast hero,
// the tiredness meter, standing still and the race against the clock.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/particles/ParticleEffect.h"
#include "source/cm/actors/WalkToTask.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/paths/Target.h"
#include "source/game/challenges/rules/movement/DontDoAnythingForSecondsChallenge.h"
#include "source/game/challenges/rules/movement/DontStandStill.h"
#include "source/game/challenges/rules/movement/DontTravelDistanceChallenge.h"
#include "source/game/challenges/rules/movement/EarlyStarScoreChallenge.h"
#include "source/game/challenges/rules/movement/HeroWalkSpeedChallenge.h"
#include "source/game/challenges/rules/movement/TiredHeroWalkingChallenge.h"
#include "source/game/challenges/rules/movement/TravelDistanceChallenge.h"
#include "tests/source/game/challenges/rules/RuleShiftSupport.h"
#include "tests/support/LogCapture.h"

namespace {

// Walking is simulated in two ways: distances reported straight to the level, for rules that count
// pixels, and a walk task in the hero's list, for rules that ask whether she is walking.
class MovementRulesTest : public RuleShift::Fixture {
protected:
    // A walk in the hero's list for as long as the test holds it.
    void WalkAway() {
        // The target lies so far away that the hero cannot arrive while a test runs.
        walk = std::make_shared<WalkToTask>(hero, Target(KX::Pointf(90000.0f, 25.0f)), KX::utf8string());
        hero->AddOwnTask(walk);
    }
    // Dropping the test's reference is what ends the walk; no cancel is needed.
    void StandStill() { walk.reset(); }
    // A puff is a game-layer child whose first child is a particle effect. Obsolete children are
    // skipped, since they can stay in the tree until they are purged.
    int Puffs() {
        int count = 0;
        for (KX::GameNode* child = level->GetGameLayer()->GetFirstChild(); child; child = child->GetNextSibling())
            count += !child->IsObsolete() && dynamic_cast<KX::ParticleEffect*>(child->GetFirstChild()) ? 1 : 0;
        return count;
    }

    std::shared_ptr<WalkToTask> walk;
};

TEST_F(MovementRulesTest, TheHerosWalksCountInWholeMetresAndOtherCharactersWalksDoNot) {
    world.Run("pixelsPerMeter = 40");
    Start("{ class = 'TravelDistanceChallenge', goal = 2 }");
    // At 40 pixels per metre 30 pixels are 0.75 m, shown as 0, and 60 are 1.5 m, shown as 1. The
    // remainder is kept, so the last walk, at 90 pixels or 2.25 m, reaches 2.
    for (int expected : {0, 1}) {
        level->OnHeroWalked(30.0f);
        EXPECT_EQ(rule->GetProgress(), expected);
    }
    level->OnCharacterWalked(500.0f, KX::utf8string("nurse"));
    EXPECT_EQ(rule->GetProgress(), 1);
    EXPECT_FALSE(manager->IsCompleted());
    level->OnHeroWalked(30.0f);
    EXPECT_EQ(rule->GetProgress(), 2);
    EXPECT_TRUE(manager->IsCompleted());
}

TEST_F(MovementRulesTest, WithoutAPositiveScaleTheDistanceRulesLogOnceAndKeepTheirCount) {
    struct Case {
        const char* scale;
        const char* rule;
        int progress;
    };
    // Nil, zero, a negative number and even the string '40' are refused. The untouched count is 0
    // for the rule that counts up and the goal of 5 for the one that counts down.
    const Case cases[] = {
        {"nil", "TravelDistanceChallenge", 0},
        {"0", "TravelDistanceChallenge", 0},
        {"-40", "DontTravelDistanceChallenge", 5},
        {"'40'", "DontTravelDistanceChallenge", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + " " + c.scale);
        world.Run(std::string("pixelsPerMeter = ") + c.scale);
        Start(std::string("{ class = '") + c.rule + "', goal = 5 }");
        // Started after the set-up, so only the message from walking is counted: one for three
        // walks.
        KX::TestSupport::LogCapture log;
        for (int i = 0; i < 3; ++i) level->OnHeroWalked(400.0f);
        EXPECT_EQ(log.Count("pixelsPerMeter"), 1) << log.Text();
        EXPECT_EQ(rule->GetProgress(), c.progress);
        EXPECT_FALSE(manager->IsFailed());
        // The walked pixels were kept: a scale given later counts them all.
        world.Run("pixelsPerMeter = 100");
        level->OnHeroWalked(100.0f);
        // Three walks of 400 and one of 100 make 1300 pixels, or 13 m at the new scale. Counting
        // down goes below zero: 5 - 13 is -8.
        EXPECT_EQ(rule->GetProgress(), c.progress == 0 ? 13 : 5 - 13);
    }
}

TEST_F(MovementRulesTest, TheMetresLeftCountDownForTheNamedWalkerOnlyAndFailWhenNoneAreLeft) {
    world.Run("pixelsPerMeter = 10");
    Start("{ class = 'DontTravelDistanceChallenge', goal = 5, actor = 'nurse' }");
    EXPECT_EQ(rule->GetProgress(), 5);
    // Once an actor is named, even the hero's 40 m leave the count alone.
    level->OnHeroWalked(400.0f);
    // 20 pixels at 10 to the metre are 2 m, so 3 of the 5 are left.
    level->OnCharacterWalked(20.0f, KX::utf8string("nurse"));
    EXPECT_EQ(rule->GetProgress(), 3);
    EXPECT_FALSE(manager->IsFailed());
    level->OnCharacterWalked(30.0f, KX::utf8string("nurse"));
    EXPECT_EQ(rule->GetProgress(), 0);
    EXPECT_TRUE(manager->IsFailed());
    EXPECT_TRUE(rule->IsCompleted());
}

TEST_F(MovementRulesTest, AFastHeroKeepsItsSpeedAndLeavesOnePuffPerWalkPastTheSpacing) {
    Start("{ class = 'HeroWalkSpeedChallenge', walkSpeed = 450 }");
    Play(250);
    EXPECT_EQ(hero->GetTable().Get("walkSpeed").ToNumber(), 450.0);
    // The speed is written again at updates, so a script that changes it loses its value at the
    // next one.
    hero->GetTable()["walkSpeed"] = 100;
    Play(250);
    EXPECT_EQ(hero->GetTable().Get("walkSpeed").ToNumber(), 450.0);

    auto* fast = Rule<HeroWalkSpeedChallenge>();
    ASSERT_NE(fast, nullptr);
    // The spacing is 140 pixels: 300 holds it twice with 20 left over, yet one walk leaves just
    // one puff.
    level->OnHeroWalked(300.0f);
    EXPECT_EQ(Puffs(), 1);
    EXPECT_FLOAT_EQ(fast->GetTrailDistance(), 20.0f);
    // 20 + 100 stays below 140, so no puff. The nurse's 50 make it 170, which gives a puff and
    // leaves 30: other characters' walks feed the same trail.
    level->OnHeroWalked(100.0f);
    EXPECT_EQ(Puffs(), 1);
    level->OnCharacterWalked(50.0f, KX::utf8string("nurse"));
    EXPECT_EQ(Puffs(), 2);
    EXPECT_FLOAT_EQ(fast->GetTrailDistance(), 30.0f);
    // Each puff goes 10 s later.
    Play(10250);
    EXPECT_EQ(Puffs(), 0);
    EXPECT_TRUE(rule->IsCompleted());
}

TEST_F(MovementRulesTest, TheWalkingHeroTiresWhenTheMeterIsFullAndRestsWhenStandingHasEmptiedIt) {
    Start("{ class = 'TiredHeroWalkingChallenge', goal = 3, inc = 0.5, dropTired = 0.25 }");
    auto* tired = Rule<TiredHeroWalkingChallenge>();
    ASSERT_NE(tired, nullptr);
    // The goal of 3 from the description is not used; the progress runs to 10000, a full meter.
    EXPECT_EQ(rule->GetGoal(), 10000);
    WalkAway();
    // The meter fills by 0.5 a second: 1.75 s give 0.875, reported as 8750, and 2 s fill it.
    Play(1750);
    EXPECT_FALSE(tired->IsTired());
    EXPECT_EQ(rule->GetProgress(), 8750);
    Play(250);
    EXPECT_TRUE(tired->IsTired());
    EXPECT_EQ(rule->GetProgress(), 10000);
    EXPECT_EQ(hero->GetTable().Get("walkSpeed").ToNumber(), 300.0);
    EXPECT_EQ(hero->GetAppearance(KX::utf8string("tired")), "tired");
    EXPECT_FALSE(manager->IsCompleted());
    Play(1000);
    // Walking on while tired does not push the meter past 1.
    EXPECT_FLOAT_EQ(tired->GetTiredness(), 1.0f);

    StandStill();
    // Standing takes off 0.25 a second, so after 3.75 s 0.0625 is left. The hero stays tired until
    // the meter is completely empty, at 4 s, not just below full.
    Play(3750);
    EXPECT_TRUE(tired->IsTired());
    Play(250);
    EXPECT_FALSE(tired->IsTired());
    EXPECT_EQ(rule->GetProgress(), 0);
    EXPECT_TRUE(hero->GetAppearance(KX::utf8string("tired")).IsEmpty());
    // The hero had no speed of its own: the walking code's default is back.
    EXPECT_TRUE(hero->GetTable().Get("walkSpeed").IsNil());
}

TEST_F(MovementRulesTest, StandingStillCountsTheSecondsDownAndAnyWalkTaskStartsThemAgain) {
    Start("{ class = 'DontStandStill', goal = 5 }");
    Play(250);
    // The seconds left are cut to whole ones: 4.75 reads 4, and 2.75 after two more seconds reads
    // 2.
    EXPECT_EQ(rule->GetProgress(), 4);
    Play(2000);
    EXPECT_EQ(rule->GetProgress(), 2);
    WalkAway();
    Play(250);
    // A walk puts back the full 5 seconds, not just the part lost since the last walk.
    EXPECT_EQ(rule->GetProgress(), 5);
    StandStill();
    Play(4000);
    EXPECT_EQ(rule->GetProgress(), 1);
    EXPECT_FALSE(manager->IsFailed());
    // 4.25 s leave 0.75, which is cut to 0, and a count of 0 fails the challenge.
    Play(250);
    EXPECT_TRUE(manager->IsFailed());
}

TEST_F(MovementRulesTest, StandingIdlePlaysTheSpecialAnimationPastItsSecondsAndCompletesAtTheGoal) {
    Start(
        "{ class = 'DontDoAnythingForSecondsChallenge', goal = 20, secondsBeforeSpecialAnimation = 10, "
        "specialAnimation = 'yawn' }");
    hero->SetBaseAnimation(KX::utf8string("heroine"));
    Play(9000);
    EXPECT_EQ(rule->GetProgress(), 9);
    // A reported walk of any length starts the count again, so the animation needs ten new
    // seconds.
    level->OnHeroWalked(10.0f);
    EXPECT_EQ(rule->GetProgress(), 0);
    // 9.75 s are too early for the 10 s limit and 10.25 s are past it.
    Play(9750);
    EXPECT_NE(hero->GetCurrentAnimation().animation, "yawn");
    Play(500);
    EXPECT_EQ(hero->GetCurrentAnimation().animation, "yawn");
    EXPECT_FALSE(manager->IsCompleted());
    // 10.25 + 9.75 makes the 20 seconds of the goal; playing the animation did not restart the
    // count.
    Play(9750);
    EXPECT_TRUE(manager->IsCompleted());
}

TEST_F(MovementRulesTest, TheSpecialAnimationNeverCutsAWalkAndComesBackWhenAnotherAnimationTakesOver) {
    Start(
        "{ class = 'DontDoAnythingForSecondsChallenge', goal = 20, secondsBeforeSpecialAnimation = 2, "
        "specialAnimation = 'yawn' }");
    hero->SetBaseAnimation(KX::utf8string("heroine"));
    // Changes only the hero's look: no walk is reported, so the rule's count is not reset by it.
    const auto play = [this](const char* name) {
        hero->PlayAnimationByName(KX::utf8string(name), -1, 2, -1, 0, false, 2, -1, -1, {});
    };
    // Past the 2 seconds set in the description, with the goal of 20 far off.
    Play(2250);
    EXPECT_EQ(hero->GetCurrentAnimation().animation, "yawn");
    // Another character's walk leaves the count alone.
    level->OnCharacterWalked(500.0f, KX::utf8string("nurse"));
    EXPECT_EQ(rule->GetProgress(), 2);
    // The hero's walking look without a reported walk: the count goes on, the walk stays.
    play("walk");
    Play(1000);
    EXPECT_EQ(rule->GetProgress(), 3);
    EXPECT_EQ(hero->GetCurrentAnimation().animation, "walk");
    // Any other animation gives way to the special one at the next tick.
    play("idle");
    Play(250);
    EXPECT_EQ(hero->GetCurrentAnimation().animation, "yawn");
}

// The special animation's seconds as the description gives them: absent, or not a number.
class SpecialAnimationDelayTest : public MovementRulesTest, public ::testing::WithParamInterface<const char*> {};

// Their default is the goal, which the count reaches as the challenge
// completes: the special animation never starts before that.
TEST_P(SpecialAnimationDelayTest, WaitsForTheGoalWhenItsSecondsAreMissingOrNoNumber) {
    // Either empty or a whole field with its comma, so it can be put into the description as it
    // is.
    const std::string seconds = GetParam();
    KX::TestSupport::LogCapture log;
    Start("{ class = 'DontDoAnythingForSecondsChallenge', goal = 3, " + seconds + " specialAnimation = 'yawn' }");
    hero->SetBaseAnimation(KX::utf8string("heroine"));
    // Only the value of the wrong type is logged; a missing one falls back silently.
    EXPECT_EQ(log.Contains("\"secondsBeforeSpecialAnimation\" is a string"), !seconds.empty()) << log.Text();
    // The look is checked after each quarter second up to the goal, so an animation that starts
    // early and stops again is caught too.
    for (int t = 0; t < 3000; t += 250) {
        Play(250);
        EXPECT_NE(hero->GetCurrentAnimation().animation, "yawn") << t;
    }
    EXPECT_TRUE(manager->IsCompleted());
}

INSTANTIATE_TEST_SUITE_P(Seconds, SpecialAnimationDelayTest,
                         ::testing::Values("", "secondsBeforeSpecialAnimation = 'soon',"));

TEST_F(MovementRulesTest, TheStarsMustComeBeforeTheGivenShareOfTheShift) {
    Start("{ class = 'EarlyStarScoreChallenge', goal = 2, levelTimeFraction = 0.4 }", "", "closeDelay = 10000");
    // The limit is 0.4 of 10000 ms, so 3000 is in time. Star 1 is below the goal of 2 and
    // completes nothing.
    Play(3000);
    EXPECT_FALSE(manager->OnStarReached(1));
    EXPECT_TRUE(manager->OnStarReached(2));
    EXPECT_TRUE(manager->IsCompleted());

    Start("{ class = 'EarlyStarScoreChallenge', goal = 2, levelTimeFraction = 0.4 }", "", "closeDelay = 10000");
    // At exactly 4000 ms the challenge is still open; it fails at the next update after that.
    Play(4000);
    EXPECT_FALSE(manager->IsFailed());
    Play(250);
    EXPECT_TRUE(manager->IsFailed());
}

TEST_F(MovementRulesTest, TheFirstStarMustComeInTheFirstHalfOfTheShift) {
    Start("{ class = 'GetFirstStarInFirstHalfOfTheDayChallenge' }", "", "closeDelay = 10000");
    // Out of reach at first, so the rule has to wait. Lowering it to 0 later makes the star count
    // as reached at the next update.
    level->star1Score = 100;
    Play(2000);
    EXPECT_FALSE(manager->IsCompleted());
    level->star1Score = 0;
    Play(250);
    EXPECT_TRUE(manager->IsCompleted());
    EXPECT_FALSE(rule->ShowsProgress());

    Start("{ class = 'GetFirstStarInFirstHalfOfTheDayChallenge' }", "", "closeDelay = 10000");
    // Set before any time passes, so the star cannot complete the challenge. Half of 10000 ms is
    // 5000: still open then, failed one update later.
    level->star1Score = 100;
    Play(5000);
    EXPECT_FALSE(manager->IsFailed());
    Play(250);
    EXPECT_TRUE(manager->IsFailed());
}

}  // namespace
