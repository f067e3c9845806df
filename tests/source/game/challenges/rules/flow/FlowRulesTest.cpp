// The mood and customer-flow rules in a played shift: the start mood, the
// rules that fail on one unhappy group or a full counter, waves counted
// without completing, queue lines taken away (and numbers the queue does
// not have), and the entertainer's count and bonuses.

#include <gtest/gtest.h>

#include <string>

#include "source/cm/feedback/FloaterLayer.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/objects/Queue.h"
#include "source/cm/objects/Station.h"
#include "source/game/challenges/rules/flow/EntertainerFrenzyChallenge.h"
#include "source/game/challenges/rules/flow/StartMoodChallenge.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/places/Table.h"
#include "tests/source/game/challenges/rules/RuleShiftSupport.h"
#include "tests/support/LogCapture.h"

namespace {

// Three lines of two places each.
const char* const kBench =
    "{ class = 'QueueStation', name = 'bench', queueDesc = { class = 'Queue', positions = { "
    "{ {0, 0}, {10, 0} }, { {0, 100}, {10, 100} }, { {0, 200}, {10, 200} } } } }";

// Groups are made by hand and handed to the rule or seated at a table, so a test controls exactly
// which reports the rule receives.
class FlowRulesTest : public RuleShift::Fixture {
protected:
    KX::SmartPtr<CustomerGroup> Group(int mood) {
        KX::SmartPtr<CustomerGroup> group(new CustomerGroup());
        group->SetMood(mood);
        return group;
    }
    // Null when the bench is missing or is no Station, so tests assert on the result before using
    // it.
    Queue* BenchQueue() {
        auto* bench = dynamic_cast<Station*>(level->GetObject(KX::utf8string("bench")));
        return bench ? bench->GetQueue() : nullptr;
    }
    // Walks the sibling list of the floater layer. Tests compare the count with an earlier one,
    // since a bonus shows up as one more child.
    int Floaters() {
        int count = 0;
        for (KX::GameNode* child = level->GetFloaterLayer()->GetFirstChild(); child; child = child->GetNextSibling())
            ++count;
        return count;
    }
};

TEST_F(FlowRulesTest, EveryArrivingGroupStartsAtTheGivenMoodAsIfItsMoodHadNeverDropped) {
    struct Case {
        const char* keys;
        int mood;
    };
    // A number is taken as given; a missing mood and one that is not a number both fall back to 3.
    for (const Case& c : {Case{"mood = 8", 8}, Case{"", 3}, Case{"mood = 'happy'", 3}}) {
        SCOPED_TRACE(c.keys);
        Start(std::string("{ class = 'StartMoodChallenge', ") + c.keys + " }");
        // The group arrives at 5, which none of the cases expects, so the mood found afterwards
        // must come from the rule.
        KX::SmartPtr<CustomerGroup> group = Group(5);
        group->SetMoodEverDropped(true);
        rule->OnGroupArrived(group.Get());
        EXPECT_EQ(group->GetMood(), c.mood);
        EXPECT_FALSE(group->HasMoodEverDropped());
        EXPECT_FALSE(rule->ShowsProgress());
    }
    // Still the rule of the last case: the second star is not enough, the third completes.
    EXPECT_FALSE(manager->OnStarReached(2));
    EXPECT_TRUE(manager->OnStarReached(3));
}

TEST_F(FlowRulesTest, OneUnhappyGroupOrOneCustomerTooManyAtTheCounterFailsAndTheRestPasses) {
    // The lambdas below capture nothing, so they convert to plain function pointers; anything they
    // need is passed in or made inside.
    struct Case {
        const char* challenge;
        void (*harmless)(Challenge&);
        void (*offending)(Challenge&);
    };
    // Each pair sits on either side of a limit: mood 2 passes and 1 fails, and with a goal of 3
    // three customers at the counter pass and a fourth fails.
    const Case cases[] = {
        {"{ class = 'KeepAllCustomersHappyChallenge' }", [](Challenge& r) { r.OnMoodChanged(2); },
         [](Challenge& r) { r.OnMoodChanged(1); }},
        {"{ class = 'NoOneShouldLeaveAngry' }",
         [](Challenge&) {
             // This pair ignores its argument and lets a group leave, so the way from the group's
             // Leave to the rule is tested too.
             KX::SmartPtr<CustomerGroup> group(new CustomerGroup());
             group->SetMood(2);
             group->Leave(false);
         },
         [](Challenge&) {
             KX::SmartPtr<CustomerGroup> group(new CustomerGroup());
             group->SetMood(1);
             group->Leave(true);
         }},
        {"{ class = 'MaxCustomersAtCounterChallenge', goal = 3 }", [](Challenge& r) { r.OnCustomersAtCounter(3); },
         [](Challenge& r) { r.OnCustomersAtCounter(4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.challenge);
        Start(c.challenge);
        c.harmless(*rule);
        EXPECT_FALSE(manager->IsFailed());
        // The rule counts as completed as long as nothing has gone wrong, though the manager has
        // not ended the challenge yet.
        EXPECT_TRUE(rule->IsCompleted());
        c.offending(*rule);
        EXPECT_TRUE(manager->IsFailed());
        // A second offence and the check at the end of the shift must not turn the failure into a
        // success.
        c.offending(*rule);
        EXPECT_FALSE(manager->CheckCompletedAtEnd());
    }
}

TEST_F(FlowRulesTest, WavesAreCountedButOnlyTheThirdStarOrTheShiftsEndCompletes) {
    Start("{ class = 'CustomerWavesChallenge', goal = 4 }");
    // Five waves against a goal of 4 go past the goal, so the missing completion is no matter of
    // one wave too few.
    for (int i = 0; i < 5; ++i) world.Run("level:handleTrigger('challenge', { wave = 1 })");
    EXPECT_EQ(rule->GetProgress(), 5);
    EXPECT_FALSE(manager->IsCompleted());
    EXPECT_TRUE(manager->CheckCompletedAtEnd());

    // A new challenge without a single wave shows that the third star completes it alone.
    Start("{ class = 'CustomerWavesChallenge', goal = 4 }");
    EXPECT_TRUE(manager->OnStarReached(3));
    EXPECT_TRUE(manager->IsCompleted());
}

TEST_F(FlowRulesTest, TheNamedQueueLinesAreTakenAwayAtTheStartAndTheOthersStay) {
    Start("{ class = 'LimitedQueueLinesChallenge', disable = { bench = { 1, 3 } } }", kBench);
    Queue* queue = BenchQueue();
    ASSERT_NE(queue, nullptr);
    // A line taken away loses its places but stays in the list, so the other lines keep their
    // numbers.
    ASSERT_EQ(queue->GetLineCount(), 3);
    EXPECT_EQ(queue->GetLines()[0].Count(), 0);
    EXPECT_EQ(queue->GetLines()[1].Count(), 2);
    EXPECT_EQ(queue->GetLines()[2].Count(), 0);
    EXPECT_FALSE(rule->ShowsProgress());
}

TEST_F(FlowRulesTest, LineNumbersTheQueueDoesNotHaveAreLoggedAndSkippedAndTheShiftGoesOn) {
    // Made before Start, because the bad numbers are reported while the challenge is being set up.
    KX::TestSupport::LogCapture log;
    Start("{ class = 'LimitedQueueLinesChallenge', disable = { bench = { 7, 0, -1, 'two', 2 }, nowhere = { 1 } } }",
          kBench);
    EXPECT_EQ(log.Count("\"bench\" has lines 1 to 3"), 4) << log.Text();
    EXPECT_EQ(log.Count("\"nowhere\""), 1) << log.Text();
    Queue* queue = BenchQueue();
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->GetLines()[0].Count(), 2);
    EXPECT_EQ(queue->GetLines()[1].Count(), 0);
    EXPECT_EQ(queue->GetLines()[2].Count(), 2);
    Play(2000);
    EXPECT_EQ(level->GetShiftState(), ShiftState::Running);
}

TEST_F(FlowRulesTest, EveryEntertainmentCountsTowardsTheTotal) {
    Start("{ class = 'EntertainTotalChallenge', goal = 5 }");
    KX::SmartPtr<CustomerGroup> first = Group(3);
    KX::SmartPtr<CustomerGroup> second = Group(3);
    // A report without a group is not counted: the progress below is 4 after five calls.
    rule->OnGroupEntertained(nullptr, true);
    // Each group is entertained twice and every time counts, unlike the bonus per table in the
    // next test.
    for (int i = 0; i < 4; ++i) rule->OnGroupEntertained(i % 2 ? first.Get() : second.Get(), true);
    EXPECT_EQ(rule->GetProgress(), 4);
    EXPECT_FALSE(manager->IsCompleted());
    // The fifth one counts with the flag false as well.
    rule->OnGroupEntertained(first.Get(), false);
    EXPECT_TRUE(manager->IsCompleted());
}

TEST_F(FlowRulesTest, TheEntertainerEarnsOneBonusPerSeatedGroupAndTheTableEarnsAgainForTheNextGroup) {
    // Tables the scripts already have are kept; only the "generic" floater settings are put in
    // place before a bonus needs them.
    world.Run("floaters = floaters or {} floaters.generic = { textSize = 30 }");
    Start("{ class = 'EntertainerFrenzyChallenge', score = 50 }",
          "{ class = 'Table', name = 'bed1', x = 100, y = 100 }");
    auto* table = dynamic_cast<Table*>(level->GetObject(KX::utf8string("bed1")));
    ASSERT_NE(table, nullptr);
    auto* frenzy = Rule<EntertainerFrenzyChallenge>();
    ASSERT_NE(frenzy, nullptr);
    // Taken after Start, so floaters from the set-up do not count as bonuses.
    const int before = Floaters();

    KX::SmartPtr<CustomerGroup> unseated = Group(3);
    // Without a table there is nothing to reward, so no floater appears.
    rule->OnGroupEntertained(unseated.Get(), true);
    EXPECT_EQ(Floaters(), before);

    KX::SmartPtr<CustomerGroup> first = Group(3);
    first->AssignTable(table);
    rule->OnGroupEntertained(first.Get(), true);
    // The second time at the same table brings nothing, because the table is already on the list
    // of rewarded ones.
    rule->OnGroupEntertained(first.Get(), true);
    EXPECT_EQ(Floaters(), before + 1);
    EXPECT_EQ(frenzy->GetRewardedTables().Count(), 1);
    // Leaving takes the table off that list, which is what lets the next group earn there.
    first->Leave(true);
    EXPECT_EQ(frenzy->GetRewardedTables().Count(), 0);

    KX::SmartPtr<CustomerGroup> next = Group(3);
    next->AssignTable(table);
    rule->OnGroupEntertained(next.Get(), true);
    EXPECT_EQ(Floaters(), before + 2);
}

}  // namespace
