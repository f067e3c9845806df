// The timed rules on the manager's level time, and the order rules on the
// orders groups place: serves within a minute, seconds without a serve, the
// deadline for the next serve, orders that change while the group still
// orders, and products on the tray before they were ordered.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "source/game/challenges/rules/timed/CustomersChangeOrdersChallenge.h"
#include "source/game/challenges/rules/timed/DeliverXProductsAlreadyOnTrayChallenge.h"
#include "source/game/challenges/rules/timed/DontServeForSecondsChallenge.h"
#include "source/game/challenges/rules/timed/FullOrderOnTrayBeforeOrderChallenge.h"
#include "source/game/challenges/rules/timed/ServeCustomersInAMinuteChallenge.h"
#include "source/game/challenges/rules/timed/ServeNextCustomerWithinSeconds.h"
#include "source/game/patients/CustomerGroupStates.h"
#include "source/game/products/OrderBalloon.h"
#include "source/game/products/Step.h"
#include "tests/source/game/challenges/rules/RuleFixture.h"

namespace {

using TimedRules = RuleTest::RuleFixture;

// Sets a rule up from a line of Lua keys, moves the level time on by hand, and reads the rule's
// progress and the manager's verdict. Time comes first and the hook call second, because the timed
// rules measure a serve by the level time at which they hear of it. The tests call the rule's
// hooks themselves to report orders and deliveries, and only products put on the tray reach a rule
// through the tray. The ChangingOrders fixture adds a group with a balloon whose order the rule
// swaps while time passes.
const KX::utf8string kServedAtTable("table");

// Serves at 10 s, 50 s and 71 s: the count shown goes 1, 2, then 1 when the
// first serve is dropped just after 70 s, and 2 with the third serve.
TEST_F(TimedRules, ServesWithinAMinuteDropTheOldestJustAfterItIsAMinuteOld) {
    auto rule = Make<ServeCustomersInAMinuteChallenge>("goal = 3");
    CustomerGroup* group = Group(1);
    std::vector<int> shown;
    // At 70000 ms the first serve is exactly 60000 ms old and still counts. At 70100 ms it is
    // 60100 ms old and is dropped, leaving the one from 50000 ms, to which 71000 ms adds the
    // second.
    for (float at : {10000.0f, 50000.0f, 70000.0f, 70100.0f, 71000.0f}) {
        TickTo(at, 100.0f);
        // The two times around the minute mark only look at the count. A serve there would hide
        // the drop from 2 to 1.
        if (at != 70000.0f && at != 70100.0f) rule->OnOrderDelivered(group, 5, kServedAtTable);
        shown.push_back(rule->GetProgress());
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 2, 1, 2}));
    // Three serves were made, as many as the goal, but no more than two of them lie within one
    // minute.
    EXPECT_FALSE(Manager().IsCompleted());
}

TEST_F(TimedRules, ServesWithinAMinuteCompleteOnTheGoalAndAServeExactlyAMinuteOldStillCounts) {
    auto rule = Make<ServeCustomersInAMinuteChallenge>("goal = 3");
    CustomerGroup* group = Group(1);
    At(10000.0f);
    rule->OnOrderDelivered(group, 5, kServedAtTable);
    At(50000.0f);
    rule->OnOrderDelivered(group, 5, kServedAtTable);
    // 70000 less 10000 is exactly the minute, so the first serve still counts and the third one,
    // made at this time, completes the goal of 3.
    At(70000.0f);
    EXPECT_EQ(rule->GetProgress(), 2);
    rule->OnOrderDelivered(group, 5, kServedAtTable);
    EXPECT_TRUE(Manager().IsCompleted());
}

TEST_F(TimedRules, SecondsWithoutAServeCountFromTheLastServeAndCompleteOnTheGoal) {
    auto rule = Make<DontServeForSecondsChallenge>("goal = 10");
    TickTo(9500.0f, 100.0f);
    // Only whole seconds show: 9500 ms without a serve reads 9.
    EXPECT_EQ(rule->GetProgress(), 9);
    // A single delivered product is enough to restart the count, without a whole order. The ten
    // seconds now run from 9500 ms, so 19400 ms is 100 ms short and 19500 ms completes.
    rule->OnProductDelivered(Group(1), KX::utf8string("adult"), KX::utf8string("#pill"));
    EXPECT_EQ(rule->GetProgress(), 0);
    TickTo(19400.0f, 100.0f);
    EXPECT_FALSE(Manager().IsCompleted());
    TickTo(19500.0f, 100.0f);
    EXPECT_TRUE(Manager().IsCompleted());

    // A second rule on a manager of its own, never told of a serve: the wait then counts from the
    // start, and a hundred updates of 100 ms reach the goal of 10 seconds.
    auto quiet = std::make_shared<DontServeForSecondsChallenge>();
    quiet->Setup(world.Run("return { goal = 10 }"));
    ChallengeManager manager;
    manager.SetCurrentChallenge(quiet);
    for (int t = 100; t <= 10000; t += 100) manager.Update(100, static_cast<float>(t));
    EXPECT_TRUE(manager.IsCompleted());
}

