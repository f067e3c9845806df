// Orders and their steps: matching the tray's products, the level script's
// trigger and hook, counting, descriptions and the script classes.

#include "source/game/products/Order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/game/products/Step.h"
#include "source/game/profile/MazPlayer.h"
#include "tests/source/game/products/ProductTestSupport.h"

namespace {

// Checks orders and their steps through both the C++ calls and the Lua tables that scripts see. A
// test writes an order as Lua text, stocks the tray by product name, delivers, and then compares
// the items left, the items delivered and the products still on the tray. The Lua globals are
// shared state: the order made last is "order", and the level's replaced fireTrigger appends one
// line per call to "triggers". Assertions therefore depend on the deliveries made earlier in the
// same test.
std::vector<std::string> Names(const KX::KXVector<OrderItem>& items) {
    std::vector<std::string> names;
    for (const OrderItem& item : items) names.push_back(item.name.Bytes());
    return names;
}

class OrderTest : public ProductTest::ProductFixture {
protected:
    // The trigger list and the offered products must exist before any order is made, because a '#'
    // name that is not offered is dropped when a description is read. A fatal failure here skips
    // the test body, so the tests use the tray without checking it for null.
    void SetUp() override {
        world.Run(R"(
            triggers = {}
            level.fireTrigger = function(self, name, delivered, item)
                table.insert(triggers, name .. " " .. delivered .. " " .. item)
            end
        )");
        for (const char* name : {"#a", "#b", "#c"}) shift->AddPossibleProduct(KX::utf8string(name));
        tray = AddTray();
        ASSERT_NE(tray, nullptr);
    }

    // An order made by the factory from the description, known to scripts as "order".
    std::shared_ptr<Order> MakeOrder(const std::string& description) {
        // The text is evaluated as a Lua expression, so it has to be a table constructor. A second
        // call rebinds the global "order", and later script lines then talk to the newer order
        // while the C++ pointer to the older one stays valid.
        auto order = std::make_shared<Order>();
        order->Setup(world.Run("return " + description));
        world.State()->GetGlobals()["order"] = order->GetTable();
        return order;
    }

    void FillTray(std::initializer_list<const char*> names) {
        // A fatal assertion returns only from this helper; the calling test carries on with a
        // partly filled tray.
        for (const char* name : names) ASSERT_NE(tray->AddProduct(KX::utf8string(name), KX::LuaVar()), nullptr);
    }

    std::vector<std::string> Triggers() {
        std::vector<std::string> lines;
        const KX::LuaVar list = world.Run("return triggers");
        // Lua lists start at 1, so the last index is the length itself.
        for (int i = 1; i <= list.GetLength(); ++i) lines.push_back(list.Get(i).ToString().Bytes());
        return lines;
    }

