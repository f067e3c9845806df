// A seated group's orders: the visits of a custom-order group, the table's
// fixed products, the menu step, the settings its items take, regenerating
// a step, and the balloons with their badge, pointers and heart.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "source/game/places/TableQueue.h"
#include "source/game/products/Order.h"
#include "source/game/products/OrderBalloon.h"
#include "tests/source/game/patients/CustomerGroupTestSupport.h"

namespace {

namespace State = CustomerGroupState;
using Names = std::vector<std::string>;

using GroupTest::Steps;

// Logs that the group was handed on and does nothing else, so if a test then finds the group
// eating, this override did not make that change of state.
class RecordingContinue : public GroupTest::RecordingHandler {
public:
    void ContinueAfterOrder(CustomerGroup*) override { calls.push_back("continue"); }
};

class CustomerGroupOrderTest : public GroupTest::GroupFixture {
protected:
    // Installs a scripted generator that stores its arguments in the global asked and returns
    // whatever the global generated holds at that moment. A test therefore assigns generated
    // before it creates an order, and can swap it between two orders.
    CustomerGroupOrderTest() {
        KX::Random::Seed(77);
        world.Run(
            "function level.generateOrderDescription(steps, size, g) "
            "  asked = { steps = steps, size = size, g = g } "
            "  return { steps = generated } "
            "end");
    }
    // A group of that size at a fresh table (with the table's extra keys).
    CustomerGroup* Seated(int size, const std::string& groupKeys, const std::string& tableKeys = "") {
        // The counter goes up before the name is built, so the first table is t1 and tables then
        // holds the number of the newest one. The slot test uses this to reach its table from
        // script.
        Table* table = AddTable("t" + std::to_string(++tables), 100, 100, tableKeys);
        CustomerGroup* group = Group(size);
        // The keys are copied before the group is seated, so they are in place for whatever reads
        // them from AssignTable on.
        if (!groupKeys.empty()) world.Run("for k, v in pairs({ " + groupKeys + " }) do g[k] = v end");
        group->AssignTable(table);
        return group;
    }
    int tables = 0;
};

// Three visits share one generated list: the counts 2, 0 and 1 cut it into s1 and s2, then
// nothing, then s3. The table's own product T turns up in none of them, so the group's custom
// order takes precedence.
TEST_F(CustomerGroupOrderTest, ACustomOrderGroupTakesItsVisitsStepsFromTheGeneratedDescriptionInTurn) {
    world.Run("generated = { { 's1', 'x' }, { 's2' }, { 's3' } }");
    CustomerGroup* group = Seated(1, "customOrder = true, nrOrdersPerTable = { 2, 0, 1 }, orderSteps = 3",
                                  "hasCustomOrder = true, customOrderProducts = 'T'");
    const int32_t mood = group->GetMood();

    group->CreateOrder();
    // Of the step { 's1', 'x' } just the first product is taken, and the names gain a leading #.
    EXPECT_EQ(Steps(group), (Names{"#s1", "#s2"}));
    EXPECT_FALSE(group->IsOnlyAction());
    // The remembered key is the last step of this visit, stored without the #.
    EXPECT_EQ(shift->GetLastOrderKey().Bytes(), "s2");
    EXPECT_EQ(world.Run("return asked.steps").ToNumber(), 3);
    EXPECT_TRUE(world.Run("return asked.g == g").ToBoolean());

    group->CreateOrder();
    EXPECT_TRUE(group->IsOnlyAction()) << "the second visit takes no step";
    EXPECT_EQ(Steps(group), Names{});
    // An empty visit still counts as one served product and lifts the mood by one.
    EXPECT_EQ(group->GetServedProductCount(), 1);
    EXPECT_EQ(group->GetMood(), mood + 1);

    group->CreateOrder();
    // The first visit used two entries and the second none, so this one starts at the third.
    EXPECT_EQ(Steps(group), (Names{"#s3"}));
    EXPECT_FALSE(group->IsOnlyAction());
    EXPECT_EQ(group->GetOrdersCreated(), 3);
    EXPECT_TRUE(world.Run("return g.customOrder").ToBoolean()) << "the generated path keeps the flag";
}

// In a table's product list a comma separates choices and a semicolon separates the steps of one
// choice. With "A,B" and A ordered last, B is what remains; with "A" alone there is no
// alternative, so A comes again. "X;Y" is one choice of two steps and is remembered whole.
TEST_F(CustomerGroupOrderTest, ATablesProductsAvoidTheLevelsLastChoiceWhileAnotherRemains) {
    shift->AddPossibleProduct(KX::utf8string("#p"));
    shift->AddPossibleProduct(KX::utf8string("#q"));
    struct Case {
        const char* products;
        const char* last;
        Names steps;
        const char* lastAfter;
    };
    // The word all stands for the level's possible products. Their names already carry a #, which
    // stays in the remembered key too.
    const Case cases[] = {
        {"A,B", "A", {"#B"}, "B"},   {"A", "A", {"#A"}, "A"}, {"X;Y", "", {"#X", "#Y"}, "X;Y"},
        {"all", "#p", {"#q"}, "#q"}, {",A", "A", {""}, ""},
    };
    for (const Case& c : cases) {
        // The pick can be random, so a single round might give the right product by chance.
        for (int round = 0; round < 8; ++round) {
            // CreateOrder overwrites this key, so it is put back in each round. Otherwise the
            // second round of "A,B" would start from B and order A.
            shift->SetLastOrderKey(KX::utf8string(c.last));
            CustomerGroup* group =
                Seated(1, "customOrder = false",
                       std::string("hasCustomOrder = true, customOrderProducts = '") + c.products + "'");
            group->CreateOrder();
            const Names steps = Steps(group);
            EXPECT_EQ(steps, c.steps) << c.products << " round " << round;
            EXPECT_FALSE(group->IsOnlyAction());
            // customOrder went in as false and is nil after the order, while the generated path
            // leaves its true in place.
            EXPECT_TRUE(world.Run("return g.customOrder == nil").ToBoolean());
            EXPECT_EQ(shift->GetLastOrderKey().Bytes(), c.lastAfter);
        }
    }
}

// The global generated is not set here, so the generator has no steps to offer and both results
// come from the table's list.
TEST_F(CustomerGroupOrderTest, TableProductsOfAllWithoutPossibleProductsOrNoneAtAll) {
    CustomerGroup* all = Seated(1, "", "hasCustomOrder = true, customOrderProducts = 'all'");
    all->CreateOrder();
    EXPECT_EQ(Steps(all), (Names{"#all"})) << "with nothing to offer the word itself is ordered";

    CustomerGroup* empty = Seated(1, "", "hasCustomOrder = true, customOrderProducts = ''");
    const int32_t mood = empty->GetMood();
    empty->CreateOrder();
    EXPECT_TRUE(empty->IsOnlyAction());
    EXPECT_EQ(Steps(empty), Names{});
    EXPECT_EQ(empty->GetServedProductCount(), 1);
    EXPECT_EQ(empty->GetMood(), mood + 1);
}

// A numeric size of 0 means no order is made, while the text '0' gets a normal one. The test never
// calls CreateOrder: seating the group through the queue leads to it.
TEST_F(CustomerGroupOrderTest, AGroupThatOrdersNothingIsHandedOnAndEatsInsteadOfWaitingToBeServed) {
    TableQueue queue;
    struct Case {
        const char* size;
        bool continued;
    };
    const Case cases[] = {{"0", true}, {"'0'", false}};
    for (const Case& c : cases) {
        world.Run("generated = { { 'A' } }");
        CustomerGroup* group = Seated(1, std::string("orderSize = ") + c.size);
        KX::SmartPtr<RecordingContinue> handler(new RecordingContinue());
        handler->SetName(KX::utf8string("table"));
        level->GetGameLayer()->AddChild(handler.Get());
        // The handler is looked up by name, so it must be named and in the game layer before this
        // call.
        group->ResolveHandler();
        queue.SeatGroup(group);
        const bool continued =
            std::find(handler->calls.begin(), handler->calls.end(), "continue") != handler->calls.end();
        EXPECT_EQ(continued, c.continued) << c.size;
        if (c.continued) {
            // There is no order object at all, rather than an order without steps.
            EXPECT_EQ(group->GetOrder(), nullptr);
            EXPECT_EQ(group->GetState(), State::Eating) << "nothing to serve: on to the meal";
        } else {
            EXPECT_EQ(Steps(group), (Names{"#A"})) << "a text size is no size of 0";
            EXPECT_EQ(group->GetState(), State::Ordering);
        }
        // The next round adds another handler named "table". Retiring and renaming this one keeps
        // the next lookup from meeting two of that name.
        handler->SetObsolete(true);
        handler->SetName(KX::utf8string("gone"));
    }
}

// The menu step goes in front of the generated ones and repeats one product for each patient, so a
// group of two gets #menu-z+#menu-z.
TEST_F(CustomerGroupOrderTest, AFirstMenuStepHoldsOneKnownMenuProductPerPatient) {
    world.Run("generated = { { 'A' } }");
    CustomerGroup* none = Seated(2, "firstOrderMenu = true");
    none->CreateOrder();
    EXPECT_EQ(Steps(none), (Names{"#menu-z+#menu-z", "#A"})) << "no menu known: the last letter";

    shift->AddPossibleProduct(KX::utf8string("#menu-c"));
    shift->AddPossibleProduct(KX::utf8string("#menu-b"));
    CustomerGroup* group = Seated(3, "firstOrderMenu = true");
    group->CreateOrder();
    EXPECT_EQ(Steps(group), (Names{"#menu-b+#menu-b+#menu-b", "#A"}));

    // The menu step stays when the step is generated again.
    world.Run("generated = { { 'N' } }");
    // The current step is the menu step, so the new product N turns up nowhere, and the #A behind
    // it stays as well.
    group->RegenerateCurrentStep();
    EXPECT_EQ(Steps(group), (Names{"#menu-b+#menu-b+#menu-b", "#A"}));
}

// Settings are found under the product's name with its #. A value of the wrong type is not
// converted but replaced by the default: 'much' gives 0 and the sound 5 gives none, while the
// number 2.7 is cut to 2. The flag needs a real true, so 1 does not set it.
TEST_F(CustomerGroupOrderTest, ItemsTakeTheirProductsSettingsAndTheLastProductNamesTheOrdersKind) {
    shift->AddPossibleProduct(KX::utf8string("#xray"));
    world.Run(
        "level.productSettings = { "
        "  ['#A'] = { increaseHappiness = 2.7, deliverSound = 'ding', ignoreHeroAnim = true, gesture = 'wave' }, "
        "  ['#B'] = { increaseHappiness = 'much', deliverSound = 5, ignoreHeroAnim = 1, gesture = true } } "
        "generated = { { 'A', 'B' }, { '#xray' } }");
    CustomerGroup* group = Seated(1, "");
    group->CreateOrder();
    Order* order = group->GetOrder();
    ASSERT_NE(order, nullptr);
    const OrderItem a = order->GetStep(0)->GetItemsToDeliver()[0];
    const OrderItem b = order->GetStep(0)->GetItemsToDeliver()[1];
    EXPECT_EQ(a.moodValue, 2);
    EXPECT_EQ(a.deliverySound.Bytes(), "ding");
    EXPECT_TRUE(a.noDefaultWorkStart);
    EXPECT_EQ(b.moodValue, 0);
    EXPECT_EQ(b.deliverySound.Bytes(), "");
    EXPECT_FALSE(b.noDefaultWorkStart);
    // The kind is taken from the end of the whole order, #xray, while the two checks below look at
    // the start of the current step, A. One order can therefore be of the minigame kind and a
    // gesture order at once.
    EXPECT_EQ(group->GetOrderKind(), 2) << "the last product is a minigame tag";
    EXPECT_TRUE(group->IsGestureOrder()) << "the current step's first product is a gesture";
    EXPECT_FALSE(group->IsMinigameOrder()) << "the current step's first product is no minigame";

    world.Run("generated = { { 'B' } }");
    CustomerGroup* gesture = Seated(1, "");
    gesture->CreateOrder();
    // B sets gesture to a plain true instead of a name, which is enough for kind 1.
    EXPECT_EQ(gesture->GetOrderKind(), 1);

    // A class the factory does not know leaves the group with no order.
    world.Run("function level.generateOrderDescription() return { class = 'Nothing', steps = { { 'A' } } } end");
    CustomerGroup* unknown = Seated(1, "");
    unknown->CreateOrder();
    EXPECT_EQ(unknown->GetOrder(), nullptr);
    EXPECT_FALSE(unknown->IsGestureOrder());
}

// The number of items left is an upper limit for the new step. With A delivered two of three
// remain, so N3 is dropped; when just M is offered, the step shrinks to one item.
TEST_F(CustomerGroupOrderTest, RegeneratingAStepKeepsAsManyItemsAsRemained) {
    world.Run("generated = { { 'A', 'B', 'C' } }");
    CustomerGroup* group = Seated(1, "");
    group->CreateOrder();
    group->GetOrder()->GetCurrentStep()->Deliver(KX::utf8string("#A"), false);
    world.Run("generated = { { 'N1', 'N2', 'N3' } }");
    group->RegenerateCurrentStep();
    EXPECT_EQ(Steps(group), (Names{"#N1+#N2"}));
    world.Run("generated = { { 'M' } }");
    group->RegenerateCurrentStep();
    EXPECT_EQ(Steps(group), (Names{"#M"}));
}

TEST_F(CustomerGroupOrderTest, TheBalloonCountsDownItsBadgeAndShowsTheKindAndTheHeartsOfTheStep) {
    Picture("treatment_count:gamescene", 20, 20, 5);
    Picture("balloon_pointer_minigame:gamescene", 10, 10);
    Picture("balloon_pointer_general:gamescene", 10, 10);
    Picture("mood_heart_little:gamescene", 10, 10);
    Picture("double_heart:gamescene", 10, 10);
    shift->AddPossibleProduct(KX::utf8string("#xray"));
    world.Run(
        "level.productSettings = { ['#A'] = { increaseHappiness = 2 } } generated = { { 'A', 'B' }, { '#xray' } }");
    Table* table = AddTable("t0", 100, 100);
    CustomerGroup* group = Group(1);
    group->Setup(world.Run("return { allowConstructEmpty = true, nrOrdersPerTable = { 5 } }"));
    group->AssignTable(table);
    group->SetPlace(KX::utf8string("table"));
    group->CreateOrder();
    ASSERT_EQ(group->GetOrderCount(), 5);

    // The frame is the count before the balloon minus one, held at 0: the first balloon has 5 and
    // shows 4, the fifth has 1 and shows 0, and the sixth has 0 and still shows 0.
    const int frames[] = {4, 3, 2, 1, 0, 0};
    for (int frame : frames) {
        group->CreateOrderOverhead(true);
        auto* balloon = dynamic_cast<OrderBalloon*>(group->GetOrderOverhead());
        ASSERT_NE(balloon, nullptr);
        EXPECT_EQ(table->GetOverhead().Get(), balloon);
        EXPECT_EQ(balloon->GetParent(), table) << "a group at a table hangs its balloon in the table";
        auto* badge = balloon->FindChild<KX::Sprite>(KX::utf8string("OrderSize"), false);
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->GetFrame(), frame);
        EXPECT_EQ(badge->GetX(), -0.5f * balloon->GetWidth());
    }
    // Six balloons take the count from 5 to -1; unlike the frame, it is not held at 0.
    EXPECT_EQ(group->GetOrderCount(), -1);

