// The untidy group: once served it plays while a fake customer stands in for
// the child at its chair, the dropper's end brings the child back to pay with
// a tip, the fake customer chosen by the order's items, the table kept or
// freed, the child sent to pay at once when nobody can stand in, and a group
// gone before the drop ends.

#include "source/game/patients/UntidyCustomerGroup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/widgets/Sprite.h"
#include "source/game/products/Order.h"
#include "source/game/products/Step.h"
#include "source/game/profile/Player.h"
#include "source/game/staff/DropperObject.h"
#include "tests/source/game/patients/CustomerGroupTestSupport.h"

namespace {

namespace State = CustomerGroupState;
using UntidyCustomerGroupState::Playing;

// Plays a group through the game that follows its delivery, in a level with two dropper objects
// whose start and stop functions are replaced by ones that log to the Lua string hooks. Seated
// builds a table, its chairs, the group and its order; a test then moves the group on with
// AdvanceAfterDelivery or SetState and ends the drop by calling onDropDone from script. The
// outcome is read from the group, the child, the dropper and the log. The log is not cleared
// within a test, so an expected text holds all calls so far.
const KX::utf8string kTip("STATION_DROPPER_KID_TIP");

class UntidyGroupTest : public GroupTest::GroupFixture {
protected:
    UntidyGroupTest() {
        AddHandler();
        world.Run("hooks = ''");
        for (const char* name : {"fakeCustomer1", "fakeCustomer2"}) {
            Add(std::string("{ class = 'DropperObject', name = '") + name + "', x = 0, y = 0, visible = false }");
            // Each dropper gets its own pair of functions, and each entry ends in a space: a start
            // of the second one reads 'star fakeCustomer2 '.
            world.Run(std::string("function ") + name +
                      ":ForceStar() hooks = hooks .. 'star ' .. self.name .. ' ' end "
                      "function " +
                      name + ":ForceStop() hooks = hooks .. 'stop ' .. self.name .. ' ' end");
        }
    }

