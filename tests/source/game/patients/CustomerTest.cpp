// A patient: its defaults and description, the group's mood and the
// selection as layers, and the clicks, queue leaving and arrivals it hands to
// its group (or, without one, refuses).

#include "source/game/patients/Customer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/cm/paths/Target.h"
#include "tests/source/cm/objects/ObjectTestSupport.h"

namespace {

// Counts the animations it is asked to play.
class CountingCustomer : public Customer {
public:
    // Counts the call and then lets the base class play it, so the patient behaves as usual while
    // being counted. Calls are counted even when the same animation is asked for twice.
    void PlayAnimation(const Animation& animation) override {
        ++played;
        Customer::PlayAnimation(animation);
    }
    int played = 0;
};

class CustomerTest : public CmTest::ObjectFixture {
protected:
    // The group is made directly and not added to the level, so only this fixture and the scripts,
    // which know it as "g", hold on to it by name. A patient joins it only when a test says so.
    CustomerTest() : ObjectFixture("MazLevel") {
        group = new CustomerGroup();
        world.State()->GetGlobals()["g"] = group->GetTable();
    }

    Customer* AddCustomer(const std::string& fields = "") {
        return dynamic_cast<Customer*>(Add("{ class = 'Customer', name = 'c'" + fields + " }"));
    }
    // Returns the layer names the patient would be drawn with in "idle", in the order collected.
    // Each call collects afresh, so a change of mood, selection or script value shows in the next
    // call.
    std::vector<std::string> LayerNames(Customer* customer) {
        SpriteExt::AnimationLayerList layers;
        customer->CollectAnimationLayers(KX::utf8string("idle"), layers);
        std::vector<std::string> names;
        for (const SpriteExt::AnimationLayer& layer : layers.layers) names.push_back(layer.name.c_str());
        return names;
    }
    static bool Has(const std::vector<std::string>& names, const std::string& name) {
        for (const std::string& n : names)
            if (n == name) return true;
        return false;
    }