TEST_F(TimedRules, TheNextServeDeadlineCountsDownRefillsOnAServeAndFailsWhenMissed) {
    auto rule = Make<ServeNextCustomerWithinSeconds>("goal = 20");
    At(10.0f);
    EXPECT_EQ(rule->GetProgress(), 20);
    TickTo(15000.0f, 100.0f);
    // Six and not five: this fits a countdown begun at the update at 10 ms, with 5010 ms left and
    // rounded up to whole seconds.
    EXPECT_EQ(rule->GetProgress(), 6);
    rule->OnOrderDelivered(Group(1), 5, kServedAtTable);
    EXPECT_EQ(rule->GetProgress(), 20);
    // The serve at 15000 ms moved the deadline to 35000 ms. Reaching it exactly is still in time,
    // and the next step of 100 ms is too late.
    TickTo(35000.0f, 100.0f);
    EXPECT_FALSE(Manager().IsFailed());
    TickTo(35100.0f, 100.0f);
    EXPECT_TRUE(Manager().IsFailed());
    EXPECT_FALSE(Manager().IsCompleted());
}

class ChangingOrders : public TimedRules {
protected:
    // A seated group ordering water, its balloon shown; new orders are tea.
    CustomerGroup* Ordering() {
        // The replaced generator always answers tea, so a first item of #tea proves that the order
        // was swapped and not merely shown again.
        world.Run("level.generateOrderDescription = function() return { class = 'Order', steps = { { 'tea' } } } end");
        CustomerGroup* group = Seated("g");
        GiveOrder(group, "'water'");
        group->CreateOrderOverhead(true);
        // The state is forced because the rule changes the order only of a group that is still
        // ordering; the test with Eating below shows the other side.
        group->OverwriteState(CustomerGroupState::Ordering);
        return group;
    }
    // Reads the first item of the current step, so the group must have an order whose current step
    // still has something to deliver. Names come back with a leading #, though the orders are
    // written without it.
    static KX::utf8string Ordered(CustomerGroup* group) {
        return group->GetOrder()->GetCurrentStep()->GetItemsToDeliver()[0].name;
    }
};

// The times stand 10 ms or so on either side of the changes: blinking starts at 5000 ms, the
// balloon goes 2000 ms later at 7000, and the new order comes 900 ms after that at 7900.
TEST_F(ChangingOrders, TheBalloonBlinksGoesAndANewOrderShowsWhileTheGroupStillOrders) {
    auto rule = Make<CustomersChangeOrdersChallenge>("timeToChangeOrder = 5000");
    CustomerGroup* group = Ordering();
    rule->OnOrderCreated(group, group->GetOrder());
    auto* balloon = dynamic_cast<OrderBalloon*>(group->GetOrderOverhead());
    ASSERT_NE(balloon, nullptr);
    ASSERT_GT(balloon->GetSlots().Count(), 0);
    AdvanceTo(4990);
    EXPECT_FLOAT_EQ(balloon->GetSlots()[0]->GetColor().alpha, 1.0f);
    AdvanceTo(5100);
    EXPECT_LT(balloon->GetSlots()[0]->GetColor().alpha, 1.0f);
    AdvanceTo(6990);
    // The same balloon object is still up, so blinking changes its colours and does not rebuild
    // it.
    EXPECT_EQ(group->GetOrderOverhead(), balloon);
    AdvanceTo(7010);
    EXPECT_EQ(group->GetOrderOverhead(), nullptr);
    AdvanceTo(7890);
    EXPECT_EQ(group->GetOrderOverhead(), nullptr);
    // The old order stays in force while no balloon is shown; it is replaced only together with
    // the new balloon.
    EXPECT_EQ(Ordered(group), "#water");
    AdvanceTo(7910);
    EXPECT_NE(group->GetOrderOverhead(), nullptr);
    EXPECT_EQ(Ordered(group), "#tea");
    // The new order changes in its turn.
    AdvanceTo(12890);
    EXPECT_NE(group->GetOrderOverhead(), nullptr);
    // The second round counts from 7900 ms: 5000 ms of waiting and 2000 ms of blinking end at
    // 14900.
    AdvanceTo(14910);
    EXPECT_EQ(group->GetOrderOverhead(), nullptr);
}