    DropperObject* Fake(int n) {
        return dynamic_cast<DropperObject*>(level->GetSpriteExt(KX::utf8string("fakeCustomer" + std::to_string(n))));
    }
    // A table of as many chairs as patients, at (100, 100), its chairs
    // further right; the group seated at it, ordering.
    UntidyCustomerGroup* Seated(const std::string& tableName, int size,
                                const std::vector<std::vector<std::string>>& steps) {
        Table* table = AddTable(tableName, 100, 100);
        for (int i = 1; i <= size; ++i) AddChair(tableName + "_chair" + std::to_string(i), 100 + 20 * i, 140);
        table->OnLevelInitialized();
        KX::GameNode* made = level->GetGameLayer()->AddChildFromDescription(
            world.Run("return { class = 'UntidyCustomerGroup', name = 'g', allowConstructEmpty = true }"));
        auto* group = dynamic_cast<UntidyCustomerGroup*>(made);
        if (!group) return nullptr;
        // Scripts reach the group as g. This is also a reference that must be dropped before the
        // group can be collected.
        world.State()->GetGlobals()["g"] = group->GetTable();
        group->AssignTable(table);
        table->SetGroup(group);
        table->SetTableState(TableState::Occupied);
        for (int i = 1; i <= size; ++i) {
            Customer* patient = AddCustomer("p" + std::to_string(i), group);
            // The section, animation and gender are values a test can recognise on the fake
            // customer once it has taken them over from the child.
            patient->SetDefaultSection("ward");
            patient->SetBaseAnimation(KX::utf8string("kid"));
            patient->SetAppearance(KX::utf8string("gender"), KX::utf8string("boy"), 0);
            table->GetChairs()[i - 1]->Place(patient);
        }
        auto order = std::make_shared<Order>();
        for (const auto& products : steps) {
            Step* step = order->AddStep();
            for (const std::string& product : products) step->AddProduct(KX::utf8string(product));
        }
        group->SetOrder(order);
        group->OverwriteState(State::Ordering);
        // With a balloon in place, a null GetOrderOverhead later means that it was taken away, not
        // that it was missing from the start.
        KX::SmartPtr<KX::Sprite> balloon(new KX::Sprite());
        level->GetGameLayer()->AddChild(balloon.Get());
        group->SetOrderOverhead(balloon.Get());
        return group;
    }
    std::string Hooks() { return world.Run("return hooks").AsString().Bytes(); }
};

TEST_F(UntidyGroupTest, ServedTheChildPlaysWhileTheFakeCustomerStandsInThenComesBackToPay) {
    Player* player = GetCurrentGamePlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_FALSE(player->IsNeverShowHint(kTip));
    // The first step names restock2, hence fakeCustomer2; the second step stays open and does not
    // hold the game back.
    UntidyCustomerGroup* group = Seated("T", 2, {{"A", "restock2"}, {"B"}});
    ASSERT_NE(group, nullptr);
    Customer* child = group->GetMainCustomer();
    Table* table = group->GetAssignedTable();
    Chair* chair = table->GetChairs()[0].Get();
    DropperObject* fake = Fake(2);

    group->AdvanceAfterDelivery();
    EXPECT_EQ(group->GetState(), Playing) << "whatever steps the order still has";
    EXPECT_EQ(group->GetFakeCustomer(), fake);
    EXPECT_EQ(fake->GetDropProductName().Bytes(), "button#restock2");
    EXPECT_EQ(world.Run("return fakeCustomer2.dropProductName").AsString().Bytes(), "button#restock2");
    EXPECT_FLOAT_EQ(fake->GetX(), chair->GetX());
    EXPECT_FLOAT_EQ(fake->GetY(), chair->GetY());
    EXPECT_TRUE(fake->IsVisible());
    EXPECT_FALSE(child->IsVisible());
    EXPECT_EQ(fake->GetAppearance(KX::utf8string("gender")).Bytes(), "boy");
    EXPECT_EQ(fake->GetDefaultSection().Bytes(), "ward");
    EXPECT_EQ(fake->GetBaseAnimation().Bytes(), "kid");
    EXPECT_FALSE(group->IsMoodDropEnabled());
    EXPECT_EQ(group->GetOrderOverhead(), nullptr);
    EXPECT_EQ(chair->GetOccupant(0), nullptr) << "the child left its chair";
    EXPECT_EQ(group->GetAssignedTable(), table) << "a group of two keeps its table";
    EXPECT_EQ(Hooks(), "star fakeCustomer2 ");
    EXPECT_FALSE(Fake(1)->IsVisible());

    // The dropper moves away from the chair at (120, 140), so the child's return point tells the
    // two places apart.
    fake->SetLocation(300.0f, 250.0f);
    world.Run("fakeCustomer2:onDropDone()");
    EXPECT_EQ(group->GetState(), State::LookingForCounterPositionToPay);
    EXPECT_FALSE(fake->IsVisible());
    EXPECT_TRUE(child->IsVisible());
    EXPECT_FLOAT_EQ(child->GetX(), 300.0f) << "where the fake customer stands, not at its chair";
    EXPECT_FLOAT_EQ(child->GetY(), 250.0f);
    EXPECT_TRUE(group->IsMoodDropEnabled());
    EXPECT_EQ(Hooks(), "star fakeCustomer2 stop fakeCustomer2 ");
    EXPECT_TRUE(player->IsNeverShowHint(kTip));

    // A second end of the drop finds the group paying and changes nothing.
    child->SetLocation(1.0f, 2.0f);
    world.Run("fakeCustomer2:onDropDone()");
    EXPECT_EQ(group->GetState(), State::LookingForCounterPositionToPay);
    EXPECT_FLOAT_EQ(child->GetX(), 1.0f);
    EXPECT_EQ(Hooks(), "star fakeCustomer2 stop fakeCustomer2 ");
}

TEST_F(UntidyGroupTest, TheLastRestockItemChoosesTheFakeCustomerAndALoneChildFreesTheTable) {
    struct Case {
        std::vector<std::vector<std::string>> steps;
        int size;
        int fake;
        const char* product;
    };
    // The last item beginning with restock decides, and its whole name goes behind 'button#'. In
    // the second row restock2_small comes after restock1_big, so fakeCustomer2 stands in; in the
    // third, restock1 in the later step wins over restock2.
    const Case cases[] = {
        {{{"restock1"}}, 1, 1, "button#restock1"},
        {{{"restock1_big", "A"}, {"restock2_small"}}, 2, 2, "button#restock2_small"},
        {{{"restock2"}, {"B", "restock1"}}, 1, 1, "button#restock1"},
    };
    int index = 0;
    for (const Case& c : cases) {
        UntidyCustomerGroup* group = Seated("T" + std::to_string(index++), c.size, c.steps);
        ASSERT_NE(group, nullptr);
        // Fetched before the delivery, because a lone child's group has no table afterwards.
        Table* table = group->GetAssignedTable();
        group->AdvanceAfterDelivery();
        ASSERT_EQ(group->GetState(), Playing) << c.product;
        EXPECT_EQ(group->GetFakeCustomer(), Fake(c.fake)) << c.product;
        EXPECT_EQ(Fake(c.fake)->GetDropProductName().Bytes(), c.product);
        EXPECT_EQ(group->HasTable(), c.size > 1) << c.product;
        EXPECT_EQ(table->GetCustomerGroup() == group, c.size > 1) << c.product;
        // The droppers are shared by the rounds, so this group leaves its game before the next one
        // starts; the first and third rounds both use fakeCustomer1.
        group->SetState(State::Leaving);
        group->SetObsolete(true);
    }
}

TEST_F(UntidyGroupTest, WithoutAFakeCustomerAndAChairToStandItAtTheChildGoesToPayAtOnce) {
    // A plain character under a name no order here asks for, until the third row lends it the name
    // fakeCustomer1.
    Add("{ class = 'Character', name = 'fakeCustomer3' }");
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> steps;
        bool seated;
        const char* rename;  // the dropper renamed before playing
        bool stranger;       // a plain character takes its name
    };
    // Each row takes away one thing the game needs: the item that names a fake customer, the
    // object of that name, its being a dropper, or the child's chair.
    const Case cases[] = {
        {"no restock item", {{"A"}}, true, "", false},
        {"no such object", {{"restock2"}}, true, "fakeCustomer2", false},
        {"not a dropper", {{"restock1"}}, true, "fakeCustomer1", true},
        {"not on a chair", {{"restock1"}}, false, "", false},
    };
    int index = 0;
    for (const Case& c : cases) {
        UntidyCustomerGroup* group = Seated("T" + std::to_string(index++), 1, c.steps);
        ASSERT_NE(group, nullptr);
        Customer* child = group->GetMainCustomer();
        if (!c.seated) child->StandUp();
        DropperObject* renamed =
            *c.rename ? dynamic_cast<DropperObject*>(level->GetSpriteExt(KX::utf8string(c.rename))) : nullptr;
        // The dropper gives up its name before the stranger takes it, so a lookup can find only
        // the stranger.
        if (renamed) renamed->SetName(KX::utf8string("away"));
        KX::GameNode* stranger = level->GetSpriteExt(KX::utf8string("fakeCustomer3"));
        if (c.stranger) stranger->SetName(KX::utf8string("fakeCustomer1"));

        group->AdvanceAfterDelivery();
        EXPECT_EQ(group->GetState(), State::LookingForCounterPositionToPay) << c.what;
        EXPECT_EQ(group->GetFakeCustomer(), nullptr) << c.what;
        EXPECT_TRUE(child->IsVisible()) << c.what;
        EXPECT_TRUE(group->IsMoodDropEnabled()) << c.what;
        EXPECT_EQ(group->GetOrderOverhead(), nullptr) << c.what;
        EXPECT_EQ(Hooks(), "") << c.what << ": no fake customer to start or stop";
        EXPECT_FALSE(renamed && renamed->IsVisible()) << c.what;

        // The names go back for the next round: the last row needs fakeCustomer1 in place, so that
        // the missing chair is the only reason to pay, and the stranger is looked up as
        // fakeCustomer3 each time.
        if (renamed) renamed->SetName(KX::utf8string(c.rename));
        stranger->SetName(KX::utf8string("fakeCustomer3"));
        group->SetState(State::Leaving);
        group->SetObsolete(true);
    }
}

