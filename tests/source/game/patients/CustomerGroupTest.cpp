// A patient group from its description: its members, start mood, order
// count and first mood drop time, the drop time of a group filled one member
// at a time, and what scripts read, write and call on it.

#include "source/game/patients/CustomerGroup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/ObjectFactory.h"
#include "source/game/patients/Customer.h"
#include "source/game/products/Order.h"
#include "source/game/products/Step.h"
#include "tests/source/cm/objects/ObjectTestSupport.h"
#include "tests/source/game/patients/CustomerGroupTestSupport.h"

namespace {

class CustomerGroupTest : public CmTest::ObjectFixture {
protected:
    CustomerGroupTest() : ObjectFixture("MazLevel") { SetMoodMultiplier(1.0); }

    // The level's difficulty factor on every mood drop time.
    void SetMoodMultiplier(double factor) {
        const std::string f = std::to_string(factor);
        world.Run("levelDesc = { metadifficultyMoodMultiplier = { " + f + ", " + f + ", " + f + " } }");
    }
    CustomerGroup* Make(const std::string& fields) {
        KX::GameNode* node = level->GetGameLayer()->AddChildFromDescription(
            world.Run("return { class = 'CustomerGroup', name = 'g', " + fields + " }"));
        auto* group = dynamic_cast<CustomerGroup*>(node);
        if (group) world.State()->GetGlobals()["g"] = group->GetTable();
        return group;
    }
    static std::string Patient(const std::string& values) { return "{ class = 'Customer', " + values + " }"; }
};

TEST_F(CustomerGroupTest, ADescribedPairTakesItsMoodOrdersAndDropTimeFromTheDescriptionAndItsMainPatient) {
    CustomerGroup* group =
        Make("customers = { " + Patient("moodDropTime = 10000, queueMoodDurationMultiplier = 1.5") + ", " +
             Patient("") + " }, startMood = 2.9, nrOrdersPerTable = { 1.5, 1.5 }, worklocation = { 'a', 'b' }");
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->IsObsolete());
    EXPECT_EQ(group->GetMood(), 2);
    EXPECT_EQ(group->GetOrderCount(), 4);
    EXPECT_EQ(group->GetMoodTimer().GetDuration(), 15000);
    EXPECT_EQ(group->GetMoodTimer().GetTime(), 0);
    EXPECT_TRUE(group->IsHeartBreakArmed());
    EXPECT_FALSE(group->IsDressroomTable());
    EXPECT_TRUE(world.Run("return g.size == 2 and #g.customers == 2 and g.customers[1] == g.main").ToBoolean());
    ASSERT_EQ(group->GetCustomers().Count(), 2);
    for (const KX::WeakPtr<Customer>& member : group->GetCustomers()) EXPECT_EQ(member.Lock()->GetGroup(), group);
}

TEST_F(CustomerGroupTest, TheFirstDropTimeRoundsHalvesToEvenAndTakesTheLevelsDifficulty) {
    struct Case {
        const char* values;
        double difficulty;
        int32_t duration;
    };
    const Case cases[] = {
        {"moodDropTime = 5, queueMoodDurationMultiplier = 0.5", 1.0, 2},
        {"moodDropTime = 7, queueMoodDurationMultiplier = 0.5", 1.0, 4},
        {"moodDropTime = 1000.9", 1.0, 1000},
        {"moodDropTime = 1000", 0.5, 500},
        {"", 1.0, 0},
    };
    for (const Case& c : cases) {
        SetMoodMultiplier(c.difficulty);
        CustomerGroup* group = Make("customers = { " + Patient(c.values) + " }");
        ASSERT_NE(group, nullptr) << c.values;
        EXPECT_EQ(group->GetMoodTimer().GetDuration(), c.duration) << c.values << " x" << c.difficulty;
    }
}

