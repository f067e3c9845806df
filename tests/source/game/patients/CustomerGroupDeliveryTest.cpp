// The hero's work at a group hands over what she brings: the tray's
// products, a minigame or a character treatment; a wrong product is shown
// by the patient's script; a finished step moves the group on to eat, to
// its next step, to the table click, to its next station or to pay.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "source/cm/actors/TaskSystem.h"
#include "source/cm/actors/WorkTask.h"
#include "source/game/places/TableQueue.h"
#include "source/game/places/TableState.h"
#include "source/game/products/Order.h"
#include "source/game/products/OrderBalloon.h"
#include "source/game/profile/Player.h"
#include "source/game/scoring/PendingBonuses.h"
#include "tests/source/game/patients/CustomerGroupTestSupport.h"

namespace {

namespace State = CustomerGroupState;
using Lines = std::vector<std::string>;

// Also writes down what the deliveries tell it.
class DeliveryChallenge : public ProductTest::RecordingChallenge {
public:
    // The base class writes its "remove" and "count" lines into the same log. One comparison
    // therefore checks the order of tray events and group events together.
    void OnProductDelivered(CustomerGroup*, const KX::utf8string&, const KX::utf8string& product) override {
        log.push_back("product " + product.Bytes());
    }
    void OnDeliveredToGroup(CustomerGroup*) override { log.push_back("to group"); }
    void OnOrderDelivered(CustomerGroup*, int, const KX::utf8string&) override { log.push_back("order delivered"); }
    void OnFullOrderAtOnce(int count) override { log.push_back("full order " + std::to_string(count)); }
};

// Holds one hero, one main tray, one table and one work task, which the tests use on groups they
// build with Ordering(). The members are initialised before the constructor body runs, so the body
// can already use the challenge and the task.
class CustomerGroupDeliveryTest : public GroupTest::GroupFixture {
protected:
    CustomerGroupDeliveryTest() {
        // Put in place before the tray and the groups exist, so that it is listening when a test
        // starts its deliveries.
        shift->challenges.SetCurrentChallenge(delivery);
        if (!level->GetTaskSystem()) level->CreateTaskSystem();
        hero = AddCharacter("hero");
        tray = shift->AddTray(nullptr, true, 3);
        tray->SetMainTray(true);
        table = AddTable("t1", 100, 100);
        queue = dynamic_cast<TableQueue*>(level->GetGameLayer()->AddChildFromDescription(
            world.Run("return { class = 'TableQueue', name = 'table' }")));
        task->SetActor(hero);
        task->SetWorkObject(table);
        // Scripts need the task under a name, both to pass it to deliverProductsFromTray and to
        // compare it with what a patient's script function was given.
        world.State()->GetGlobals()["task"] = task->GetTable();
    }
    // A group of two at the table, ordering the steps (each a list of products).
    CustomerGroup* Ordering(const std::vector<std::vector<std::string>>& steps, const std::string& keys = "") {
        CustomerGroup* group = Group(2);
        // The keys are copied onto g, the group just made, before it gets its table and its order,
        // so they are set by the time either could depend on them.
        if (!keys.empty()) world.Run("for k, v in pairs({ " + keys + " }) do g[k] = v end");
        group->AssignTable(table);
        group->ResolveHandler();
        // The order is built by hand instead of through CreateOrder(), so the steps are exactly
        // those the test lists. Product names are given without the '#' and appear with it later:
        // "A" is delivered as "#A".
        auto order = std::make_shared<Order>();
        for (const auto& products : steps) {
            Step* step = order->AddStep();
            for (const std::string& product : products) step->AddProduct(KX::utf8string(product));
        }
        group->SetOrder(order);
        // Written directly, so a group starts each test ready to take products without walking,
        // sitting down or thinking first.
        group->OverwriteState(State::Ordering);
        return group;
    }
    // Matches the start of a sound's name, so a recorded name with something after it still
    // counts.
    bool Played(const std::string& name) const {
        for (const std::string& asked : sounds.asked)
            if (asked.find(name) == 0) return true;
        return false;
    }
    // Clears the log after filling the tray, so that a test compares only what the delivery itself
    // wrote. Calling it after the delivery would wipe the lines to be checked.
    void OnTray(const std::vector<std::string>& products) {
        for (const std::string& product : products) tray->AddProduct(KX::utf8string(product), KX::LuaVar());
        delivery->log.clear();
    }