    auto* balloon = dynamic_cast<OrderBalloon*>(group->GetOrderOverhead());
    auto* quick = balloon->FindChild<KX::Sprite>(KX::utf8string("tip_quickfill"), false);
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(quick, group->GetQuickFillPointer());
    // The current step holds A and B, so the minigame picture follows from the order's kind, which
    // #xray in the later step decides.
    EXPECT_EQ(quick->GetImage(), pictures["balloon_pointer_minigame:gamescene"]);
    EXPECT_EQ(quick->GetY(), -7.0f);
    EXPECT_EQ(balloon->FindChild<KX::Sprite>(KX::utf8string("tip"), false)->GetImage(),
              pictures["balloon_pointer_minigame:gamescene"]);
    auto* heart = balloon->FindChild<KX::Sprite>(KX::utf8string("HeartIcon"), false);
    // #A is still undelivered and worth 2, which brings up the double heart.
    EXPECT_EQ(heart->GetImage(), pictures["double_heart:gamescene"]);

    // Without its happy product the step shows the little heart; a later
    // balloon without first shows neither badge nor heart.
    group->GetOrder()->GetCurrentStep()->Deliver(KX::utf8string("#A"), false);
    group->CreateOrderOverhead(true);
    balloon = dynamic_cast<OrderBalloon*>(group->GetOrderOverhead());
    EXPECT_EQ(balloon->FindChild<KX::Sprite>(KX::utf8string("HeartIcon"), false)->GetImage(),
              pictures["mood_heart_little:gamescene"]);
    group->CreateOrderOverhead(false);
    balloon = dynamic_cast<OrderBalloon*>(group->GetOrderOverhead());
    EXPECT_EQ(balloon->FindChild(KX::utf8string("HeartIcon"), false), nullptr);
    // The balloon made with true took the count from -1 to -2; the one made with false left it
    // alone.
    EXPECT_EQ(group->GetOrderCount(), -2);

