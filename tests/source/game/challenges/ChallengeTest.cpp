// The rule base: the description keys every rule shares, the one way a
// rule changes its count (alert fill, progress feedback, completion on the
// goal), time-driven counts, and the plain rule that counts the level's
// "challenge" triggers.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/modifiers/ModifierBlink.h"
#include "source/cm/objects/ThresholdSprite.h"
#include "source/game/challenges/Challenge.h"
#include "tests/source/game/challenges/ChallengeBarTestSupport.h"

namespace {

using ChallengeBarTest::LevelFixture;

class ChallengeTest : public LevelFixture {
protected:
    // Takes a whole table constructor as text and lets the factory choose the class from it.
    // Setting the rule also makes the manager its owner, which the first test checks.
    std::shared_ptr<Challenge> Made(const std::string& description) {
        KX::LuaVar table = world.Run("return " + description);
        auto rule = std::dynamic_pointer_cast<Challenge>(
            world.App().GetObjectFactory()->CreateSharedObjectFromDescription(table));
        if (rule) manager->SetCurrentChallenge(rule);
        return rule;
    }
    // The ring_sparkle effect is the bar's answer to progress, so its play count shows whether a
    // change was reported.
    int Sparkles() { return ChallengeBarTest::TimesPlayed(*bar, "ring_sparkle"); }
    int Completions() { return ChallengeBarTest::TimesPlayed(*bar, "target_reached"); }
};

TEST_F(ChallengeTest, TheSharedKeysReadLenientlyOnlyTheGoalTurnsAnythingIntoANumber) {
    struct Case {
        const char* keys;
        int goal;
        bool shows;
    };
    // Without a goal the rule asks for 1, but a goal that is no number gives 0, not that default.
    // Fractions are cut towards zero: 2.7 to 2 and -1.5 to -1. For bar only a real false hides the
    // progress; 0 and 'no' are true, as in Lua.
    const Case cases[] = {
        {"", 1, true},           {"goal = 2.7", 2, true},  {"goal = -1.5", -1, true},
        {"goal = '4'", 4, true}, {"goal = true", 0, true}, {"goal = 'many'", 0, true},
        {"bar = 0", 1, true},    {"bar = 'no'", 1, true},  {"bar = false", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        std::shared_ptr<Challenge> rule = Made(std::string("{ class = 'Challenge', id = 'x', ") + c.keys + " }");
        ASSERT_NE(rule, nullptr);
        EXPECT_EQ(rule->GetGoal(), c.goal);
        EXPECT_EQ(rule->ShowsProgress(), c.shows);
        EXPECT_EQ(rule->BlinksOnProgress(), c.shows);
        EXPECT_EQ(rule->GetId(), "x");
        EXPECT_EQ(rule->GetManager(), manager.get());
    }
    std::shared_ptr<Challenge> described = Made("{ class = 'Challenge', description = 'CH_SERVE', id = 3 }");
    EXPECT_EQ(described->GetDescription(), "CH_SERVE");
    // Unlike the goal, a text key is not converted: the number 3 leaves the id empty.
    EXPECT_TRUE(described->GetId().IsEmpty());
}

// Red below 30 % of the goal.
class AlertRule : public Challenge {
public:
    // The goal is set directly since no table is read. The alert line then lies at 0.3 of 10,
    // which is 3: a count of 2 is below it, 3 is not.
    AlertRule() { m_Goal = 10; }
    float GetAlertFraction() override { return 0.3f; }
};

TEST_F(ChallengeTest, BelowTheAlertFractionTheRingBlinksUntilTheCountClimbsBackToIt) {
    auto rule = std::make_shared<AlertRule>();
    manager->SetCurrentChallenge(rule);
    rule->SetProgress(5);
    rule->SetProgress(2);
    EXPECT_TRUE(rule->IsInAlert());
    // The blink never ends by itself: the ring still comes and goes after 5 s.
    float lowest = 1.0f;
    // After the 5 s the ring is sampled every 10 ms for 400 ms and the lowest alpha kept, because
    // a single look might catch the ring fully visible.
    Advance(5000);
    for (int i = 0; i < 40; ++i) {
        Advance(10);
        lowest = std::min(lowest, bar->GetRing()->GetColor().alpha);
    }
    EXPECT_LT(lowest, 0.5f);
    rule->SetProgress(3);
    EXPECT_FALSE(rule->IsInAlert());
    // The ring is given 150 ms to return to full. The look a second later shows that the blink is
    // gone and was not merely at its peak.
    Advance(150);
    EXPECT_FLOAT_EQ(bar->GetRing()->GetColor().alpha, 1.0f);
    Advance(1000);
    EXPECT_FLOAT_EQ(bar->GetRing()->GetColor().alpha, 1.0f);
    // Leaving the alert does not use it up; another fall below the line starts it again.
    rule->SetProgress(2);
    EXPECT_TRUE(rule->IsInAlert());
}

TEST_F(ChallengeTest, TheCountCompletesOnItsGoalOnceAndAfterAnOutcomeOnlyAFailureLetsItMove) {
    std::shared_ptr<Challenge> rule = Made("{ class = 'Challenge', goal = 3 }");
    rule->SetProgress(1);
    EXPECT_EQ(Sparkles(), 1);
    rule->SetProgress(1);
    EXPECT_EQ(Sparkles(), 1);  // the same value: nothing at all
    rule->SetProgress(0);
    EXPECT_EQ(Sparkles(), 1);  // a drop does not sparkle
    rule->SetProgress(3);
    EXPECT_TRUE(manager->IsCompleted());
    EXPECT_EQ(Completions(), 1);
    // The challenge is completed, so the count stays at 3 and does not move on to 7.
    rule->SetProgress(7);
    EXPECT_EQ(rule->GetProgress(), 3);

    // The first manager is settled, so the failure needs its own. After it the count still moves
    // to 4, but reaching a goal no longer completes anything.
    auto failedManager = std::make_shared<ChallengeManager>();
    level->Give(failedManager, bar.Get());
    auto failed = std::make_shared<Challenge>();
    failedManager->SetCurrentChallenge(failed);
    failedManager->Fail(-1);
    failed->SetProgress(4);
    EXPECT_EQ(failed->GetProgress(), 4);
    EXPECT_FALSE(failedManager->IsCompleted());
    EXPECT_FALSE(failedManager->CheckCompletedAtEnd());
}

// A count worked out from outside, as timed rules do.
class RecountedRule : public Challenge {
public:
    RecountedRule() { m_Goal = 10; }
    // Writes the count directly and reports nothing; UpdateProgress calls this and then decides
    // what the bar is told.
    void RecalculateProgress() override { m_Progress = next; }
    int next = 0;
};

TEST_F(ChallengeTest, ARecountTellsTheBarOnlyWhenTheClampedCountMovesButCompletesEitherWay) {
    auto rule = std::make_shared<RecountedRule>();
    manager->SetCurrentChallenge(rule);
    // 9 and then 12 pass a goal of 10 only for completion.
    struct Step {
        int next;
        int sparkles;
    };
    // The second number is the running total of sparkles. The rise to 4 adds none, the fall to 2
    // adds one, the repeated 2 and the rise to 9 add none. With SetProgress it is a rise that
    // sparkles and a fall that does not.
    const Step steps[] = {{4, 0}, {2, 1}, {2, 1}, {9, 1}};
    for (const Step& step : steps) {
        rule->next = step.next;
        rule->UpdateProgress();
        EXPECT_EQ(Sparkles(), step.sparkles) << step.next;
    }
    EXPECT_FALSE(manager->IsCompleted());
    // 12 is past the goal of 10 and completes the challenge; the later 15 must not do so again.
    rule->next = 12;
    rule->UpdateProgress();
    EXPECT_TRUE(manager->IsCompleted());
    rule->next = 15;
    rule->UpdateProgress();
    EXPECT_EQ(Completions(), 1);
}

TEST_F(ChallengeTest, ThePlainRuleCountsTheChallengeTriggersAndCompletesOnItsGoal) {
    std::shared_ptr<Challenge> rule = Made("{ class = 'Challenge', goal = 2, description = 'CH' }");
    ASSERT_NE(rule, nullptr);
    // The rule's script table takes its methods from the class of the same name, which works
    // through this metatable.
    EXPECT_EQ(rule->GetTable().GetMetatable(), world.State()->GetClass(KX::utf8string("Challenge")));
    // An empty table is enough, since the plain rule counts the trigger itself and needs no
    // parameter from it.
    const KX::LuaVar parameters = world.Run("return {}");
    rule->OnChallengeTrigger(parameters);
    EXPECT_FALSE(manager->IsCompleted());
    rule->OnChallengeTrigger(parameters);
    EXPECT_TRUE(manager->IsCompleted());
    EXPECT_EQ(Completions(), 1);
    rule->OnChallengeTrigger(parameters);
    EXPECT_EQ(Completions(), 1);
    EXPECT_EQ(rule->GetProgress(), 2);
}

// The shared behaviours, reached from a rule of the test's.
class SharedRule : public Challenge {
public:
    using Challenge::Challenge;
};

TEST_F(ChallengeTest, TheSharedBehavioursFailBelowTwoCountSecondsSinceAMarkAndReadTheShownScore) {
    for (const int value : {0, 1, 2, 5}) {
        // A failure settles a manager for good, so each value gets its own. 0 and 1 fail the
        // challenge, 2 and 5 leave it open.
        auto judged = std::make_shared<ChallengeManager>();
        level->Give(judged, bar.Get());
        auto rule = std::make_shared<SharedRule>();
        judged->SetCurrentChallenge(rule);
        rule->FailBelowTwo(value);
        EXPECT_EQ(judged->IsFailed(), value < 2) << value;
    }

    auto timed = std::make_shared<SharedRule>();
    manager->SetCurrentChallenge(timed);
    // Update has to come first, as it brings the level time that the seconds are counted from:
    // 7900 ms less the mark at 1000 leaves 6900 ms.
    manager->Update(16, 7900.0f);
    timed->SetSecondsSince(1000.0f);
    EXPECT_EQ(timed->GetProgress(), 6) << "6.9 s, cut to whole seconds";
    manager->Complete();
    manager->Update(16, 20000.0f);
    // With the time frozen at 7900 a mark of 0 would give 7, and with the new time 20, so the 6
    // below shows that the count itself is locked.
    timed->SetSecondsSince(0.0f);
    EXPECT_EQ(timed->GetProgress(), 6) << "a completed count stands";

    level->star1Score = 100;
    level->AddScoreUnits(150);
    // The score is already 150, but only 99 of it has reached the display, one short of the 100
    // needed. The next unit tips it.
    level->ApplyScoreUnits(99);
    EXPECT_FALSE(Challenge::FirstStarScoreReached()) << "the score shown counts, not the score";
    level->ApplyScoreUnits(1);
    EXPECT_TRUE(Challenge::FirstStarScoreReached());
}

}  // namespace