    CmTest::SoundRecorder sounds;
    std::shared_ptr<DeliveryChallenge> delivery = std::make_shared<DeliveryChallenge>();
    Character* hero = nullptr;
    Tray* tray = nullptr;
    Table* table = nullptr;
    TableQueue* queue = nullptr;
    std::shared_ptr<WorkTask> task = std::make_shared<WorkTask>();
};

TEST_F(CustomerGroupDeliveryTest, OneWorkTaskHandsOverTheWholeStepFromTheTrayAndTheGroupEats) {
    // The two products get different sounds so that the test can tell which one was heard.
    world.Run(
        "level.productSettings = { ['#A'] = { deliverSound = 'dong' }, ['#B'] = { deliverSound = 'ding' } } "
        "level.values = { moneyFullOrderAtOncePerProduct = 6 }");
    CustomerGroup* group = Ordering({{"A", "B"}});
    // The tray holds B before A while the step lists A before B, which shows whose order the
    // hand-over follows. #C is not wanted by the step and is the one product left on the tray.
    OnTray({"#B", "#A", "#C"});
    sounds.asked.clear();
    // Opened here so that finding none afterwards means the work showed and closed it.
    shift->BeginPendingBonuses();

    group->OnWorkFinish(task.get());
    EXPECT_EQ(group->GetState(), State::Eating);
    EXPECT_EQ(group->GetServedProductCount(), 2);
    EXPECT_EQ(group->GetOrder()->GetCurrentStep()->GetItemsToDeliver().Count(), 0);
    // The count goes from three products to one in a single change, not one by one, and both
    // products have left the tray before the challenge hears of the first one.
    EXPECT_EQ(delivery->log, (Lines{"remove #B delivered", "remove #A delivered", "count 3>1/3 delivered", "product #B",
                                    "product #A", "to group", "order delivered", "full order 2"}))
        << "the tray flies both to the table, the challenge hears each product, then the group";
    EXPECT_EQ(tray->GetProducts().Count(), 1);
    EXPECT_TRUE(Played("ding")) << "the first matched item's sound, in the tray's order";
    EXPECT_FALSE(Played("dong"));
    EXPECT_EQ(shift->GetPendingBonuses(), nullptr) << "the booked bonus was shown";
}

TEST_F(CustomerGroupDeliveryTest, ACompletedStepOfTwoBooksTheFullOrderBonusPerProduct) {
    world.Run("level.values = { moneyFullOrderAtOncePerProduct = 6 }");
    CustomerGroup* group = Ordering({{"A", "B"}});
    Step* step = group->GetOrder()->GetCurrentStep();
    // The items are delivered on the step itself, without tray or work task. What follows is then
    // the effect of UpdateMoodDropTime() alone.
    step->Deliver(KX::utf8string("#A"), true);
    step->Deliver(KX::utf8string("#B"), true);
    shift->BeginPendingBonuses();
    const int32_t mood = group->GetMood();
    // This call does more than its name says. For a completed step it books the full order bonus,
    // raises the mood, clears the recently delivered items and moves the group on to eat. It
    // leaves the bonuses pending, whereas OnWorkFinish() also shows them.
    group->UpdateMoodDropTime(2);
    ASSERT_NE(shift->GetPendingBonuses(), nullptr);
    const auto& entries = shift->GetPendingBonuses()->GetEntries();
    ASSERT_EQ(entries.Count(), 1);
    ASSERT_GE(entries[0].bonuses.Count(), 1);
    EXPECT_EQ(entries[0].bonuses[0].kind, PendingFullOrder);
    // Two products at 6 each make 12.
    EXPECT_EQ(entries[0].bonuses[0].value, 12);
    // The mood rises by one for the whole hand-over, although two items were delivered.
    EXPECT_EQ(group->GetMood(), mood + 1) << "one heart for the delivered items";
    EXPECT_EQ(group->GetState(), State::Eating);
    EXPECT_EQ(step->GetRecentlyDelivered().Count(), 0);

    // A step with items left books nothing and stays.
    CustomerGroup* partly = Ordering({{"A", "B"}});
    // B is still owed, so the step is not complete. The pending bonuses stay open but empty, and
    // the group goes on ordering.
    partly->GetOrder()->GetCurrentStep()->Deliver(KX::utf8string("#A"), true);
    shift->BeginPendingBonuses();
    partly->UpdateMoodDropTime(1);
    EXPECT_EQ(shift->GetPendingBonuses()->GetEntries().Count(), 0);
    EXPECT_EQ(partly->GetState(), State::Ordering);
}

// The balloon was filled as the group ordered; a hand-over of part of the
// step leaves it showing only what is still owed, and an order hidden
// behind its question mark stays hidden.
TEST_F(CustomerGroupDeliveryTest, APartOfTheStepHandedOverLeavesTheBalloonShowingWhatIsStillOwed) {
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden order" : "shown order");
        // B is ordered twice on purpose: one #B from the tray may take away only one of the two
        // slots.
        CustomerGroup* group = Ordering({{"A", "B", "B"}});
        group->CreateOrderOverhead(true);
        auto* balloon = dynamic_cast<OrderBalloon*>(group->GetOrderOverhead());
        ASSERT_NE(balloon, nullptr);
        ASSERT_EQ(balloon->GetSlots().Count(), 3);
        // Measured before the hand-over, to compare with the balloon once it is laid out for two
        // products.
        const float fullArea = balloon->GetWidth() * balloon->GetHeight();
        if (hidden) balloon->SetOrderShown(false);
        OnTray({"#B"});

        group->OnWorkFinish(task.get());
        EXPECT_EQ(group->GetState(), State::Ordering);
        EXPECT_EQ(group->GetOrderOverhead(), balloon) << "the same balloon, not a new one popping up";
        ASSERT_EQ(balloon->GetSlots().Count(), 2) << "A and the second B";
        EXPECT_LT(balloon->GetWidth() * balloon->GetHeight(), fullArea) << "laid out for what is left";
        // Laying out the slots again must not reveal a hidden order, so the remaining ones have to
        // stay fully transparent.
        for (const auto& slot : balloon->GetSlots()) EXPECT_EQ(slot->GetColor().alpha, hidden ? 0.0f : 1.0f);
        EXPECT_EQ(balloon->IsOrderShown(), !hidden);
    }
}

