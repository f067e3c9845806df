// The ordering queue: its settings, the group size it takes, ordering at the
// work position of the main patient's line, paying and the script's say on
// leaving, and giving up the queue place.

#include "source/game/places/OrderingQueue.h"

#include <gtest/gtest.h>

#include <string>

#include "source/cm/feedback/FloaterLayer.h"
#include "source/cm/objects/Queue.h"
#include "source/cm/objects/QueuePosition.h"
#include "source/game/patients/CustomerGroupStates.h"
#include "source/game/products/Order.h"
#include "tests/source/game/places/TableQueueTestSupport.h"

namespace {

// Three lines of two places.
const char* const kLines222 =
    "queueDesc = { class = 'Queue', positions = { { {0, 0}, {10, 0} }, { {0, 100}, {10, 100} }, "
    "{ {0, 200}, {10, 200} } } }";

// Fixture for the queue tests: AddOrdering builds a queue from a script description, Served a
// group that still owes money, and Take fills single places. Tests then call the queue's methods
// directly instead of letting patients walk in.
class OrderingQueueTest : public QueueTest::QueueFixture {
protected:
    OrderingQueue* AddOrdering(const std::string& keys = kLines222, const std::string& name = "oq") {
        auto* queue =
            dynamic_cast<OrderingQueue*>(Add("{ class = 'OrderingQueue', name = '" + name + "', " + keys + " }"));
        // The null check lets a failed cast reach the caller as null, where ASSERT_NE can report
        // it.
        if (queue) queue->OnLevelInitialized();
        return queue;
    }
    // A group that is owed money for what it was served, so paying keeps it.
    CustomerGroup* Served(int size) {
        // The group is made for the name "oq" even when a test numbers its queues oq0, oq1 and so
        // on. That suffices because such tests hand the group to the queue themselves.
        CustomerGroup* group = Group(size, "oq");
        auto order = std::make_shared<Order>();
        order->AddStep()->AddProduct("tea");
        group->SetOrder(order);
        group->GetTable()["moneyPerProduct"] = 3;
        group->SetServedProductCount(1);
        return group;
    }
    // A character of no group holding that place.
    void Take(OrderingQueue* queue, int line, int index) {
        KX::SmartPtr<Character> character(new Character());
        // Keeps a reference beyond this function, so that the occupant's life does not hang on the
        // queue place alone.
        bystanders.push_back(character);
        character->SetQueuePosition(queue->GetQueue()->GetLines()[line][index]);
    }
};

// The plain queue pins the defaults first; the table of cases then shows which values may replace
// them.
TEST_F(OrderingQueueTest, SettingsAreReadFromTheDescriptionOnlyWhenTheyHaveTheRightKind) {
    OrderingQueue* plain = AddOrdering();
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->GetPayForOrder());
    EXPECT_FALSE(plain->GetSkipThinking());
    EXPECT_TRUE(plain->GetWorkPositions().IsEmpty());
    EXPECT_FALSE(plain->IsCharacterPosRelative());
    EXPECT_EQ(plain->GetPlaces(), 6) << "as many characters as the queue has places";

