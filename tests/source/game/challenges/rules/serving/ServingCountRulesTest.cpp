// The serving count rules fed the serving hooks a shift raises: what each
// counts, what sets it back, when it completes and when it fails.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/widgets/Sprite.h"
#include "source/game/challenges/rules/serving/AssistDifferentCustomersChallenge.h"
#include "source/game/challenges/rules/serving/OnlyTablesGiveScore.h"
#include "source/game/challenges/rules/serving/ServeAngryTotalChallenge.h"
#include "source/game/challenges/rules/serving/ServeCustomerOfTypeInaRowChallenge.h"
#include "source/game/challenges/rules/serving/ServeEcstaticEachTypeChallenge.h"
#include "source/game/challenges/rules/serving/ServeEcstaticTablesChallenge.h"
#include "source/game/challenges/rules/serving/ServeEcstaticTotalChallenge.h"
#include "source/game/challenges/rules/serving/ServeFullOrderOnlyChallenge.h"
#include "source/game/challenges/rules/serving/ServeProductOfCategoryChallenge.h"
#include "source/game/challenges/rules/serving/ServeTwoTablesFromSingleTrayChallenge.h"
#include "source/game/products/Step.h"
#include "tests/source/game/challenges/rules/RuleFixture.h"

namespace {

using ServingRules = RuleTest::RuleFixture;

// Calls the rules' serving hooks directly, without playing a visit, and checks the progress and
// the verdict after chosen deliveries. The place names below go with an order delivery and tell
// table, counter and queue serves apart. The number passed with them is what the angry and
// ecstatic rules judge: 8 counts as ecstatic and 7 does not. Other rules listen to the delivery to
// a group, to single products or to groups leaving. A rule is made before its hooks are called,
// and Manager() then tells whether it completed or failed.
const KX::utf8string kTable("table");
const KX::utf8string kCounter("counter");
const KX::utf8string kQueue("queue");

// "T" a table serve, "C" a counter serve, "Q" a queue serve, "+" a product
// put on the tray.
TEST_F(ServingRules, TwoTablesFromOneTrayCountEachPairOfTableServesWithoutRefillingBetween) {
    struct Case {
        const char* events;
        int count;
    };
    // Pairs do not overlap: TTTT gives 2 and TTT gives 1, with the third serve waiting for a
    // partner. A counter or queue serve in between neither counts nor breaks the pair. A product
    // put on the tray drops the waiting serve, so T+T gives 0, while in T+TT the two later serves
    // form a pair.
    const Case cases[] = {{"TTTT", 2}, {"TCT", 1}, {"TQT", 1}, {"T+T", 0}, {"T+TT", 1}, {"TTT", 1}, {"CC", 0}};
    KX::SmartPtr<KX::Sprite> product(new KX::Sprite());
    // One group stands for both tables, as the rule pairs table serves and does not compare who
    // was served.
    CustomerGroup* group = Group(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events);
        // A new rule per case starts from 0, and a goal of 10 is out of reach for these events, so
        // completion does not interfere with the count.
        auto rule = Make<ServeTwoTablesFromSingleTrayChallenge>("goal = 10");
        for (const char* e = c.events; *e; ++e) {
            if (*e == '+')
                rule->OnProductAddedToTray(product.Get());
            else
                rule->OnOrderDelivered(group, 5, *e == 'T' ? kTable : *e == 'C' ? kCounter : kQueue);
        }
        EXPECT_EQ(rule->GetProgress(), c.count);
    }
    // With a goal of 1 the first pair is enough to complete the rule through the manager.
    auto rule = Make<ServeTwoTablesFromSingleTrayChallenge>("goal = 1");
    rule->OnOrderDelivered(group, 5, kTable);
    rule->OnOrderDelivered(group, 5, kTable);
    EXPECT_TRUE(Manager().IsCompleted());
}

TEST_F(ServingRules, InARowOfATypeAnotherTypeStartsTheCountAgain) {
    auto rule = Make<ServeCustomerOfTypeInaRowChallenge>("id = 'child', goal = 3");
    CustomerGroup* child = Typed("c", "child");
    CustomerGroup* adult = Typed("a", "adult");
    // The adult does more than not count: it throws away the two children before it.
    for (CustomerGroup* group : {child, child, adult}) rule->OnDeliveredToGroup(group);
    EXPECT_EQ(rule->GetProgress(), 0);
    rule->OnDeliveredToGroup(child);
    rule->OnDeliveredToGroup(child);
    // Four children have been served in all by now, but just two since the adult, so the goal of 3
    // is not met.
    EXPECT_FALSE(Manager().IsCompleted());
    rule->OnDeliveredToGroup(child);
    EXPECT_TRUE(Manager().IsCompleted());
}