TEST_F(UntidyGroupTest, LeavingTheGameAnyWayStopsTheFakeCustomerAndLeavingOrderingClearsTheHighlight) {
    UntidyCustomerGroup* group = Seated("T", 2, {{"restock1"}});
    ASSERT_NE(group, nullptr);
    world.Run("T.additionalHighlight = 'glow'");
    group->SetState(State::Thinking);
    EXPECT_TRUE(world.Run("return T.additionalHighlight == nil").ToBoolean());
    group->SetState(Playing);
    ASSERT_EQ(Hooks(), "star fakeCustomer1 ");
    // A script's write to state must have the same effects as SetState: the stop is logged and the
    // mood drop comes back.
    world.Run("g.state = 'Eating'");
    EXPECT_EQ(group->GetState(), State::Eating);
    EXPECT_TRUE(group->IsMoodDropEnabled());
    EXPECT_EQ(Hooks(), "star fakeCustomer1 stop fakeCustomer1 ");
    world.Run("fakeCustomer1:onDropDone()");
    EXPECT_EQ(group->GetState(), State::Eating) << "the drop's end outside the game is ignored";

    // A fake customer gone while the child plays: the mood drop still comes back.
    group = Seated("U", 2, {{"restock1"}});
    ASSERT_NE(group, nullptr);
    group->SetState(Playing);
    ASSERT_FALSE(group->IsMoodDropEnabled());
    // The dropper is freed only when the layer and the script have both let go of it, so it is
    // purged, its global cleared and the garbage collected before the check.
    Fake(1)->SetObsolete(true);
    KX::GameNode::PurgeObsolete(level->GetGameLayer());
    world.Run("fakeCustomer1 = nil collectgarbage()");
    ASSERT_EQ(group->GetFakeCustomer(), nullptr);
    group->SetState(State::Eating);
    EXPECT_TRUE(group->IsMoodDropEnabled());

    // A group without a table leaves Ordering with nothing to clear.
    KX::SmartPtr<CustomerGroup> bare(new UntidyCustomerGroup());
    bare->OverwriteState(State::Ordering);
    // Nothing is expected afterwards; the test is that the call gets through without a table.
    bare->OnStateLeave(State::Ordering);
}

TEST_F(UntidyGroupTest, AGroupGoneBeforeTheDropEndsIsPassedOver) {
    UntidyCustomerGroup* group = Seated("T", 2, {{"restock2"}});
    ASSERT_NE(group, nullptr);
    group->AdvanceAfterDelivery();
    ASSERT_EQ(Fake(2)->GetGroupCount(), 1);
    // A weak link does not keep the group alive and shows when it is gone; the plain pointer must
    // not be used after that.
    const KX::WeakPtr<UntidyCustomerGroup> link(group);
    group->SetObsolete(true);
    KX::GameNode::PurgeObsolete(level->GetGameLayer());
    world.State()->GetGlobals()["g"] = KX::LuaVar(world.State());
    world.Run("collectgarbage()");
    ASSERT_EQ(link.Lock(), nullptr) << "the group is gone";
    world.Run("fakeCustomer2:onDropDone()");
    // Still 1, as before the drop's end: passing over the dead group leaves the count alone.
    EXPECT_EQ(Fake(2)->GetGroupCount(), 1);
}

}  // namespace