    struct Case {
        const char* keys;
        bool pay;
        bool skip;
    };
    // A value that is not a boolean leaves the default in place. The last row is the telling one:
    // Lua counts 1 as true, yet skipThinking stays false. For payForOrder the default is true, so
    // 'no' and 0 leave it on.
    const Case cases[] = {
        {"payForOrder = false", false, false}, {"payForOrder = 'no'", true, false},   {"payForOrder = 0", true, false},
        {"skipThinking = true", true, true},   {"skipThinking = false", true, false}, {"skipThinking = 1", true, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        OrderingQueue* queue = AddOrdering(std::string(kLines222) + ", " + c.keys, "oq" + std::to_string(index++));
        ASSERT_NE(queue, nullptr) << c.keys;
        EXPECT_EQ(queue->GetPayForOrder(), c.pay) << c.keys;
        EXPECT_EQ(queue->GetSkipThinking(), c.skip) << c.keys;
    }

    OrderingQueue* placed =
        AddOrdering(std::string(kLines222) + ", workPositions = { {1, 2}, { x = 3, y = 4 }, {5} }", "placed");
    // A point may be written as a pair or with x and y keys. A missing coordinate reads as 0, so
    // {5} still counts as an entry and becomes (5, 0).
    const auto& points = placed->GetWorkPositions();
    ASSERT_EQ(points.Count(), 3);
    EXPECT_EQ(points[0], KX::Pointf(1.0f, 2.0f));
    EXPECT_EQ(points[1], KX::Pointf(3.0f, 4.0f));
    EXPECT_EQ(points[2], KX::Pointf(5.0f, 0.0f));
}

TEST_F(OrderingQueueTest, AGroupWhosePlaceNamesTheQueueHasItAsHandler) {
    OrderingQueue* queue = AddOrdering();
    CustomerGroup* group = Group(1, "oq");
    group->ResolveHandler();
    EXPECT_EQ(group->GetHandler(), static_cast<CustomerGroupHandler*>(queue));
    EXPECT_EQ(world.Run("return oq.isCharacterPosRelative").ToBoolean(), false);
}

TEST_F(OrderingQueueTest, TheLargestGroupIsTheFreePlacesAtMostFour) {
    OrderingQueue* queue = AddOrdering();
    EXPECT_EQ(queue->GetMaxGroupSize(), 4) << "six free places";
    Take(queue, 0, 0);
    Take(queue, 0, 1);
    EXPECT_EQ(queue->GetMaxGroupSize(), 4) << "four free places";
    Take(queue, 1, 0);
    EXPECT_EQ(queue->GetMaxGroupSize(), 3) << "three free places";
    Take(queue, 1, 1);
    Take(queue, 2, 0);
    Take(queue, 2, 1);
    EXPECT_EQ(queue->GetMaxGroupSize(), 0) << "full";

    // The description has no queueDesc, so there is no queue to count places in, and the size must
    // come out as 0.
    OrderingQueue* bare = AddOrdering("x = 0", "bare");
    ASSERT_EQ(bare->GetQueue(), nullptr);
    EXPECT_EQ(bare->GetMaxGroupSize(), 0);
}

TEST_F(OrderingQueueTest, AdmittedMembersWalkIntoTheQueueHalfASecondApart) {
    OrderingQueue* queue = AddOrdering();
    CustomerGroup* group = Group(2, "oq");
    EXPECT_TRUE(queue->AdmitGroup(group));
    EXPECT_EQ(group->GetState(), CustomerGroupState::WalkingToCounter);
    // Both members hold a place as soon as they are admitted, although no time has passed for them
    // to walk there.
    for (int i : {0, 1}) {
        ASSERT_NE(Member(group, i)->GetQueuePosition(), nullptr) << i;
        EXPECT_EQ(Member(group, i)->GetQueuePosition()->GetQueue(), queue->GetQueue()) << i;
    }
    const std::vector<Task*> second = TasksOf(Member(group, 1));
    // Must stop the test when there are no tasks, because front() on an empty vector is undefined.
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.front()->GetTimer().GetDuration(), 500) << "the second member waits before it sets off";

    // Without a queue nobody is sent, yet the group is on its way.
    OrderingQueue* bare = AddOrdering("x = 0", "bare");
    CustomerGroup* lost = Group(1, "bare");
    // The result tells whether anyone was sent into the queue, not whether the group was touched:
    // the state changes even when the answer is false.
    EXPECT_FALSE(bare->AdmitGroup(lost));
    EXPECT_EQ(lost->GetState(), CustomerGroupState::WalkingToCounter);
    EXPECT_EQ(Member(lost, 0)->GetQueuePosition(), nullptr);
}