TEST_F(ServingRules, AngryTotalWantsExactlyTheGoalAndFailsAtOnceOnOneMore) {
    auto rule = Make<ServeAngryTotalChallenge>("goal = 2");
    CustomerGroup* group = Group(1);
    rule->OnOrderDelivered(group, 2, kTable);
    rule->OnOrderDelivered(group, 0, kTable);
    rule->OnOrderDelivered(group, 1, kCounter);
    // Three deliveries, with 2, 0 and 1, bring the count to 2, so one of them was not angry
    // enough. The counter serve is not shut out by its place.
    EXPECT_EQ(rule->GetProgress(), 2);
    // Meeting the goal does not settle the challenge, because one more angry serve can still break
    // it. The rule itself already reports completed, which is its state for now and not the
    // manager's verdict.
    EXPECT_FALSE(Manager().IsCompleted());
    EXPECT_TRUE(rule->IsCompleted());
    rule->OnOrderDelivered(group, 1, kTable);
    EXPECT_TRUE(Manager().IsFailed());
    EXPECT_EQ(rule->GetProgress(), 3);
    // At 3 of 2 the rule takes its completed state back, so passing needs equality and not just
    // reaching the goal.
    EXPECT_FALSE(rule->IsCompleted());

    auto few = Make<ServeAngryTotalChallenge>("goal = 2");
    // One angry serve out of two is too few, so falling short is not completed either.
    few->OnOrderDelivered(group, 0, kTable);
    EXPECT_FALSE(few->IsCompleted());
}

TEST_F(ServingRules, EcstaticEachTypeMultipliesTheGoalByTheLevelsTypesAndCapsEachType) {
    world.Run("level.customerChances = { adult = 2, child = 1, elder = 1 }");
    auto rule = Make<ServeEcstaticEachTypeChallenge>("goal = 2");
    // Three listed types times 2 make 6. The chances themselves play no part: their sum of 4 would
    // have given 8. The display goal stays at the 2 wanted per type.
    EXPECT_EQ(rule->GetGoal(), 6);
    EXPECT_EQ(rule->GetDisplayGoal(), 2);
    CustomerGroup* adult = Typed("a", "adult");
    CustomerGroup* child = Typed("c", "child");
    for (int i = 0; i < 3; ++i) rule->OnOrderDelivered(adult, 8, kTable);
    rule->OnOrderDelivered(child, 7, kTable);
    // The third ecstatic adult is over the cap of 2, and the child's 7 is one below ecstatic.
    EXPECT_EQ(rule->GetProgress(), 2);
    // Unlike in the ecstatic tables rule, a serve at the counter counts here.
    rule->OnOrderDelivered(child, 8, kCounter);
    EXPECT_EQ(rule->GetProgress(), 3);
    // A type the level does not list counts too.
    rule->OnOrderDelivered(Typed("x", "visitor"), 8, kTable);
    EXPECT_EQ(rule->GetProgress(), 4);
}

TEST_F(ServingRules, EcstaticTablesCountsEcstaticServesAnywhereButTheCounter) {
    auto rule = Make<ServeEcstaticTablesChallenge>("goal = 5");
    CustomerGroup* group = Group(1);
    rule->OnOrderDelivered(group, 8, kTable);
    rule->OnOrderDelivered(group, 8, kQueue);
    rule->OnOrderDelivered(group, 8, kCounter);
    rule->OnOrderDelivered(group, 7, kTable);
    // The table and the queue serve with 8 count. The counter serve is dropped for its place and
    // the last one for its 7.
    EXPECT_EQ(rule->GetProgress(), 2);
}

TEST_F(ServingRules, EcstaticTotalCountsEcstaticLeaversAndFailsAtTheEndWhenShort) {
    auto rule = Make<ServeEcstaticTotalChallenge>("goal = 3");
    CustomerGroup* group = Group(1);
    // With the mood drop off, the group keeps the mood set below until it is read on leaving.
    group->SetMoodDropEnabled(false);
    group->SetMood(8);
    rule->OnGroupLeave(group, true);
    // The flag differs from the call before, yet both leavers count, since it is the mood of 8
    // that matters. The later leaver with 7 adds nothing.
    rule->OnGroupLeave(group, false);
    group->SetMood(7);
    rule->OnGroupLeave(group, true);
    EXPECT_EQ(rule->GetProgress(), 2);
    EXPECT_FALSE(Manager().IsFailed());
    // This call is what fails the rule: 2 of 3 is no failure during the shift, but becomes one
    // when the end is checked. The order of these three checks therefore matters.
    EXPECT_FALSE(Manager().CheckCompletedAtEnd());
    EXPECT_TRUE(Manager().IsFailed());
}