TEST_F(CustomerGroupDeliveryTest, AWrongProductHandsNothingOverAndLetsThePatientShowIt) {
    CustomerGroup* group = Ordering({{"A", "B"}});
    // The patient's script function is replaced by one that keeps its argument. This proves both
    // that it was called and that it received this very work task.
    world.Run("wrong = nil function p1:doWrongAnimation(t) wrong = t end");
    OnTray({"#C"});
    EXPECT_FALSE(group->DeliverProductsFromTray(task.get(), KX::utf8string()));
    EXPECT_TRUE(world.Run("return wrong == task").ToBoolean());
    EXPECT_EQ(group->GetState(), State::Ordering);
    EXPECT_EQ(group->GetServedProductCount(), 0);
    EXPECT_EQ(tray->GetProducts().Count(), 1);

    // A hero with more work waiting is not shown as wrong.
    world.Run("wrong = nil");
    // Without this the waiting task might not count as work for the hero. The assertion below
    // makes sure that it does, so the final check cannot pass for the wrong reason.
    world.Run("function hero:acceptsTask(t) return true end");
    hero->AddTask(std::make_shared<Task>(1000));
    ASSERT_TRUE(level->GetTaskSystem()->FindAcceptedTaskFor(hero));
    // Tray, step and state are the same as in the first attempt. Only the waiting task differs, so
    // it alone keeps the wrong animation from playing.
    group->DeliverProductsFromTray(task.get(), KX::utf8string());
    EXPECT_TRUE(world.Run("return wrong == nil").ToBoolean()) << "the hero has work waiting";
}