TEST_F(OrderingQueueTest, ArrivingInTheQueueOrdersAtTheWorkPositionOfTheMainPatientsLine) {
    const std::string keys = std::string(kLines222) + ", workPositions = { {1, 1}, {2, 2}, {3, 3} }";
    struct Case {
        bool skip;
        int line;
        const char* state;
    };
    const Case cases[] = {
        {false, 2, "Thinking"},
        {true, 0, "Ordering"},
    };
    int index = 0;
    for (const Case& c : cases) {
        OrderingQueue* queue = AddOrdering(keys, "oq" + std::to_string(index++));
        queue->SetSkipThinking(c.skip);
        CustomerGroup* group = Group(2, "oq");
        Customer* main = Member(group, 0);
        // The second member gets no queue place, so the work position checked below can come only
        // from the main patient's line.
        main->SetQueuePosition(queue->GetQueue()->GetLines()[c.line][0]);
        // Taken before the arrival, so that the check counts just the order which StartPaying
        // creates.
        const int orders = group->GetOrdersCreated();
        // The second member arriving also starts the order at the main patient's line.
        queue->StartPaying(Member(group, 1));
        EXPECT_EQ(group->GetOrdersCreated(), orders + 1) << c.line;
        EXPECT_EQ(group->GetState(), c.state) << c.line;
        EXPECT_EQ(main->GetWorkPos(), KX::Pointf(float(c.line + 1), float(c.line + 1))) << c.line;
    }

    // A line past the work positions keeps the work position the patient had.
    OrderingQueue* short_ = AddOrdering(std::string(kLines222) + ", workPositions = { {1, 1} }", "short");
    CustomerGroup* group = Group(1, "short");
    Member(group, 0)->SetWorkPos(KX::Pointf(7.0f, 8.0f));
    Member(group, 0)->SetQueuePosition(short_->GetQueue()->GetLines()[1][0]);
    short_->StartPaying(Member(group, 0));
    EXPECT_EQ(group->GetState(), CustomerGroupState::Thinking);
    EXPECT_EQ(Member(group, 0)->GetWorkPos(), KX::Pointf(7.0f, 8.0f));

    // A patient of no group changes nothing.
    KX::SmartPtr<Customer> loner(new Customer());
    // Neither call has an expectation after it; the test passes when both return without touching
    // a missing group.
    short_->StartPaying(loner.Get());
    short_->StartPaying(nullptr);
}

// Two separate decisions are checked. The group pays when payForOrder is on and it has mood left
// or its mood timer has not run out. It then leaves unless the hook answers exactly false; nil, 1,
// true and a missing hook all let it go.
TEST_F(OrderingQueueTest, AfterTheOrderTheGroupPaysWhileItMayAndLeavesUnlessTheScriptKeepsIt) {
    struct Case {
        bool payForOrder;
        int mood;
        int timerDuration;   // the mood timer stands at 100 ms
        const char* answer;  // the hook's answer; null: no hook
        bool paid;
        bool leaves;
        const char* served;  // what the hook heard
    };
    const Case cases[] = {
        {true, 3, 1000, nullptr, true, true, ""},
        {true, 3, 1000, "true", true, true, "true"},
        {true, 3, 1000, "false", true, false, "true"},
        {true, 3, 1000, "nil", true, true, "true"},
        {true, 3, 1000, "1", true, true, "true"},
        {true, 0, 1000, "nil", true, true, "true"},   // timer still running
        {true, 0, -1, "nil", true, true, "true"},     // a negative duration never runs out
        {true, 0, 100, "nil", false, true, "false"},  // out of mood and time
        {true, 0, 100, "false", false, false, "false"},
        {false, 3, 1000, "nil", false, true, "true"},  // free of charge counts as served
    };
    // The payment's floaters hold the checkout's own send-off, so that only
    // the queue's answer decides whether the group leaves now.
    level->SetTopLayer(level->GetLayer(8));
    shift->SetFloaterLayer(dynamic_cast<FloaterLayer*>(shift->GetLayer(10)));
    world.Run("floaters = { checkout = { text = '', bonus = { text = '%s' } } }");
    int index = 0;
    for (const Case& c : cases) {
        const std::string name = "oq" + std::to_string(index++);
        OrderingQueue* queue = AddOrdering(kLines222, name);
        queue->SetPayForOrder(c.payForOrder);
        // Cleared for each case, so that text from an earlier hook cannot pass for this one and a
        // case without a hook ends with an empty string.
        world.Run("heard = ''");
        if (c.answer)
            world.Run(name +
                      ".onDeliveryCompleted = function(self, served, group) heard = tostring(served) .. "
                      "tostring(self == " +
                      name + ") .. tostring(group == theGroup) return " + c.answer + " end");
        CustomerGroup* group = Served(1);
        // Set after the hook is defined but before it runs, which is enough because Lua looks up a
        // global when the function is called.
        world.State()->GetGlobals()["theGroup"] = group->GetTable();
        group->SetMood(c.mood);
        group->GetMoodTimer().SetDuration(c.timerDuration);
        group->GetMoodTimer().SetTime(100);

        queue->ContinueAfterOrder(group);
        const std::string what = name + " answer " + (c.answer ? c.answer : "none");
        // Payment is read from its side effect: a group that has paid no longer loses mood.
        EXPECT_EQ(!group->IsMoodDropEnabled(), c.paid) << what;
        EXPECT_EQ(group->GetState() == CustomerGroupState::Leaving, c.leaves) << what;
        if (c.leaves) {
            // This differs from what the hook hears when payForOrder is off: the hook is told
            // true, yet the group does not leave as served because it paid nothing.
            EXPECT_EQ(group->HasLeftServed(), c.paid) << what;
        }
        // A paid group kept by the script stays past its payment's floaters.
        EXPECT_EQ(group->IsKeptAfterPaying(), c.paid && !c.leaves) << what;
        // The hook joins the served flag with two identity checks, for the queue and for the
        // group. A served group therefore gives "truetruetrue" and one out of mood and time
        // "falsetruetrue".
        const std::string expected = c.answer ? std::string(c.served) + "truetrue" : "";
        EXPECT_EQ(world.Run("return heard").ToString(), expected) << what;
    }
}