    // One of two references to clear, next to the script global "g", before a test can expect the
    // group to be gone.
    KX::SmartPtr<CustomerGroup> group;
};

TEST_F(CustomerTest, ANewPatientIsIdleWithoutGroupOrExitAndScriptsSeeItsValues) {
    Customer* customer = AddCustomer();
    ASSERT_NE(customer, nullptr);
    EXPECT_EQ(customer->GetState(), KX::utf8string("idle"));
    EXPECT_FALSE(customer->HasExitPoint());
    EXPECT_EQ(customer->GetGroup(), nullptr);
    EXPECT_TRUE(world.Run("return c.group == nil and c.lovesCorraFactor == 3").ToBoolean());
    world.Run("c.lovesCorraFactor = 5 c.showCustomerMoodAppearance = false");
    EXPECT_EQ(customer->GetLovesCorraFactor(), 5);
    EXPECT_FALSE(customer->ShowsMoodAppearance());
}

TEST_F(CustomerTest, TheDescriptionGivesTheExitAndTheOrderOffsetButNoDefaultAnimation) {
    struct Case {
        std::string fields;
        bool hasExit;
        float orderOffsetY;
    };
    // An exit counts as a table with x and y or as a plain pair; a string gives none. An order
    // offset that is no number falls back to 20, the same as a missing one.
    const Case cases[] = {
        {"", false, 20.0f},
        {", exit = 'door', orderOffsetY = 'high'", false, 20.0f},
        {", exit = { x = 3, y = 4 }, orderOffsetY = 50", true, 50.0f},
        {", exit = { 7, 8 }, defaultAnimation = 'wave'", true, 20.0f},
    };
    for (const Case& c : cases) {
        Customer* customer = AddCustomer(c.fields);
        ASSERT_NE(customer, nullptr) << c.fields;
        EXPECT_EQ(customer->HasExitPoint(), c.hasExit) << c.fields;
        // The overhead position is measured from the anchor: an offset of 50 gives 50 minus the
        // anchor's y, and a refused offset gives 20 minus it.
        EXPECT_FLOAT_EQ(customer->GetOverheadPosition().y, c.orderOffsetY - customer->GetAnchor().y) << c.fields;
        EXPECT_TRUE(customer->GetDefaultAnimation().animation.IsEmpty()) << c.fields;
    }
    Customer* customer = AddCustomer(", exit = { 7, 8 }");
    EXPECT_FLOAT_EQ(customer->GetExitPoint().x, 7.0f);
    EXPECT_FLOAT_EQ(customer->GetExitPoint().y, 8.0f);
}

TEST_F(CustomerTest, TheGroupsMoodIsALayerUnlessSwitchedOffAndTheSelectionAlwaysIs) {
    // Moods count from 0 and Lua lists from 1, so mood 0 takes the first name, "angry", and mood 8
    // the ninth, "ecstatic".
    world.Run("moodAppearances = { 'angry', 'annoyed', 'n', 'n', 'n', 'n', 'happy', 'glad', 'ecstatic' }");
    Customer* customer = AddCustomer();
    EXPECT_FALSE(Has(LayerNames(customer), "happy")) << "no group, no mood";

    group->AddCustomer(customer);
    group->SetMood(0);
    EXPECT_TRUE(Has(LayerNames(customer), "angry"));
    group->SetMood(8);
    EXPECT_TRUE(Has(LayerNames(customer), "ecstatic"));

    customer->SetSelected(true);
    // The mood is still 8 here, so the missing "ecstatic" layer comes from this switch alone,
    // while the selection's layer ignores it.
    world.Run("c.showCustomerMoodAppearance = false");
    const std::vector<std::string> names = LayerNames(customer);
    EXPECT_FALSE(Has(names, "ecstatic"));
    EXPECT_TRUE(Has(names, "selected"));
}

TEST_F(CustomerTest, SelectingPlaysTheAnimationAgainOnlyWhenTheSelectionChanges) {
    KX::SmartPtr<CountingCustomer> customer(new CountingCustomer());
    level->GetGameLayer()->AddChild(customer.Get());
    customer->SetSelected(true);
    EXPECT_EQ(customer->played, 1);
    // The same value again must not restart the animation; only the later change back to
    // unselected brings the count to 2.
    customer->SetSelected(true);
    EXPECT_EQ(customer->played, 1);
    customer->SetSelected(false);
    EXPECT_EQ(customer->played, 2);
}

TEST_F(CustomerTest, OnlyAGroupWaitingAtTheLookoutIsPickedByAClick) {
    Customer* customer = AddCustomer();
    EXPECT_FALSE(customer->OnClick());

    group->AddCustomer(customer);
    // Lookout and WaitingAtLookout are told apart: in the first the click is refused and the
    // level's clicked group stays empty.
    group->SetState(CustomerGroupState::Lookout);
    EXPECT_FALSE(customer->OnClick());
    EXPECT_EQ(level->GetClickedGroup(), nullptr);

    group->SetState(CustomerGroupState::WaitingAtLookout);
    EXPECT_TRUE(customer->OnClick());
    EXPECT_EQ(level->GetClickedGroup(), group.Get());
    level->SetClickedGroup(nullptr);
}

TEST_F(CustomerTest, LeavingTheQueueOnTheWayToTheCounterPutsTheGroupInTheCounterQueue) {
    struct Case {
        const KX::utf8string& from;
        const KX::utf8string& to;
    };
    // The last row is the control: in a state that is not on the way to the counter, leaving the
    // queue changes nothing.
    const Case cases[] = {
        {CustomerGroupState::WalkingToCounter, CustomerGroupState::InQueueAtCounter},
        {CustomerGroupState::WalkingToCounterFromTable, CustomerGroupState::InQueueAtCounter},
        {CustomerGroupState::Lookout, CustomerGroupState::Lookout},
    };
    Customer* customer = AddCustomer();
    customer->LeaveQueuePosition();  // without a group: nothing to tell
    group->AddCustomer(customer);
    for (const Case& c : cases) {
        group->SetState(c.from);
        customer->LeaveQueuePosition();
        EXPECT_EQ(group->GetState(), c.to) << c.from.c_str();
    }
}

TEST_F(CustomerTest, APatientOutlivesItsGroupAndACloneSharesTheGroup) {
    Customer* customer = AddCustomer(", exit = { 1, 2 }");
    group->AddCustomer(customer);
    world.Run("c.lovesCorraFactor = 9");
    // Clone returns the base type, hence the cast. The exit comes from the description and the
    // factor of 9 from a later script write, so both kinds of value must be carried over.
    KX::SmartPtr<MazCharacter> copy = customer->Clone();
    auto* clone = dynamic_cast<Customer*>(copy.Get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetGroup(), group.Get());
    EXPECT_EQ(clone->GetLovesCorraFactor(), 9);
    EXPECT_FLOAT_EQ(clone->GetExitPoint().x, 1.0f);

    // The script global and the fixture's pointer are both let go before the group is expected to
    // be gone. Patient and clone do not keep it alive, and both then report no group.
    world.State()->GetGlobals()["g"] = KX::LuaVar();
    group = nullptr;
    EXPECT_EQ(customer->GetGroup(), nullptr);
    EXPECT_EQ(clone->GetGroup(), nullptr);
    EXPECT_FALSE(customer->OnClick());
    // These three calls have no result to check; they must return without a group, the first two
    // also without a task.
    customer->OnWorkStart(nullptr);
    customer->OnWorkFinish(nullptr);
    customer->OnArrived(Target());
    EXPECT_TRUE(world.Run("return c.group == nil").ToBoolean());
}

TEST_F(CustomerTest, SetGroupTakesOnlyAGroup) {
    Customer* customer = AddCustomer();
    customer->SetGroup(group.Get());
    EXPECT_EQ(customer->GetGroup(), group.Get());
    // A patient is an object of the wrong kind: it is refused, and the group set before is
    // cleared, not kept.
    customer->SetGroup(customer);
    EXPECT_EQ(customer->GetGroup(), nullptr);
}

}  // namespace
