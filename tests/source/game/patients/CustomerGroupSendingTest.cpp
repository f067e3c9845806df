// Sending a picked group: to the counter's queue (and refusing a counter
// without room), to the waiting table or to a table it may use, picking the
// smallest usable table, and the wait spot's walks aside.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "source/cm/actors/QueueTask.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/actors/WalkToTask.h"
#include "source/cm/objects/Queue.h"
#include "source/cm/objects/QueuePosition.h"
#include "source/cm/objects/QueueStation.h"
#include "source/game/places/CustomerGroupHandler.h"
#include "source/game/places/WaitSpot.h"
#include "tests/source/game/places/TableQueueTestSupport.h"

namespace {

// A queue of one line of two places.
const char* const kSendingQueuePlaces = "queueDesc = { class = 'Queue', positions = { { {0, 0}, {10, 0} } } }";

class SendingTest : public QueueTest::QueueFixture {
protected:
    // Every test starts with a waiting group of two; tests that need other sizes or fresh groups
    // make them through Picked.
    SendingTest() { group = Picked(2); }

    // A group waiting at the lookout, of no place yet, its patients clickable.
    CustomerGroup* Picked(int size) {
        CustomerGroup* made = Group(size, "");
        made->OverwriteState(CustomerGroupState::WaitingAtLookout);
        // Clickability is switched on so that tests can tell a move that takes it away from a
        // refusal or a stopover that leaves it.
        for (const KX::WeakPtr<Customer>& member : made->GetCustomers()) member.Lock()->SetClickable(true);
        return made;
    }
    QueueStation* AddQueueStation(const std::string& name) {
        auto* station = dynamic_cast<QueueStation*>(
            Add("{ class = 'QueueStation', name = '" + name + "', " + kSendingQueuePlaces + " }"));
        // The places have to exist before a test fills the queue or sends a group to it, so they
        // are built as soon as the station is added.
        station->GetQueue()->CreatePositions();
        return station;
    }
    // A character of no group on every place of the queue.
    void Fill(Queue* queue) {
        // Only the first line is walked, which fills the whole queue because the description above
        // has a single line.
        for (const auto& place : queue->GetLines()[0]) {
            KX::SmartPtr<Character> character(new Character());
            // The extra reference keeps the character alive beyond this round of the loop; held by
            // the local pointer alone, it would be gone before the test could find its place
            // taken.
            bystanders.push_back(character);
            character->SetQueuePosition(place);
        }
    }
    void SetCheckout(CustomerGroup* g, const std::string& name) {
        // The global g is set anew on each call, so it always refers to the group handled last.
        world.State()->GetGlobals()["g"] = g->GetTable();
        world.Run("g.checkoutQueueStationName = '" + name + "'");
    }