TEST_F(ServingRules, AssistDifferentCustomersPassesWhenNoGroupIsServedTwiceInARow) {
    CustomerGroup* a = Typed("A", "adult");
    CustomerGroup* b = Typed("B", "adult");
    auto rule = Make<AssistDifferentCustomersChallenge>();
    // A is served twice in all, but B comes between, and the rule compares a delivery with the one
    // just before it.
    for (CustomerGroup* group : {a, b, a}) rule->OnDeliveredToGroup(group);
    EXPECT_FALSE(Manager().IsFailed());
    EXPECT_TRUE(Manager().CheckCompletedAtEnd());
}

TEST_F(ServingRules, AssistDifferentCustomersFailsOnTheSameGroupNameTwiceInARow) {
    CustomerGroup* a = Typed("A", "adult");
    auto rule = Make<AssistDifferentCustomersChallenge>();
    rule->OnDeliveredToGroup(a);
    // The first delivery has none before it to match, so it cannot fail.
    EXPECT_FALSE(Manager().IsFailed());
    rule->OnDeliveredToGroup(a);
    EXPECT_TRUE(Manager().IsFailed());
}

TEST_F(ServingRules, OnlyTablesGiveScoreLetsAGroupPayOnlyWhenItsLastServeWasAtATable) {
    auto rule = Make<OnlyTablesGiveScore>();
    CustomerGroup* group = Group(1);
    EXPECT_TRUE(group->PaysMoney());
    rule->OnOrderDelivered(group, 5, kCounter);
    EXPECT_FALSE(group->PaysMoney());
    // The last serve decides, so a table serve gives back the pay that the counter serve took
    // away, and the queue serve takes it again.
    rule->OnOrderDelivered(group, 5, kTable);
    EXPECT_TRUE(group->PaysMoney());
    rule->OnOrderDelivered(group, 5, kQueue);
    EXPECT_FALSE(group->PaysMoney());
    EXPECT_FALSE(rule->ShowsProgress());
    // The rule changes who pays and is not lost by serving elsewhere: it passes although the
    // group's last serve was at the queue.
    EXPECT_TRUE(Manager().CheckCompletedAtEnd());
}

TEST_F(ServingRules, FullOrderOnlyFailsOnADeliveryThatLeavesPartOfTheStep) {
    auto rule = Make<ServeFullOrderOnlyChallenge>();
    CustomerGroup* group = Group(1);
    Order* order = GiveOrder(group, "'water', 'pill'");
    // The items are delivered to the step before the hook is called, because the rule looks at
    // what the step still wants at that moment.
    order->GetCurrentStep()->Deliver(KX::utf8string("#water"), false);
    order->GetCurrentStep()->Deliver(KX::utf8string("#pill"), false);
    rule->OnDeliveredToGroup(group);
    EXPECT_FALSE(Manager().IsFailed());
    // A new order with the same two items gets just the water. The pill is still open when the
    // hook comes, which fails the rule.
    GiveOrder(group, "'water', 'pill'")->GetCurrentStep()->Deliver(KX::utf8string("#water"), false);
    rule->OnDeliveredToGroup(group);
    EXPECT_TRUE(Manager().IsFailed());
}

TEST_F(ServingRules, ProductOfCategoryCountsEachDeliveredItemOfTheCategory) {
    world.Run(
        "level.productSettings = { ['#pill'] = { category = 'medicine' }, ['#syrup'] = { category = 'medicine' },"
        " ['#water'] = { category = 'drink' } }");
    auto rule = Make<ServeProductOfCategoryChallenge>("id = 'medicine', goal = 3");
    CustomerGroup* group = Group(1);
    const KX::utf8string type("adult");
    for (const char* product : {"#pill", "#water", "#syrup"})
        rule->OnProductDelivered(group, type, KX::utf8string(product));
    // Pill and syrup share the category and count together, while water is a drink.
    EXPECT_EQ(rule->GetProgress(), 2);
    EXPECT_FALSE(Manager().IsCompleted());
    // The same product delivered again counts again, taking the count from 2 to 3.
    rule->OnProductDelivered(group, type, KX::utf8string("#pill"));
    EXPECT_TRUE(Manager().IsCompleted());
}

}  // namespace
