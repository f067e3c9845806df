// The bed queue: when an arriving patient lies down, leaves or waits, the
// state it lies down into, and that the bed's state never keeps it standing.

#include "source/game/places/BedQueue.h"

#include <gtest/gtest.h>

#include <string>

#include "source/game/places/Bed.h"
#include "tests/source/game/places/TableQueueTestSupport.h"

namespace {

// Hands arriving patients to a bed queue and checks what becomes of them, given their mood, the
// bed's state and the script flags. Patient puts a group straight into the state it has while
// walking to a bed it already holds, so the tests can call OnGroupArrived, CanSeatCustomer or
// PlaceCustomer without playing the walk. The queue, the beds and the groups all carry the word
// 'bed', and a free bed is then found for a patient by FindTable. Rounds within one test use beds
// of different names.
class BedQueueTest : public QueueTest::QueueFixture {
protected:
    BedQueue* AddBedQueue() {
        auto* queue = dynamic_cast<BedQueue*>(
            Add(std::string("{ class = 'BedQueue', name = 'bq', placeClass = 'bed', ") + QueueTest::kLines244 + " }"));
        if (queue) queue->OnLevelInitialized();
        return queue;
    }
    // A patient holding a bed of one chair, as after its walk.
    CustomerGroup* Patient(const std::string& bedName, const std::string& bedKeys = "") {
        // Extra keys are joined with a comma only when there are some; skipThink = true ends up
        // right after y = 100.
        auto* bed =
            dynamic_cast<Bed*>(Add("{ class = 'Bed', name = '" + bedName + "', place = 'bed', x = 100, y = 100" +
                                   (bedKeys.empty() ? "" : ", " + bedKeys) + " }"));
        AddChair(bedName + "_chair1", 100, 100);
        bed->OnLevelInitialized();
        CustomerGroup* group = Group(1, "bed");
        group->AssignTable(bed);
        group->SetState(CustomerGroupState::WalkingToTable);
        return group;
    }
    static bool Seated(Customer* customer) { return customer->GetChair() != nullptr; }
};

TEST_F(BedQueueTest, AnArrivingPatientLeavesWaitsOrLiesDownIntoTheStateItsBedAndScriptAsk) {
    BedQueue* queue = AddBedQueue();
    ASSERT_NE(queue, nullptr);
    struct Case {
        const char* what;
        const char* groupKeys;
        const char* bedKeys;
        int bedState;
        int mood;
        // A reference is enough, since the rows name state constants that outlive the table.
        const KX::utf8string& state;
        int bedAfter;
    };
    // Mood 1 sends the patient away unless leaveIfArriveAtTableAngry is false, while 2 is enough
    // to stay. Then the bed counts: Empty or Occupied leads to Thinking, or to Ordering with
    // skipThink on an empty one, Dirty to a request for cleaning, and Busy keeps the patient up.
    // With firstOrderMenu the menu comes before the cleaning, and the bed stays Dirty.
    const Case cases[] = {
        {"annoyed leaves", "", "", TableState::Empty, 1, CustomerGroupState::Leaving, TableState::Empty},
        {"annoyed but told to stay", "g.leaveIfArriveAtTableAngry = false", "", TableState::Empty, 1,
         CustomerGroupState::Thinking, TableState::Occupied},
        {"mood 2 lies down and thinks", "", "", TableState::Empty, 2, CustomerGroupState::Thinking,
         TableState::Occupied},
        {"an occupied bed does not hold it back", "", "", TableState::Occupied, 5, CustomerGroupState::Thinking,
         TableState::Occupied},
        {"the bed skips thinking", "", "skipThink = true", TableState::Empty, 5, CustomerGroupState::Ordering,
         TableState::Occupied},
        {"the menu comes first", "g.firstOrderMenu = true", "", TableState::Dirty, 5, CustomerGroupState::OrderingMenu,
         TableState::Dirty},
        {"a dirty bed is cleaned before the order", "", "", TableState::Dirty, 5,
         BedCustomerGroupState::AskCleanToOrder, TableState::Dirty},
        {"a busy bed makes it wait", "", "", TableState::Busy, 5, CustomerGroupState::WaitingAtDirtyTable,
         TableState::Busy},
    };
    int index = 0;
    for (const Case& c : cases) {
        CustomerGroup* group = Patient("B" + std::to_string(index++), c.bedKeys);
        Table* bed = group->GetAssignedTable();
        // g must name this round's group before the row's script line runs on it.
        world.State()->GetGlobals()["g"] = group->GetTable();
        world.Run(c.groupKeys);
        bed->SetTableState(c.bedState);
        group->SetMood(c.mood);
        // The patient first gets a place in the line, so that the null found after arrival shows
        // the place was given up.
        Member(group, 0)->SetQueuePosition(queue->GetQueue()->GetLines()[0][0]);

        queue->OnGroupArrived(group);
        EXPECT_EQ(group->GetState(), c.state) << c.what;
        EXPECT_EQ(Member(group, 0)->GetQueuePosition(), nullptr) << c.what;
        const bool liesDown =
            c.state != CustomerGroupState::Leaving && c.state != CustomerGroupState::WaitingAtDirtyTable;
        EXPECT_EQ(Seated(Member(group, 0)), liesDown) << c.what;
        if (c.state != CustomerGroupState::Leaving) {
            EXPECT_EQ(bed->GetTableState(), c.bedAfter) << c.what;
        }
    }
}

TEST_F(BedQueueTest, APatientLiesDownInGoodEnoughMoodWhateverTheBedsState) {
    BedQueue* queue = AddBedQueue();
    struct Case {
        int mood;
        int bedState;
        bool liesDown;
    };
    // Dirty and Occupied beds take the patient as an empty one does; only the step from mood 2 to
    // 1 turns the answer.
    const Case cases[] = {
        {2, TableState::Empty, true},
        {5, TableState::Dirty, true},
        {2, TableState::Occupied, true},
        {1, TableState::Empty, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        CustomerGroup* group = Patient("B" + std::to_string(index++));
        group->SetMood(c.mood);
        group->GetAssignedTable()->SetTableState(c.bedState);
        Customer* customer = Member(group, 0);
        EXPECT_EQ(queue->CanSeatCustomer(customer), c.liesDown) << index;
        // Called even after a no, since PlaceCustomer must by itself refuse a patient at mood 1.
        queue->PlaceCustomer(customer, Target(group->GetAssignedTable()->GetChair(0), true));
        EXPECT_EQ(Seated(customer), c.liesDown) << index;
    }
    // Without a bed there is nothing to lie on.
    CustomerGroup* homeless = Group(1, "bed");
    EXPECT_FALSE(queue->CanSeatCustomer(Member(homeless, 0)));
    EXPECT_FALSE(queue->CanSeatCustomer(nullptr));
}

TEST_F(BedQueueTest, BedsAreFoundLikeTablesAndScriptsSeeTheQueuesMembers) {
    BedQueue* queue = AddBedQueue();
    CustomerGroup* placed = Patient("B");
    CustomerGroup* patient = Group(1, "bed");
    EXPECT_FALSE(queue->FindTable(patient, false));  // the only bed is taken
    // Leaving frees B, and the same search that just failed now succeeds.
    placed->LeaveTable(false);
    ASSERT_TRUE(queue->FindTable(patient, false));
    EXPECT_EQ(patient->GetAssignedTable()->GetName(), "B");
    EXPECT_TRUE(world.Run("return bq:hasDestinyTable()").ToBoolean());
}

}  // namespace