    CustomerGroup* group = nullptr;
};

TEST_F(SendingTest, TheCounterTakesOnlyTheFirstPatientIntoTheQueueOfTheCheckoutStation) {
    QueueStation* counter = AddQueueStation("counter");
    QueueStation* till = AddQueueStation("till");
    QueueStation* clicked = AddQueueStation("side");
    // Three sources can name the queue, and the strongest wins: the station given with the call,
    // then the group's checkout station, then the place itself. The last row sets a checkout name
    // and a given station together to show that the given one is used.
    struct Case {
        const char* checkout;
        QueueStation* given;
        QueueStation* joined;
    } const cases[] = {{"", nullptr, counter}, {"till", nullptr, till}, {"till", clicked, clicked}};
    for (const Case& c : cases) {
        CustomerGroup* g = Picked(2);
        SetCheckout(g, c.checkout);
        // The list of groups grows with each Picked call, which makes the table name differ from
        // case to case.
        Table* table = AddSeats("T" + std::to_string(groups.size()), 2);
        g->AssignTable(table);
        level->SetClickedGroup(g);
        Customer* main = g->GetMainCustomer();
        ASSERT_TRUE(main->MoveGroupToStation(KX::utf8string("counter"), g, c.given)) << c.checkout;
        EXPECT_EQ(g->GetPlace(), KX::utf8string("counter"));
        EXPECT_EQ(g->GetState(), CustomerGroupState::WalkingToCounter);
        EXPECT_EQ(table->GetCustomerGroup(), nullptr);
        EXPECT_FALSE(main->IsClickable());
        EXPECT_EQ(level->GetClickedGroup(), nullptr);
        EXPECT_EQ(g->GetWorkLocationIndex(), 1);
        ASSERT_TRUE(main->GetQueuePosition()) << c.checkout;
        // Each case expects a different queue, so no case can run out of places because of an
        // earlier one.
        EXPECT_TRUE(c.joined->GetQueue()->Contains(main->GetQueuePosition().get())) << c.checkout;
        EXPECT_FALSE(Member(g, 1)->GetQueuePosition()) << "only the first queues";
        EXPECT_TRUE(TasksOf(Member(g, 1)).empty());
    }
}

// The checks must come before the first change. If the table were given up before the queue turned
// out to be full, the group would be left with neither.
TEST_F(SendingTest, ACounterWithoutAQueueWithRoomIsRefusedAndNothingChanges) {
    QueueStation* counter = AddQueueStation("counter");
    Fill(counter->GetQueue());
    // This station has free places but no case names it, so it shows that a refused group is not
    // sent to just any queue with room.
    AddQueueStation("empty");
    Object* plain = Add("{ class = 'Station', name = 'desk' }");
    struct Case {
        const char* what;
        const char* checkout;
        Object* given;
    } const cases[] = {
        {"a full counter", "", nullptr},
        {"no station of the name", "nowhere", nullptr},
        {"a clicked station without a queue", "", plain},
    };
    for (const Case& c : cases) {
        CustomerGroup* g = Picked(1);
        SetCheckout(g, c.checkout);
        Table* table = AddSeats("T" + std::to_string(groups.size()), 1);
        g->AssignTable(table);
        level->SetClickedGroup(g);
        Customer* main = g->GetMainCustomer();
        EXPECT_FALSE(main->MoveGroupToStation(KX::utf8string("counter"), g, c.given)) << c.what;
        EXPECT_EQ(g->GetState(), CustomerGroupState::WaitingAtLookout) << c.what;
        // Group and table are both checked, since a half-done release could clear one side of the
        // link and leave the other.
        EXPECT_EQ(g->GetAssignedTable(), table) << c.what;
        EXPECT_EQ(table->GetCustomerGroup(), g) << c.what;
        EXPECT_EQ(g->GetPlace(), KX::utf8string()) << c.what;
        EXPECT_TRUE(main->IsClickable()) << c.what;
        EXPECT_EQ(level->GetClickedGroup(), g) << c.what;
        EXPECT_EQ(g->GetWorkLocationIndex(), 0) << c.what;
        EXPECT_FALSE(main->GetQueuePosition()) << c.what;
    }
}

// The visit does not move on at a free waiting table: the group gets the table and walks there,
// but stays clickable and clicked, with its work location still 0, so it can be sent on from
// there.
TEST_F(SendingTest, TheFreeWaitingTableIsAStopOnTheWayAndAnOccupiedOneMustFit) {
    Table* waiting = AddSeats("table_wait-1", 2, "place = 'table_wait-1'");
    level->SetClickedGroup(group);
    Customer* main = group->GetMainCustomer();
    ASSERT_TRUE(main->MoveGroupToStation(KX::utf8string("table_wait-1"), group, waiting));
    EXPECT_EQ(group->GetState(), CustomerGroupState::WalkingToTable);
    EXPECT_EQ(group->GetAssignedTable(), waiting);
    EXPECT_EQ(group->GetPlace(), KX::utf8string("table_wait-1"));
    EXPECT_TRUE(main->IsClickable());
    EXPECT_EQ(group->GetWorkLocationIndex(), 0);
    EXPECT_EQ(level->GetClickedGroup(), group);

    // Now held by the first group: the second must be able to use it.
    CustomerGroup* second = Picked(3);
    // The table now belongs to the first group and has two chairs for these three patients. The
    // refusal must leave both the second group's state and the first group's hold untouched.
    EXPECT_FALSE(second->GetMainCustomer()->MoveGroupToStation(KX::utf8string("table_wait-1"), second, waiting));
    EXPECT_EQ(second->GetState(), CustomerGroupState::WaitingAtLookout);
    EXPECT_EQ(waiting->GetCustomerGroup(), group);
}

TEST_F(SendingTest, AUsableTableIsTakenAndTheVisitMovesOn) {
    Table* table = AddSeats("T", 2);
    Table* small = AddSeats("S", 1);
    level->SetClickedGroup(group);
    Customer* main = group->GetMainCustomer();
    // The refusals come before the successful move on the same group, so that move also proves
    // they left nothing behind. One chair is too few for two patients.
    EXPECT_FALSE(main->MoveGroupToStation(KX::utf8string("table"), group, small)) << "too few chairs";
    EXPECT_FALSE(main->MoveGroupToStation(KX::utf8string("table"), group, Add("{ class = 'Station', name = 'desk' }")))
        << "not a table";
    EXPECT_EQ(group->GetState(), CustomerGroupState::WaitingAtLookout);

    ASSERT_TRUE(main->MoveGroupToStation(KX::utf8string("table"), group, table));
    EXPECT_EQ(group->GetAssignedTable(), table);
    EXPECT_EQ(group->GetState(), CustomerGroupState::WalkingToTable);
    // In contrast to the stop at the waiting table, this ends the picking: the patient can no
    // longer be clicked, the work location goes from 0 to 1 and the clicked group is cleared.
    EXPECT_FALSE(main->IsClickable());
    EXPECT_EQ(group->GetWorkLocationIndex(), 1);
    EXPECT_EQ(level->GetClickedGroup(), nullptr);
}

TEST_F(SendingTest, WithoutAClickedTableTheSmallestUsableOneIsPickedAtRandomAmongEquals) {
    Table* four = AddSeats("A", 4);
    Table* two = AddSeats("B", 2);
    AddSeats("C", 1);
    // With a single best fit the seed must not matter. For two patients, C with one chair is too
    // small and A with four is larger than needed, so B is the answer every time.
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        KX::Random::Seed(seed);
        EXPECT_EQ(FindTableForGroup(group), two) << seed;
    }
    Table* otherTwo = AddSeats("D", 2);
    std::set<Table*> picked;
    // Sixteen fixed seeds give repeatable picks and enough of them to see both tables of two. The
    // exact set comparison would also catch the table of four slipping in.
    for (uint64_t seed = 1; seed <= 16; ++seed) {
        KX::Random::Seed(seed);
        picked.insert(FindTableForGroup(group));
    }
    EXPECT_EQ(picked, (std::set<Table*>{two, otherTwo}));
    // Five patients exceed even the largest table of four chairs, and the search then returns
    // null.
    EXPECT_EQ(FindTableForGroup(Picked(5)), nullptr);
    (void)four;
}