    Tray* tray = nullptr;
};

// The step wants #a, #b, #a and the tray holds #a, #a, #c. Each #a on the tray takes one #a item,
// #c matches nothing, and #b stays to be delivered.
TEST_F(OrderTest, DeliveryTakesMatchingItemsInTrayOrderAndLeavesTheTrayAlone) {
    auto order = MakeOrder("{ steps = { { '#a', '#b', '#a' } } }");
    FillTray({"#a", "#a", "#c"});
    world.Run(
        "seen = nil; level.onDeliver = function(lvl, o, names, group) seen = { lvl, o, names, group } return 1 end");

    KX::KXVector<KX::SmartPtr<KX::Sprite>> products;
    KX::KXVector<OrderItem> items;
    // onDeliver answering 1 is not true.
    EXPECT_FALSE(order->Deliver(world.Run("return 'group'"), products, items, tray));

    EXPECT_EQ(Names(items), (std::vector<std::string>{"#a", "#a"}));
    ASSERT_EQ(products.Count(), 2);
    // The results are the tray's own sprites, not copies. This C++ call leaves them on the tray,
    // which is why three products are still counted below.
    EXPECT_EQ(products[0].Get(), tray->GetProducts()[0].Get());
    EXPECT_EQ(products[1].Get(), tray->GetProducts()[1].Get());
    EXPECT_EQ(Triggers(), (std::vector<std::string>{"orderDelivered #a #a", "orderDelivered #a #a"}));
    EXPECT_EQ(Names(order->GetCurrentStep()->GetItemsToDeliver()), (std::vector<std::string>{"#b"}));
    EXPECT_EQ(tray->GetProducts().Count(), 3);
    EXPECT_TRUE(world
                    .Run("return seen[1] == level and seen[2] == order and #seen[3] == 2 and seen[3][1] == '#a' "
                         "and seen[4] == 'group'")
                    .ToBoolean());

    // Only the boolean true counts.
    for (const char* answer : {"'yes'", "nil", "false"}) {
        world.Run(std::string("level.onDeliver = function() return ") + answer + " end");
        EXPECT_FALSE(order->Deliver(KX::LuaVar(), products, items, tray)) << answer;
    }
    // By now the step wants only #b, which the tray lacks, so nothing matches. The hook is still
    // asked, and its answer alone decides the result.
    world.Run("level.onDeliver = function() return true end");
    EXPECT_TRUE(order->Deliver(KX::LuaVar(), products, items, tray));
}

TEST_F(OrderTest, AHotProductCountsOnceForTheProfileAndBlockedSlotsAreSkipped) {
    auto* player = dynamic_cast<MazPlayer*>(GetCurrentGamePlayer());
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->GetTrophyManager(), nullptr);
    world.Run("level.productSettings = { ['#c'] = { hot = true }, ['#a'] = { hot = false } }");
    auto order = MakeOrder("{ steps = { { '#a', '#c' } } }");
    FillTray({"#a", "#c"});
    // Blocking the first product leaves #c as the only one that can match, although the order
    // wants #a as well.
    tray->GetProducts()[0]->SetTag(TrayProductTag::Blocked);

    // The statistics belong to the current player, so the test compares against the earlier value
    // instead of assuming zero.
    const int before = player->GetGameStatistics().GetHotProductsServed();
    KX::KXVector<KX::SmartPtr<KX::Sprite>> products;
    KX::KXVector<OrderItem> items;
    order->Deliver(KX::LuaVar(), products, items, tray);
    EXPECT_EQ(Names(items), (std::vector<std::string>{"#c"}));
    EXPECT_EQ(player->GetGameStatistics().GetHotProductsServed(), before + 1);
}

// Unlike the C++ call, the script's deliver ignores the blocked tag, takes the matched products
// off the tray, and returns their names, or nil when nothing matched.
TEST_F(OrderTest, TheScriptsDeliveryTakesBlockedSlotsTooAndFliesTheProductsOff) {
    auto order = MakeOrder("{ steps = { { '#a', '#b' } } }");
    FillTray({"#a", "#c", "#b"});
    tray->GetProducts()[0]->SetTag(TrayProductTag::Blocked);
    const KX::LuaVar names = world.Run("return order:deliver(nil, tray)");
    ASSERT_TRUE(names.IsTable());
    EXPECT_EQ(names.GetLength(), 2);
    ASSERT_EQ(tray->GetProducts().Count(), 1);
    EXPECT_EQ(tray->GetProducts()[0]->GetName(), "#c");
    EXPECT_TRUE(world.Run("return order:deliver(nil, tray) == nil").ToBoolean());

    // A hook answering true keeps the products on the tray.
    auto kept = MakeOrder("{ steps = { { '#c' } } }");
    world.Run("level.onDeliver = function() return true end");
    EXPECT_TRUE(world.Run("return order:deliver(nil, tray)[1] == '#c'").ToBoolean());
    EXPECT_EQ(tray->GetProducts().Count(), 1);
}