TEST_F(ChangingOrders, AGroupServedBeforeTheChangeKeepsItsOrderAndAMissingTimeChangesAtOnce) {
    // A time that is not a number counts as 0, so blinking starts at once and the balloon is gone
    // after 2000 ms.
    auto rule = Make<CustomersChangeOrdersChallenge>("timeToChangeOrder = 'soon'");
    CustomerGroup* group = Ordering();
    rule->OnOrderCreated(group, group->GetOrder());
    AdvanceTo(2010);
    EXPECT_EQ(group->GetOrderOverhead(), nullptr);
    // This falls between the balloon going at 2000 ms and the new order due at 2900 ms, so the
    // swap finds a group that no longer orders and is dropped.
    group->OverwriteState(CustomerGroupState::Eating);
    AdvanceTo(5000);
    EXPECT_EQ(group->GetOrderOverhead(), nullptr);
    EXPECT_EQ(Ordered(group), "#water");
}

TEST_F(TimedRules, ProductsCountWhenTheyWereOnTheTrayBeforeTheyWereOrdered) {
    auto rule = Make<DeliverXProductsAlreadyOnTrayChallenge>("goal = 5");
    Tray* tray = HeroTray(4);
    CustomerGroup* group = Seated("g");
    const KX::utf8string type("adult");
    tray->AddProduct(KX::utf8string("#water"), KX::LuaVar());
    rule->OnOrderCreated(group, GiveOrder(group, "'water', 'pill'"));
    // The tray tells the rule itself.
    tray->AddProduct(KX::utf8string("#pill"), KX::LuaVar());
    rule->OnProductDelivered(group, type, KX::utf8string("#water"));
    rule->OnProductDelivered(group, type, KX::utf8string("#pill"));
    EXPECT_EQ(rule->GetProgress(), 1);
    // Ordered twice, put on once: the second counts.
    rule->OnOrderCreated(group, GiveOrder(group, "'pill', 'pill'"));
    // The pill of the first order is still on the tray, as only the rule was told of its delivery.
    // One of the two ordered pills was therefore there before the order, and this one comes after
    // it.
    tray->AddProduct(KX::utf8string("#pill"), KX::LuaVar());
    rule->OnProductDelivered(group, type, KX::utf8string("#pill"));
    rule->OnProductDelivered(group, type, KX::utf8string("#pill"));
    EXPECT_EQ(rule->GetProgress(), 2);
}

TEST_F(TimedRules, AWholeOrderOfTwoOrMoreCountsWhenTheHeroAlreadyCarriesAllOfIt) {
    struct Case {
        const char* carried;
        const char* ordered;
        int count;
    };
    const Case cases[] = {
        {"water pill", "'pill', 'water'", 1}, {"water", "'water'", 0},
        {"water", "'water', 'pill'", 0},      {"pill pill", "'pill', 'pill'", 1},
        {"pill water", "'pill', 'pill'", 0},  {"tea pill water", "'pill', 'water'", 1},
    };
    Tray* tray = HeroTray(4);
    CustomerGroup* group = Seated("g");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.carried) + " / " + c.ordered);
        while (tray->GetProducts().Count() > 0) tray->RemoveProduct(tray->GetProducts()[0].Get());
        // Adds a product for every time its name occurs, so "pill pill" gives two pills. They go
        // on in the order of this list, not as written, and the search works because none of the
        // three names contains another.
        for (const std::string& name : {std::string("water"), std::string("pill"), std::string("tea")})
            for (size_t at = std::string(c.carried).find(name); at != std::string::npos;
                 at = std::string(c.carried).find(name, at + 1))
                tray->AddProduct(KX::utf8string("#" + name), KX::LuaVar());
        // Made anew for each case, after the tray is filled, so progress starts from zero and the
        // order finds the tray as it stands.
        auto rule = Make<FullOrderOnTrayBeforeOrderChallenge>("goal = 5");
        rule->OnOrderCreated(group, GiveOrder(group, c.ordered));
        // A single water is too short an order to count, one pill cannot stand for two, and a tea
        // nobody ordered does no harm.
        EXPECT_EQ(rule->GetProgress(), c.count);
    }
}

}  // namespace