TEST_F(SendingTest, TheWaitSpotWalksItsFirstPatientAsideOrOut) {
    KX::SmartPtr<WaitSpot> spot(new WaitSpot());
    level->GetGameLayer()->AddChild(spot.Get());
    world.State()->GetGlobals()["spot"] = spot->GetTable();
    // One point is written as a plain list and the other with x and y keys; the walk targets below
    // show that both forms are read.
    world.Run("spot.intermediateLeave = { 40, 50 } spot.outsidePoint = { x = -100, y = 50 }");
    group->SetPlace(KX::utf8string("waitzone"));
    group->ResolveHandler();
    ASSERT_EQ(group->GetHandler(), static_cast<CustomerGroupHandler*>(spot.Get()));

    struct Case {
        bool out;
        float x;
    } const cases[] = {{false, 40.0f}, {true, -100.0f}};
    Customer* main = group->GetMainCustomer();
    // Both walks run on the same group, one after the other. If the second did not cancel the
    // first, the patient would have two tasks in the second round.
    for (const Case& c : cases) {
        if (c.out) {
            group->WalkToOutsidePoint();
        } else {
            group->WalkToIntermediateLeave();
        }
        const std::vector<Task*> tasks = TasksOf(main);
        ASSERT_EQ(tasks.size(), 1u) << "the earlier walk was cancelled";
        auto* walk = dynamic_cast<WalkToTask*>(tasks[0]);
        ASSERT_NE(walk, nullptr);
        EXPECT_FLOAT_EQ(walk->GetTarget().GetRoundedPosition().x, c.x);
    }
    // Starting the second walk cancels the first one's task but not its flag, so both flags are
    // set at the end.
    EXPECT_TRUE(main->IsWalkingToIntermediateLeave());
    EXPECT_TRUE(main->IsWalkingToOutsidePoint());
    EXPECT_TRUE(TasksOf(Member(group, 1)).empty());
}

}  // namespace