TEST_F(CustomerGroupTest, WithoutMembersAGroupRemovesItselfUnlessAllowedToWaitForThem) {
    // Made by the factory alone: adding a node to the tree makes it live again.
    KX::SmartPtr<KX::RefCount> made = KX::ObjectFactory::GetMain()->CreateObjectFromDescription(
        world.Run("return { class = 'CustomerGroup', customers = { 'nobody', { class = 'Object' } }, startMood = 3 }"));
    auto* lost = dynamic_cast<CustomerGroup*>(made.Get());
    ASSERT_NE(lost, nullptr);
    EXPECT_TRUE(lost->IsObsolete());
    EXPECT_EQ(lost->GetMood(), CustomerGroup::StartMood) << "reads nothing more";

    CustomerGroup* empty =
        Make("allowConstructEmpty = true, startMood = 'cross', worklocation = { 'table_dressroom' }");
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->IsObsolete());
    EXPECT_EQ(empty->GetMood(), CustomerGroup::StartMood);
    EXPECT_EQ(empty->GetMoodTimer().GetDuration(), 0);
    EXPECT_EQ(empty->GetMoodDropRate(), 0.0f);
    EXPECT_EQ(empty->GetOrderCount(), 1);
    EXPECT_TRUE(empty->IsDressroomTable());
    EXPECT_TRUE(world.Run("return g.size == 0").ToBoolean());
    EXPECT_TRUE(world.Run("return #g.customers == 0").ToBoolean());
    EXPECT_TRUE(world.Run("return g.main == nil").ToBoolean());
}

TEST_F(CustomerGroupTest, AddingTheFirstMemberSetsTheDropTimeByTheWantedPlace) {
    struct Case {
        const char* place;
        int32_t duration;
    };
    // The table's start multiplier defaults to 2, the queue's to 1.
    const Case cases[] = {{"table", 20000}, {"waitzone", 10000}, {"", 10000}};
    for (const Case& c : cases) {
        CustomerGroup* group = Make("allowConstructEmpty = true");
        group->SetPlace(KX::utf8string(c.place));
        world.Run("first = " + Patient("moodDropTime = 10000") + " second = " + Patient("moodDropTime = 1"));
        world.Run("first = level:add(first) second = level:add(second) g:addCustomer(first) g:addCustomer(second)");
        EXPECT_EQ(group->GetMoodTimer().GetDuration(), c.duration) << c.place;
        EXPECT_TRUE(group->IsHeartBreakArmed());
        EXPECT_TRUE(world.Run("return g.size == 2 and g.customers[2] == second and g.main == first").ToBoolean())
            << c.place;
    }
}

TEST_F(CustomerGroupTest, MembersAreHeldWeaklyAndAGoneMainPatientIsNone) {
    CustomerGroup* group = Make("allowConstructEmpty = true");
    {
        KX::SmartPtr<Customer> patient(new Customer());
        group->AddCustomer(patient.Get());
        EXPECT_EQ(group->GetMainCustomer(), patient.Get());
        world.State()->GetGlobals()["g"] = KX::LuaVar();
        group->GetTable()["customers"] = KX::LuaVar();
    }
    EXPECT_EQ(group->GetMainCustomer(), nullptr);
    EXPECT_EQ(group->GetPlaceObject(), nullptr);
}

TEST_F(CustomerGroupTest, AGoneGroupTakesItsPatientsAlongAndIsNoLongerPicked) {
    KX::SmartPtr<Customer> patient(new Customer());
    level->GetGameLayer()->AddChild(patient.Get());
    {
        KX::SmartPtr<CustomerGroup> group(new CustomerGroup());
        group->AddCustomer(patient.Get());
        level->SetClickedGroup(group.Get());
    }
    EXPECT_EQ(level->GetClickedGroup(), nullptr);
    EXPECT_TRUE(patient->IsObsolete());
}

TEST_F(CustomerGroupTest, ScriptsReadAndWriteTheGroupsValues) {
    CustomerGroup* group = Make("customers = { " + Patient("moodDropTime = 300") + " }");
    world.Run(
        "g.mood = -3 g.state = 'Lookout' g.place = 'waitzone' g.isBlockingForShiftFinish = false "
        "g.moodDropEnabled = false g.animFrameTime = 80");
    EXPECT_EQ(group->GetMood(), CustomerGroup::MinMood);
    EXPECT_EQ(group->GetState(), CustomerGroupState::Lookout);
    EXPECT_EQ(group->GetPreviousState(), CustomerGroupState::None);
    EXPECT_EQ(group->GetPlace(), KX::utf8string("waitzone"));
    EXPECT_FALSE(group->IsBlockingForShiftFinish());
    EXPECT_TRUE(world
                    .Run("return g.moodTimer.duration == 300 and g.tablePlace == 'waitzone' and g.animFrameTime == 80 "
                         "and g.overheadObject == g.main and g.moodDropEnabled == nil")
                    .ToBoolean());
}