TEST_F(OrderTest, StepsMatchVariantsOneWayAndCountByName) {
    Step step;
    for (const char* name : {"tea", "#xray", "", "#tea#milk", "#tea"}) step.AddProduct(KX::utf8string(name));
    EXPECT_EQ(Names(step.GetOriginalItems()), (std::vector<std::string>{"#tea", "#xray", "", "#tea#milk", "#tea"}));
    // The count ignores a bracketed variant and looks inside compound names: #tea twice and
    // #tea#milk once make 3.
    EXPECT_EQ(step.CountProduct(KX::utf8string("tea")), 3);
    EXPECT_EQ(step.CountProduct(KX::utf8string("tea[hot]")), 3);

    // A product's variant matches the plain item; a plain product no variant item.
    Step variant;
    variant.AddProduct(KX::utf8string("#tea[hot]"));
    EXPECT_TRUE(variant.Deliver(KX::utf8string("#tea"), true).IsEmpty());
    EXPECT_EQ(step.Deliver(KX::utf8string("#tea[hot]"), true).name, "#tea");
    EXPECT_EQ(Triggers(), (std::vector<std::string>{"orderDelivered #tea[hot] #tea"}));

    // Unrecorded removal leaves no trace; deliverAll fires nothing.
    EXPECT_TRUE(step.RemoveProduct(KX::utf8string("#xray"), false));
    EXPECT_FALSE(step.RemoveProduct(KX::utf8string("#xray"), false));
    // Four items are left after #tea was delivered and #xray removed: none of them is #xray, so
    // the delivered list ends as #tea, the empty name, #tea#milk, #tea. The recent list keeps only
    // the item that was delivered singly.
    step.DeliverAll();
    EXPECT_EQ(Names(step.GetDeliveredItems()), (std::vector<std::string>{"#tea", "", "#tea#milk", "#tea"}));
    EXPECT_EQ(Names(step.GetRecentlyDelivered()), (std::vector<std::string>{"#tea"}));
    EXPECT_TRUE(step.GetItemsToDeliver().IsEmpty());
    EXPECT_EQ(Triggers().size(), 1u);
}

TEST_F(OrderTest, CountingItemsToDeliverTakesOneProductAnItemByExactName) {
    auto order = MakeOrder("{ steps = { { '#a', '#a', '#b', '#c' } } }");
    FillTray({"#a", "#b"});
    tray->AddProduct(KX::utf8string("#c[big]"), KX::LuaVar());
    // One #a and the #b count, giving 2. The second #a item has no product left for it, and
    // #c[big] is not counted for #c here, though Deliver accepts a variant for a plain item.
    EXPECT_EQ(order->CountItemsToDeliver(tray), 2);
    EXPECT_EQ(order->CountItemsToDeliver(nullptr), 0);
    EXPECT_EQ(world.Run("return order:countItemsToDeliver(tray)").ToNumber(), 2);
}

TEST_F(OrderTest, DescriptionsKeepOnlyOfferedProductsAndReadTheStepIndex) {
    struct Case {
        const char* description;
        int steps;
        int current;
        std::vector<std::string> firstStep;
    };
    // A name without '#' gains one and is kept even if it is not offered, while '#x' is dropped. A
    // fractional step index is cut, so 1.9 becomes 1.
    const Case cases[] = {
        {"{ '#a', '#x', 'plain' }", 1, 0, {"#a", "#plain"}},
        {"{ items = { '#x' } }", 0, 0, {}},
        {"{ step = 1.9, steps = { { '#a' }, '#zz', 7 } }", 2, 1, {"#a"}},
        {"{ steps = { '' } }", 1, 0, {""}},
    };
    for (const Case& c : cases) {
        auto order = MakeOrder(c.description);
        SCOPED_TRACE(c.description);
        EXPECT_EQ(order->GetStepCount(), c.steps);
        EXPECT_EQ(order->GetCurrentStepIndex(), c.current);
        if (c.steps > 0) {
            EXPECT_EQ(Names(order->GetStep(0)->GetItemsToDeliver()), c.firstStep);
        }
    }
    // An index past the single step is kept, not clamped: the current step is null in C++ and nil
    // in Lua, and delivery returns false.
    auto past = MakeOrder("{ step = 5, '#a' }");
    EXPECT_EQ(past->GetCurrentStep(), nullptr);
    EXPECT_TRUE(world.Run("return order.currentStep == nil").ToBoolean());
    KX::KXVector<KX::SmartPtr<KX::Sprite>> products;
    KX::KXVector<OrderItem> items;
    EXPECT_FALSE(past->Deliver(KX::LuaVar(), products, items, tray));
}