TEST_F(CustomerGroupDeliveryTest, OnlyAnOrderingGroupTakesProductsAndEveryHandOverShowsThePendingBonuses) {
    CustomerGroup* group = Ordering({{"A"}});
    OnTray({"#A"});
    // The tray holds just what the step wants, so the state is the only thing that stops the
    // hand-over.
    group->OverwriteState(State::Eating);
    shift->BeginPendingBonuses();
    // Booked by hand, since a refused delivery earns nothing itself. The check is that the refusal
    // still shows what was booked before it.
    shift->GetPendingBonuses()->AddFullOrder(group, 5, 1);
    EXPECT_FALSE(group->DeliverProductsFromTray(task.get(), KX::utf8string()));
    EXPECT_EQ(shift->GetPendingBonuses(), nullptr) << "the booked bonuses were shown";
    EXPECT_EQ(tray->GetProducts().Count(), 1);

    // A matched product whose minigame the level lacks stops the hand-over
    // early, but what was booked still shows.
    world.Run("level.productSettings = { ['#A'] = { minigame = 'xray' } }");
    group->OverwriteState(State::Ordering);
    shift->BeginPendingBonuses();
    shift->GetPendingBonuses()->AddFullOrder(group, 5, 1);
    // True here, unlike the refusal above, because a product on the tray did match the step, even
    // though the hand-over went no further.
    EXPECT_TRUE(group->DeliverProductsFromTray(task.get(), KX::utf8string()));
    EXPECT_EQ(shift->GetPendingBonuses(), nullptr);
}

TEST_F(CustomerGroupDeliveryTest, ADeliveredProductOfAChoiceGroupCountsOnceForEachOfItsGroups) {
    // One delivered #A raises both 'tea' and 'cups' by one. #B has no such setting, and its own
    // name must not turn up as a counter.
    world.Run("level.productSettings = { ['#A'] = { productChoiceGroup = { 'tea', 'cups' } } }");
    Player* player = GetCurrentGamePlayer();
    ASSERT_NE(player, nullptr);
    player->SetCurrentLevel(1, 1, 1);
    CustomerGroup* group = Ordering({{"A", "B"}});
    OnTray({"#A", "#B"});
    group->OnWorkFinish(task.get());
    EXPECT_EQ(player->GetProgressCount(1, KX::utf8string("tea")), 1);
    EXPECT_EQ(player->GetProgressCount(1, KX::utf8string("cups")), 1);
    EXPECT_EQ(player->GetProgressCount(1, KX::utf8string("#B")), 0) << "a product of no group counts nothing";
}

TEST_F(CustomerGroupDeliveryTest, ANamedProductOrACharacterTreatmentIsHandedOverWithoutTheTray) {
    CustomerGroup* named = Ordering({{"A", "B"}});
    EXPECT_TRUE(world.Run("return g:deliverProductsFromTray(task, '#B')").ToBoolean()) << "scripts name it too";
    // No "remove" line appears, as the tray was not involved, and no "order delivered" either,
    // because A is still owed.
    EXPECT_EQ(delivery->log, (Lines{"product #B", "to group"}));
    // A named product that the step does not ask for is refused, and the served count stays at the
    // one #B.
    EXPECT_FALSE(named->DeliverProductsFromTray(task.get(), KX::utf8string("#Z")));
    EXPECT_EQ(named->GetServedProductCount(), 1);

    world.Run(
        "level.productSettings = { ['#characterX'] = { gesture = 'wave' } } "
        "level.charactersTypes = 'walk_f' level.customAnimation = 'special'");
    CustomerGroup* group = Ordering({{"characterX"}, {"A"}});
    ASSERT_TRUE(group->IsCharacterStep());
    sounds.asked.clear();
    delivery->log.clear();
    EXPECT_TRUE(group->DeliverProductsFromTray(task.get(), KX::utf8string()));
    EXPECT_EQ(group->GetCurrentProduct().Bytes(), "#characterX");
    EXPECT_TRUE(group->IsCharacterStepActive());
    EXPECT_TRUE(Played("gen_take_notes:sound"));
    // "order delivered" is written although the step with A is still to come, so it marks a
    // completed step and not the whole order. A step of one product brings no "full order" line.
    EXPECT_EQ(delivery->log, (Lines{"product #characterX", "to group", "order delivered"}));
    EXPECT_EQ(group->GetState(), State::Eating) << "the step is complete";
}