TEST_F(CustomerGroupTest, ScriptsRestartTheMoodDropWithItsRest) {
    CustomerGroup* group = Make("customers = { " + Patient("moodDropTime = 300") + " }");
    group->SetHeartBreakArmed(false);
    world.Run("g.moodTimer.duration = 40 g.moodTimer.time = 120 g:resetMoodDropTimer()");
    EXPECT_EQ(group->GetMoodTimer().GetDuration(), 300);
    EXPECT_EQ(group->GetMoodTimer().GetTime(), 0);
    EXPECT_TRUE(group->IsHeartBreakArmed());
}

class CustomerGroupScriptTest : public GroupTest::GroupFixture {
protected:
    std::string FirstProduct(CustomerGroup* group) {
        Order* order = group->GetOrder();
        Step* step = order ? order->GetCurrentStep() : nullptr;
        return step && step->GetItemsToDeliver().Count() > 0 ? step->GetItemsToDeliver()[0].name.Bytes() : "-";
    }
};

TEST_F(CustomerGroupScriptTest, ScriptsGiveTheGroupAnOrderAsAnObjectADescriptionOrAProductName) {
    CustomerGroup* group = Group(1);
    auto pill = std::make_shared<Order>();
    pill->Setup(world.Run("return { steps = { { 'pill' } } }"));
    world.State()->GetGlobals()["pill"] = pill->GetTable();
    struct Case {
        const char* value;
        const char* product;
    };
    // Each write replaces the order; a value of another kind keeps the last one.
    const Case cases[] = {
        {"'tea'", "#tea"}, {"{ steps = { { 'soup' } } }", "#soup"}, {"pill", "#pill"}, {"42", "#pill"},
        {"true", "#pill"},
    };
    for (const Case& c : cases) {
        world.Run(std::string("g.order = ") + c.value);
        EXPECT_EQ(FirstProduct(group), c.product) << c.value;
    }
    EXPECT_EQ(group->GetOrder(), pill.get());
    EXPECT_TRUE(world.Run("return g.order == pill").ToBoolean());
}

TEST_F(CustomerGroupScriptTest, AnAssignedTableBecomesTheGroupsPlaceAndItsSignsHangOverIt) {
    AddTable("t1", 100, 100, "place = 'bath'");
    Add("{ class = 'Object', name = 'lamp' }");
    CustomerGroup* group = Group(1);
    EXPECT_TRUE(world.Run("return g.table == nil and g.overheadObject == p1 and g.tablePlace == ''").ToBoolean());

    world.Run("g.table = 'lamp'");
    EXPECT_EQ(group->GetAssignedTable(), nullptr) << "not a table";
    world.Run("g.table = 't1'");
    EXPECT_TRUE(world.Run("return g.table == t1 and g.overheadObject == t1 and g.tablePlace == 'bath'").ToBoolean());
    world.Run("g.place = 'table'");
    EXPECT_TRUE(world.Run("return g.tablePlace == 'table'").ToBoolean());

    world.Run("g:modifyOverheadPosition({ y = 42 })");
    EXPECT_EQ(group->GetAssignedTable()->GetOverheadPosition().y, 42.0f);
    world.Run("g:modifyOverheadPosition('high')");
    EXPECT_EQ(group->GetAssignedTable()->GetOverheadPosition().y, -1.0f);

    world.Run("g.order = 'tea' g:createOrderOverhead(true)");
    ASSERT_NE(group->GetOrderOverhead(), nullptr);
    EXPECT_EQ(group->GetAssignedTable()->GetOverhead().Get(), group->GetOrderOverhead());
}

}  // namespace