TEST_F(OrderingQueueTest, OrderingShowsTheBalloonOverTheClickableMainPatientAndPatienceEndsAngry) {
    OrderingQueue* queue = AddOrdering();
    CustomerGroup* group = Group(2, "oq");
    auto order = std::make_shared<Order>();
    order->AddStep()->AddProduct("tea");
    group->SetOrder(order);
    // Switched off first, so that the check below proves the order animation makes the patient
    // clickable.
    Member(group, 0)->SetClickable(false);
    queue->PlayOrderAnimation(group, false);
    EXPECT_TRUE(Member(group, 0)->IsClickable());
    EXPECT_NE(group->GetOrderOverhead(), nullptr);

    // Starts well above the minimum, so that the fall to MinMood must come from the expired
    // patience.
    group->SetMood(5);
    queue->OnPatienceExpired(group);
    EXPECT_EQ(group->GetMood(), CustomerGroup::MinMood);
    EXPECT_EQ(group->GetState(), CustomerGroupState::Leaving);
    EXPECT_FALSE(group->HasLeftServed());
}

TEST_F(OrderingQueueTest, OnlyALeavingGroupAtTheFrontOfItsLineGivesUpItsPlace) {
    OrderingQueue* queue = AddOrdering(std::string(kLines222) + ", collapse = true");
    const Queue::Line& line = queue->GetQueue()->GetLines()[1];
    CustomerGroup* front = Group(1, "oq");
    CustomerGroup* behind = Group(1, "oq");
    Member(front, 0)->SetQueuePosition(line[0]);
    Member(behind, 0)->SetQueuePosition(line[1]);

    // The group behind is tried first, while the front place is still taken. Once the front group
    // has gone, it would stand at index 0 itself and the refusal could not be shown.
    queue->OnGroupLeaving(behind);
    EXPECT_EQ(Member(behind, 0)->GetQueuePosition(), line[1]);

    queue->OnGroupLeaving(front);
    EXPECT_EQ(Member(front, 0)->GetQueuePosition(), nullptr);
    EXPECT_EQ(Where(Member(behind, 0)), std::make_pair(1, 0)) << "the queue moved up";
    EXPECT_TRUE(level->GetTable().Get("customerLeftNotEntertained").IsNil()) << "no entertainment check here";
}

TEST_F(OrderingQueueTest, ACharacterLeavingTheStationFreesItsQueuePlace) {
    OrderingQueue* queue = AddOrdering();
    // Turned off beforehand, so that OnLeave has to be what makes the station clickable again.
    queue->SetClickable(false);
    Character* walker = AddCharacter("walker");
    walker->SetQueuePosition(queue->GetQueue()->GetLines()[0][0]);
    queue->OnLeave(walker);
    EXPECT_TRUE(queue->IsClickable());
    EXPECT_EQ(walker->GetQueuePosition(), nullptr);
    // The place is freed without marking the character as having left the queue, so code that
    // reads this flag cannot use it to detect a departure through OnLeave.
    EXPECT_FALSE(walker->HasLeftQueue());
}

}  // namespace