TEST_F(CustomerGroupDeliveryTest, AFinishedStepLeadsToTheNextStepTheTableClickTheNextStationOrPaying) {
    // More steps: the table is occupied again and the group thinks (or orders at once).
    CustomerGroup* group = Ordering({{"A"}, {"B"}});
    group->OverwriteState(State::Eating);
    // The script hook is given the step that was just finished. It records #A even though the
    // order has moved on to its second step by the time it is checked.
    world.Run("stepDone = nil function level:onCustomerGroupStepDone(step, g) stepDone = step.productNames[1] end");
    group->OnStepDone();
    EXPECT_EQ(group->GetOrder()->GetCurrentStepIndex(), 1);
    EXPECT_EQ(group->GetState(), State::Thinking);
    EXPECT_EQ(table->GetTableState(), TableState::Occupied);
    EXPECT_EQ(world.Run("return stepDone").ToString().Bytes(), "#A");

    // The last step with the table click.
    world.Run("level.clickTableToPay = true");
    // The same group goes on with its second step, which is its last, so this time there is no
    // next step to think about.
    group->OverwriteState(State::Eating);
    group->OnStepDone();
    EXPECT_EQ(group->GetState(), State::WaitingForTableClick);
    OnTray({"#B"});
    // The same call that delivers products to an ordering group only sends this one off to pay.
    // The #B on the tray would fit the last step, and it staying there shows that no delivery was
    // tried.
    group->OnWorkFinish(task.get());
    EXPECT_EQ(group->GetState(), State::LookingForCounterPositionToPay) << "the click ends the visit";
    EXPECT_EQ(tray->GetProducts().Count(), 1) << "and hands nothing over";
}

TEST_F(CustomerGroupDeliveryTest, ALastStepWithAFurtherStationDirtiesTheTableAndWaitsAtTheLookout) {
    CustomerGroup* group = Ordering({{"A"}});
    // Adds one more station to a group already seated at its table, so finishing its only step
    // does not end the visit.
    group->Setup(world.Run("return { allowConstructEmpty = true, worklocation = { 'table_bath' } }"));
    group->OverwriteState(State::Eating);
    EXPECT_FALSE(group->IsMovedOn());
    group->OnStepDone();
    EXPECT_EQ(group->GetState(), State::WaitingAtLookout);
    EXPECT_TRUE(group->IsMovedOn()) << "back in the wait zone after a step";
    EXPECT_EQ(group->GetPlace().Bytes(), "table_bath");
    EXPECT_TRUE(group->HasOrdered());
    // The group is not coming back to this table, so it is left dirty. When another step follows
    // at the same table it becomes occupied instead.
    EXPECT_EQ(table->GetTableState(), TableState::Dirty);
}

TEST_F(CustomerGroupDeliveryTest, AfterTheLastDeliveryAGroupThatSkipsThinkingGoesToPay) {
    // Going straight to pay takes both the key and the last step. This group has the key but a
    // second step to come, the next has both, and the last one has no key; only the middle one
    // skips eating.
    CustomerGroup* eats = Ordering({{"A"}, {"B"}}, "skipThinkAfterFirstStep = true");
    eats->AdvanceAfterDelivery();
    EXPECT_EQ(eats->GetState(), State::Eating) << "a step still follows";

    CustomerGroup* pays = Ordering({{"A"}}, "skipThinkAfterFirstStep = true");
    pays->AdvanceAfterDelivery();
    EXPECT_EQ(pays->GetState(), State::LookingForCounterPositionToPay);

    CustomerGroup* thinks = Ordering({{"A"}});
    thinks->AdvanceAfterDelivery();
    EXPECT_EQ(thinks->GetState(), State::Eating);
}

TEST_F(CustomerGroupDeliveryTest, ServedAndClickTargetsFollowTheState) {
    CustomerGroup* group = Ordering({{"A"}});
    EXPECT_EQ(group->GetServedObject(), table);
    group->OverwriteState(State::Paying);
    // A paying group is served at its main customer instead of at the table.
    EXPECT_EQ(group->GetServedObject(), group->GetMainCustomer());

    // The caller passes in the target to use when the table is not the right one, and gets that
    // same object back.
    KX::GameNode* fallback = group->GetMainCustomer();
    group->OverwriteState(State::Eating);
    EXPECT_EQ(group->GetClickTarget(fallback), table) << "just after its last hearts";
    group->CreateMoodHearts(100000);
    EXPECT_EQ(group->GetClickTarget(fallback), fallback) << "long after its last hearts";
    world.Run("g.moodForceShow = true");
    EXPECT_EQ(group->GetClickTarget(fallback), table) << "forced hearts keep the table the target";
    group->OverwriteState(State::Ordering);
    world.Run("g.moodForceShow = true");
    // The hearts are still forced, so it is the change from Eating to Ordering that brings the
    // fallback back.
    EXPECT_EQ(group->GetClickTarget(fallback), fallback);
}

}  // namespace