TEST_F(OrderTest, InsertedStepsGoFirstOrLastAndReplacingNeedsAnotherCurrentStep) {
    auto order = MakeOrder("{ '#a', '#b', '#c' }");
    auto front = std::make_shared<Step>();
    auto back = std::make_shared<Step>();
    order->InsertStep(front, 0);
    // A position beyond the end appends, so the steps are now front, the described one, back, and
    // index 1 selects the described one.
    order->InsertStep(back, 99);
    EXPECT_EQ(order->GetStep(0), front.get());
    EXPECT_EQ(order->GetStep(2), back.get());
    order->SetCurrentStepIndex(1);

    // Without another order, or one past its steps, nothing changes.
    order->ReplaceCurrentItems(nullptr);
    auto finished = MakeOrder("{ step = 3, '#a' }");
    order->ReplaceCurrentItems(finished);
    EXPECT_EQ(Names(order->GetCurrentStep()->GetItemsToDeliver()), (std::vector<std::string>{"#a", "#b", "#c"}));

    // The step keeps its own length: three items take the first three names and 'w' is left over.
    // The original items still show what was first ordered.
    auto menu = MakeOrder("{ 'x', 'y', 'z', 'w' }");
    order->ReplaceCurrentItems(menu);
    EXPECT_EQ(Names(order->GetCurrentStep()->GetItemsToDeliver()), (std::vector<std::string>{"#x", "#y", "#z"}));
    EXPECT_EQ(Names(order->GetCurrentStep()->GetOriginalItems()), (std::vector<std::string>{"#a", "#b", "#c"}));
}

TEST_F(OrderTest, TheBalloonShowsTheCurrentStepWithASoundWhenAsked) {
    CmTest::SoundRecorder sounds;
    auto order = MakeOrder("{ step = 1, steps = { { '#a' }, { '#a', '#b', '#c', '#a', '#b' } } }");
    KX::SmartPtr<OrderBalloon> balloon = order->CreateBalloon(2, 3, false);
    EXPECT_TRUE(sounds.asked.empty());
    ASSERT_EQ(balloon->GetSlots().Count(), 3);
    ASSERT_NE(balloon->GetTruncationSign(), nullptr);
    EXPECT_TRUE(balloon->GetTruncationSign()->IsVisible());
    // Five items are capped at three icons, which fill two rows of two: 94 for the additional row
    // plus 140 for a single-row frame. All five would need three rows and a height of 328.
    EXPECT_EQ(balloon->GetFrameHeight(), 94 + 140);

    order->CreateBalloon(2, 3, true);
    EXPECT_EQ(sounds.asked, (std::vector<std::string>{"balloon_pops_up:sound"}));
    // Index 2 is past the two steps; a balloon is still made, only without slots.
    order->SetCurrentStepIndex(2);
    EXPECT_TRUE(order->CreateBalloon(2, 3, false)->GetSlots().IsEmpty());
}

TEST_F(OrderTest, ScriptsReadStepsAndChangeThem) {
    auto order = MakeOrder("{ steps = { { '#a', '#b' }, { '#c' } } }");
    // Adding #d makes three items. Removing #a with true records it as delivered, while #b leaves
    // without a record, so only #d is left but numProducts and the original names still count
    // three.
    world.Run(R"(
        step = order.currentStep
        step:addProduct('d')
        step:removeProduct('#a', true)
        step:removeProduct('#b', false)
    )");
    EXPECT_TRUE(world.Run("local p = step.productNames return #p == 1 and p[1] == '#d'").ToBoolean());
    EXPECT_EQ(world.Run("return step.numProductsLeft").ToNumber(), 1);
    EXPECT_EQ(world.Run("return step.numProducts").ToNumber(), 3);
    EXPECT_EQ(world.Run("return #step.originalProductNames").ToNumber(), 3);
    // The order counts over its steps, not just the current one: #c is in the second step.
    EXPECT_EQ(world.Run("return order:countProduct('c')").ToNumber(), 1);
    world.Run("step:deliverAll()");
    EXPECT_TRUE(world.Run("local d = order.allDeliveredProductNames return #d == 2 and d[1] == '#a' and d[2] == '#d'")
                    .ToBoolean());
    EXPECT_EQ(world.Run("return step.deliveredProductNames[2]").ToString(), "#d");
    // Each read is a new table.
    EXPECT_FALSE(world.Run("return step.productNames == step.productNames").ToBoolean());
}

}  // namespace