    // Removing it clears the quick bonus and the table's overhead.
    group->GetQuickBonusTimer().SetRunningFlag(true);
    group->RemoveOrderOverhead(false);
    EXPECT_EQ(group->GetOrderOverhead(), nullptr);
    EXPECT_EQ(table->GetOverhead().Get(), nullptr);
    EXPECT_TRUE(balloon->IsObsolete());
    EXPECT_FALSE(group->GetQuickBonusTimer().IsRunningFlag());
}

TEST_F(CustomerGroupOrderTest, TheSlotsPerRowComeFromTheGroupElseItsTable) {
    CustomerGroup* alone = Group(1);
    EXPECT_EQ(alone->GetOrderMaxHorizontalSlotCount(), 2);
    CustomerGroup* group = Seated(1, "");
    world.Run("t" + std::to_string(tables) + ".orderMaxHorizontalSlotCount = 3");
    EXPECT_EQ(group->GetOrderMaxHorizontalSlotCount(), 3);
    world.Run("g.orderMaxHorizontalSlotCount = 4.9");
    EXPECT_EQ(group->GetOrderMaxHorizontalSlotCount(), 4);
}

TEST_F(CustomerGroupOrderTest, AStationIconNamesItsFreeTablePlaceAndOneUpgrade) {
    Table* first = AddTable("x1", 0, 0, "place = 'table_x'");
    Table* second = AddTable("x2", 0, 0, "place = 'table_x'");
    AddTable("b1", 0, 0, "place = 'bath'")->SetUpgradeMark(true);
    CustomerGroup* group = Group(1);
    EXPECT_EQ(group->GetStationIconName(KX::utf8string("table_x")).Bytes(), "table_x");
    first->SetUpgradeMark(true);
    // Both tables of the place are marked, so the result does not depend on which one the lookup
    // takes.
    second->SetUpgradeMark(true);
    EXPECT_EQ(group->GetStationIconName(KX::utf8string("table_x")).Bytes(), "table_x_upgrade");
    EXPECT_EQ(group->GetStationIconName(KX::utf8string("bath")).Bytes(), "bath_upgrade");
    // No table stands at this place, so the name stays plain.
    EXPECT_EQ(group->GetStationIconName(KX::utf8string("table_y")).Bytes(), "table_y");

    // The station balloon shows the next work location's icon with the badge.
    Picture("treatment_count:gamescene", 20, 20, 5);
    group->Setup(world.Run("return { allowConstructEmpty = true, worklocation = { 'bath' } }"));
    // One work location gives a count of 1, so the badge shows frame 1 - 1 = 0 and the count ends
    // at 0.
    ASSERT_EQ(group->GetOrderCount(), 1);
    group->UpdateOrderCount(true);
    Customer* main = group->GetMainCustomer();
    // Without a table the balloon is registered with the main patient, and removing it must clear
    // that link too.
    EXPECT_EQ(main->GetOverhead().Get(), group->GetOrderOverhead());
    EXPECT_EQ(group->GetOrderOverhead()->FindChild<KX::Sprite>(KX::utf8string("OrderSize"), false)->GetFrame(), 0);
    EXPECT_EQ(group->GetOrderCount(), 0);
    group->RemoveOrderOverhead(false);
    EXPECT_EQ(main->GetOverhead().Get(), nullptr);
}

}  // namespace
