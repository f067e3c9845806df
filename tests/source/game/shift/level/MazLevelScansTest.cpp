/*
 * Checks the searches that walk a tree of nodes, either gathering all nodes of one type into a
 * vector or returning the first customer that meets a condition. Most tests build a small tree
 * under a bare root and search it directly, since these functions need only a start node. The flag
 * passed to them decides whether the walk goes below the direct children of that node. An obsolete
 * node is skipped together with everything under it. The last test asks a real level, which starts
 * the search at its own game layer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "source/cm/level/LevelLayer.h"
#include "source/cm/objects/QueueStation.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/places/Counter.h"
#include "source/game/products/Order.h"
#include "source/game/scenery/MoodModifier.h"
#include "source/game/shift/ShiftSearch.h"
#include "source/game/shift/level/MazLevel.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

// The new node is handed to its parent, so the returned pointer is only for use while that tree
// stands.
template <class T>
T* Add(KX::GameNode* parent, const char* name) {
    T* node = new T();
    node->SetName(name);
    parent->AddChild(node);
    return node;
}

// A blank follows each name, the last one too, which is why the expected texts end in one. The
// joined text checks order and number at once.
template <class T>
std::string Names(const KX::KXVector<T*>& nodes) {
    std::string names;
    for (T* node : nodes) names += std::string(node->GetName().c_str()) + " ";
    return names;
}

class LevelScans : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(world.Started()); }

    // Declared before the root, so it is destroyed after it: the tree goes while the world still
    // exists.
    LevelTest::LevelWorld world;
    KX::SmartPtr<KX::GameNode> root{new KX::GameNode()};
};

TEST_F(LevelScans, CollectorsWalkInPreOrderAndAnObsoleteNodeHidesItsSubtree) {
    Counter* outer = Add<Counter>(root.Get(), "outer");
    Add<Counter>(outer, "inner");
    Object* shelf = Add<Object>(root.Get(), "shelf");
    Add<Counter>(shelf, "nested");
    Add<MoodModifier>(shelf, "plant");
    Object* gone = Add<Object>(root.Get(), "gone");
    gone->SetObsolete(true);
    Add<Counter>(gone, "hidden");
    Add<MoodModifier>(gone, "hiddenPlant");
    Add<QueueStation>(root.Get(), "queue");
    Add<Customer>(shelf, "patient");

    KX::KXVector<Counter*> counters;
    // Without descent only the direct children count. "inner" sits below another counter and
    // "nested" below the shelf, so neither is seen.
    EXPECT_EQ(ShiftSearch::CollectCounters(root.Get(), counters, false), 1);
    EXPECT_EQ(Names(counters), "outer ");
    counters.Clear();
    EXPECT_EQ(ShiftSearch::CollectCounters(root.Get(), counters, true), 3);
    // A parent comes before its children, and finding a counter does not end the walk below it.
    // "hidden" is missing because its parent is obsolete, though it is not obsolete itself.
    EXPECT_EQ(Names(counters), "outer inner nested ");

    KX::KXVector<MoodModifier*> modifiers;
    EXPECT_EQ(ShiftSearch::CollectMoodModifiers(root.Get(), modifiers, true), 1);
    KX::KXVector<Customer*> customers;
    EXPECT_EQ(ShiftSearch::CollectCustomers(root.Get(), customers, false), 0);
    EXPECT_EQ(ShiftSearch::CollectCustomers(root.Get(), customers, true), 1);
    // A counter is a queue station too.
    KX::KXVector<QueueStation*> queues;
    EXPECT_EQ(Level::CollectQueueStations(root.Get(), queues, false), 2);
    EXPECT_EQ(Names(queues), "outer queue ");
}

TEST_F(LevelScans, CollectingAppendsToWhatTheVectorHoldsAndANullStartChangesNothing) {
    Add<Counter>(root.Get(), "first");
    Add<Counter>(root.Get(), "second");
    KX::KXVector<Counter*> counters;
    ShiftSearch::CollectCounters(root.Get(), counters, false);
    // The result is the size of the vector and not the number just added: two are held, two more
    // are appended, and 4 comes back. Callers who want a fresh list must clear it first.
    EXPECT_EQ(ShiftSearch::CollectCounters(root.Get(), counters, false), 4);
    EXPECT_EQ(Names(counters), "first second first second ");
    // A null start returns the unchanged size, so 4 again and not 0.
    EXPECT_EQ(ShiftSearch::CollectCounters(nullptr, counters, true), 4);
}

TEST_F(LevelScans, ACustomerWithALivingGroupIsFoundBelowOneWhoseGroupIsGone) {
    Customer* orphan = Add<Customer>(root.Get(), "orphan");
    Customer* member = Add<Customer>(orphan, "member");
    {
        // The customer does not keep its group alive. The only owner ends with this block, and
        // GetGroup then answers null.
        const KX::SmartPtr<CustomerGroup> gone(new CustomerGroup());
        orphan->SetGroup(gone.Get());
    }
    const KX::SmartPtr<CustomerGroup> group(new CustomerGroup());
    member->SetGroup(group.Get());
    EXPECT_EQ(orphan->GetGroup(), nullptr);
    EXPECT_EQ(MazLevel::FindCustomerWithGroup(root.Get(), false), nullptr);
    // A customer that does not match is still searched below, so the member is found under the
    // orphan. Without descent the walk stops at the orphan and gives null.
    EXPECT_EQ(MazLevel::FindCustomerWithGroup(root.Get(), true), member);
    orphan->SetObsolete(true);
    EXPECT_EQ(MazLevel::FindCustomerWithGroup(root.Get(), true), nullptr);
    EXPECT_EQ(MazLevel::FindCustomerWithGroup(nullptr, true), nullptr);
}

TEST_F(LevelScans, AnActiveCustomerHasAGroupThatIsNotLeavingOrAnOrderWithStepsLeft) {
    struct Case {
        const char* what;
        const KX::utf8string* groupState;  // null: no group
        int steps;                         // -1: no order
        int currentStep;
        bool active;
    };
    // The group decides first: a leaving group makes the customer inactive although its order has
    // steps left. Without a group, the current step must come before the last one. With 3 steps,
    // index 1 is active and index 2 is not, and an index past the end, 3 of 1 step, counts as
    // finished.
    const Case cases[] = {
        {"group walking in", &CustomerGroupState::WalkingToTable, -1, 0, true},
        {"group paying", &CustomerGroupState::Paying, -1, 0, true},
        {"group leaving", &CustomerGroupState::Leaving, 3, 0, false},
        {"no group, no order", nullptr, -1, 0, false},
        {"no group, a step after the current", nullptr, 3, 1, true},
        {"no group, on the last step", nullptr, 3, 2, false},
        {"no group, past the end", nullptr, 1, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a tree of its own, so a customer from an earlier row cannot be found in
        // its place.
        const KX::SmartPtr<KX::GameNode> start(new KX::GameNode());
        Customer* customer = Add<Customer>(start.Get(), "patient");
        const KX::SmartPtr<CustomerGroup> group(new CustomerGroup());
        if (c.groupState) {
            group->SetState(*c.groupState);
            customer->SetGroup(group.Get());
        }
        if (c.steps >= 0) {
            auto order = std::make_shared<Order>();
            for (int i = 0; i < c.steps; ++i) order->AddStep();
            order->SetCurrentStepIndex(c.currentStep);
            customer->SetOrder(order);
        }
        EXPECT_EQ(MazLevel::FindActiveCustomer(start.Get(), false), c.active ? customer : nullptr);
    }
}

TEST_F(LevelScans, AnActiveCustomerIsSoughtBelowAnInactiveOne) {
    Customer* leaving = Add<Customer>(root.Get(), "leaving");
    Customer* waiting = Add<Customer>(leaving, "waiting");
    const KX::SmartPtr<CustomerGroup> gone(new CustomerGroup());
    gone->SetState(CustomerGroupState::Leaving);
    leaving->SetGroup(gone.Get());
    const KX::SmartPtr<CustomerGroup> group(new CustomerGroup());
    waiting->SetGroup(group.Get());
    // The leaving customer is the only direct child and does not qualify. The waiting one is below
    // it and is reached only with descent.
    EXPECT_EQ(MazLevel::FindActiveCustomer(root.Get(), false), nullptr);
    EXPECT_EQ(MazLevel::FindActiveCustomer(root.Get(), true), waiting);
}

TEST_F(LevelScans, MoodModifiersAreGatheredFromTheWholeGameLayer) {
    // The level is created through the script and becomes the current one, with a game layer to
    // hold the nodes.
    world.Run("root:addChild({ class = 'MazLevel' })");
    auto* level = dynamic_cast<MazLevel*>(GetCurrentLevel());
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->GetGameLayer(), nullptr);
    Object* bed = Add<Object>(level->GetGameLayer(), "bed");
    Add<MoodModifier>(bed, "flowers");
    Add<MoodModifier>(level->GetGameLayer(), "radio");
    // The game layer keeps its children in its own drawing order.
    EXPECT_EQ(level->GetMoodModifiers().Count(), 2);

    // A level that was only constructed and never put under the root must give an empty list and
    // not fail.
    const KX::SmartPtr<MazLevel> bare(new MazLevel());
    EXPECT_TRUE(bare->GetMoodModifiers().IsEmpty());
}

}  // namespace
