// The table queue from a group's arrival in line to its first order: the
// first mood drop time, the lookout patience, taking the chairs, sitting
// down or waiting for a clean table, the order pose and paying.

#include "source/game/places/TableQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/game/places/Counter.h"
#include "tests/source/game/places/TableQueueTestSupport.h"

namespace {

// The tests call the queue's steps directly instead of letting groups walk, so each one first puts
// the group into the state the step expects. Results are read from the group's state and timers,
// the members' chairs and animations, and the table's state.
class TableQueueSeatingTest : public QueueTest::QueueFixture {
protected:
    // A group of that size holding a table of as many chairs, as after its
    // walk; its members have a look, so that what they play is kept.
    CustomerGroup* SeatedGroup(int size, const std::string& tableName, const std::string& tableKeys = "") {
        // Despite the name nobody sits yet: the group holds the table and is in the walking state,
        // but its members have no chairs. Taking them is the step under test.
        CustomerGroup* group = Group(size);
        for (int i = 0; i < size; ++i) {
            Member(group, i)->SetDefaultSection("ward");
            Member(group, i)->SetBaseAnimation(KX::utf8string("body"));
        }
        group->AssignTable(AddSeats(tableName, size, tableKeys));
        group->SetState(CustomerGroupState::WalkingToTable);
        return group;
    }
    static bool Seated(Customer* customer) { return customer->GetChair() != nullptr; }
};

// The first drop time is the main patient's moodDropTime truncated to a whole number, times the
// table start multiplier, times the level's, then rounded. The two half cases together pin the
// rounding: rounding halves up would give 23 for 22.5, and truncating would give 31 for 31.5.
TEST_F(TableQueueSeatingTest, TheFirstDropTimeRoundsHalvesToEvenAndTheOrderPoseRestartsIt) {
    struct Case {
        // Kept as Lua source, since it is pasted into the levelDesc script; that lets one table
        // hold numbers, nil, a text and a list.
        const char* multiplier;  // levelDesc.metadifficultyMoodMultiplier
        int32_t duration;
    };
    // 9.9 truncated to 9, times the table start multiplier 2.0, times the level's.
    const Case cases[] = {
        {"1.25", 22},               // 22.5 goes to the even neighbour
        {"1.75", 32},               // 31.5 goes to the even neighbour
        {"nil", 0},                 // a missing factor counts as 0
        {"'fast'", 0},              // so does a text
        {"{ 1.5, 1.5, 1.5 }", 27},  // the difficulty list is read at the player's level
    };
    TableQueue* queue = AddQueue();
    for (const Case& c : cases) {
        world.Run(std::string("levelDesc = { metadifficultyMoodMultiplier = ") + c.multiplier + " }");
        CustomerGroup* group = Group(1);
        // Set on member 0, whose value decides for the whole group. For the list case this gives 9
        // * 2.0 * 1.5 = 27.
        Member(group, 0)->GetTable()["moodDropTime"] = 9.9;
        queue->OnGroupAdded(group);
        EXPECT_EQ(group->GetMoodTimer().GetDuration(), c.duration) << c.multiplier;
        group->Leave(false);  // frees the queue's line for the next case
        Member(group, 0)->ResetQueueLink(false);
    }

    world.Run("levelDesc = { metadifficultyMoodMultiplier = 1.25 }");
    CustomerGroup* group = Group(2);
    Member(group, 0)->GetTable()["moodDropTime"] = 9.9;
    queue->OnGroupAdded(group);
    // Lined up as well.
    EXPECT_EQ(Where(Member(group, 0)).second, 0);
    // Where gives the line and the place in it, so the second member stands one place behind the
    // first.
    EXPECT_EQ(Where(Member(group, 1)).second, 1);

    // A time other than 0 makes a restart visible. With true the pose leaves the timer alone, so
    // 22 and 5 survive. With false the timer starts over with the plain truncated drop time: 9,
    // without the table start or level multipliers.
    group->GetMoodTimer().SetTime(5);
    queue->PlayOrderAnimation(group, true);
    EXPECT_EQ(group->GetMoodTimer().GetDuration(), 22);
    EXPECT_EQ(group->GetMoodTimer().GetTime(), 5);
    queue->PlayOrderAnimation(group, false);
    EXPECT_EQ(group->GetMoodTimer().GetDuration(), 9);
    EXPECT_EQ(group->GetMoodTimer().GetTime(), 0);
}

// The pose name is built from a base, a mood ending and a dressing room ending, in that order.
// Mood 0 adds _dead, 1 adds _sick, 7 and 8 add _happy, and the tested moods between add nothing.
TEST_F(TableQueueSeatingTest, TheOrderPoseFollowsTheMoodTheTableAndTheDressingRoom) {
    TableQueue* queue = AddQueue();
    CustomerGroup* group = SeatedGroup(2, "T");
    struct Case {
        int mood;
        bool atLookout;
        bool dressroom;
        const char* name;
    };
    // The cases sit on the edges of the mood bands: 1 against 2, and 6 against 7. At the lookout
    // the mood ending is dropped, so mood 0 and mood 8 both keep the plain base, while the
    // dressing room ending is still added.
    const Case cases[] = {
        {0, false, false, "sit_order_right_dead"},
        {1, false, false, "sit_order_right_sick"},
        {2, false, false, "sit_order_right"},
        {6, false, false, "sit_order_right"},
        {7, false, false, "sit_order_right_happy"},
        {8, false, false, "sit_order_right_happy"},
        {0, true, false, "sit_order_right"},
        {8, true, true, "sit_order_right_normal"},
        {1, false, true, "sit_order_right_sick_normal"},
    };
    for (const Case& c : cases) {
        group->SetMood(c.mood);
        group->OverwriteState(c.atLookout ? CustomerGroupState::WaitingAtLookout : CustomerGroupState::Ordering);
        group->SetDressroomTable(c.dressroom);
        // Passing true keeps the mood timer out of this test; only the animation matters here.
        queue->PlayOrderAnimation(group, true);
        for (int i : {0, 1}) {
            const Animation& played = Member(group, i)->GetCurrentAnimation();
            EXPECT_EQ(played.animation, c.name) << "mood " << c.mood << " member " << i;
            EXPECT_EQ(played.whenFinished, Animation::kStay);
            EXPECT_EQ(played.playbackType, Animation::kPlayDefault);
        }
    }
    // The table names the pose and its playback; each member its own frame time.
    group->SetDressroomTable(false);
    // Mood 4 adds no ending, so the table's own pose name must come out exactly as written.
    group->SetMood(4);
    group->GetAssignedTable()->GetTable()["orderAnimation"] = "lie_order";
    group->GetAssignedTable()->GetTable()["orderAnimationPlayMode"] = "Ping pong";
    // Only the second member gets a frame time, truncated from 80.6 to 80. The first shows the
    // value used without one, -1.
    Member(group, 1)->GetTable()["orderFrameTime"] = 80.6;
    queue->PlayOrderAnimation(group, true);
    EXPECT_EQ(Member(group, 0)->GetCurrentAnimation().animation, "lie_order");
    EXPECT_EQ(Member(group, 0)->GetCurrentAnimation().playbackType, Animation::kPingPong);
    EXPECT_EQ(Member(group, 0)->GetCurrentAnimation().frameTime, -1);
    EXPECT_EQ(Member(group, 1)->GetCurrentAnimation().frameTime, 80);
}

// On arrival the main patient's queue place is given up whatever happens next. Then the group
// leaves, waits for a clean table, or sits down and starts its first step, which depends on the
// order size, the menu flag and the table's skipThink.
TEST_F(TableQueueSeatingTest, AnArrivedGroupSitsDownAndStartsItsStepOrWaitsOrLeavesAngry) {
    TableQueue* queue = AddQueue();
    struct Case {
        const char* what;
        const char* groupKeys;  // Lua run with the group as g
        const char* tableKeys;
        int tableState;
        int mood;
        bool levelLeavesAngry;
        // A reference, not a copy, so it must be bound to the state constants, which outlive the
        // table of cases.
        const KX::utf8string& state;
    };
    // Some cases set two rules against each other. The menu case also has skipThink, and the menu
    // still wins. An order size of 0 is not the same as a missing one: 0 goes straight to eating,
    // while a missing size leads to ordering. Leaving angry takes mood 0, the level's setting and
    // a group that does not refuse it.
    const Case cases[] = {
        {"thinks with an order to make", "g.orderSize = 2", "", TableState::Empty, 5, false,
         CustomerGroupState::Thinking},
        {"orders at once without one", "", "", TableState::Empty, 5, false, CustomerGroupState::Ordering},
        {"orders nothing with a size of 0 and goes on to eat", "g.orderSize = 0", "", TableState::Empty, 5, false,
         CustomerGroupState::Eating},
        {"the menu comes first", "g.orderSize = 2 g.firstOrderMenu = true", "skipThink = true", TableState::Empty, 5,
         false, CustomerGroupState::OrderingMenu},
        {"the table skips thinking", "g.orderSize = 2", "skipThink = true", TableState::Empty, 5, false,
         CustomerGroupState::Ordering},
        {"a dirty table makes it wait", "g.orderSize = 2", "", TableState::Dirty, 5, false,
         CustomerGroupState::WaitingAtDirtyTable},
        {"angry, and the level says leave", "", "", TableState::Empty, 0, true, CustomerGroupState::Leaving},
        {"angry, but the group stays", "g.leaveIfArriveAtTableAngry = false", "", TableState::Empty, 0, true,
         CustomerGroupState::Ordering},
        {"angry, the level lets it stay", "", "", TableState::Empty, 0, false, CustomerGroupState::Ordering},
        {"annoyed is not angry", "", "", TableState::Empty, 1, true, CustomerGroupState::Ordering},
    };
    int index = 0;
    for (const Case& c : cases) {
        CustomerGroup* group = SeatedGroup(2, "T" + std::to_string(index++), c.tableKeys);
        Table* table = group->GetAssignedTable();
        // Publishes the group's Lua table as g, so that the case's script can set keys on this
        // very group. It has to come before the script runs.
        world.State()->GetGlobals()["g"] = group->GetTable();
        world.Run(c.groupKeys);
        table->SetTableState(c.tableState);
        group->SetMood(c.mood);
        shift->SetLeaveIfArrivingAngry(c.levelLeavesAngry);
        // Gives the main patient a place in line, so that the check after arrival can show it was
        // released.
        Member(group, 0)->SetQueuePosition(queue->GetQueue()->GetLines()[0][0]);

        queue->OnGroupArrived(group);
        EXPECT_EQ(group->GetState(), c.state) << c.what;
        EXPECT_EQ(Member(group, 0)->GetQueuePosition(), nullptr) << c.what;
        // Leaving and waiting at a dirty table are the two outcomes in which nobody may have a
        // chair.
        const bool sits = c.state != CustomerGroupState::Leaving && c.state != CustomerGroupState::WaitingAtDirtyTable;
        EXPECT_EQ(Seated(Member(group, 0)) && Seated(Member(group, 1)), sits) << c.what;
        if (sits) {
            const bool eats = c.state == CustomerGroupState::Eating;
            // A group that goes straight to eating makes the table busy; the other seated groups
            // make it occupied.
            EXPECT_EQ(table->GetTableState(), eats ? TableState::Busy : TableState::Occupied) << c.what;
            // Members take chairs by index, so the second member is on the second chair.
            EXPECT_EQ(table->GetChair(1)->GetOccupants()[0], Member(group, 1)) << c.what;
        }
    }
}

// A single patient reaching its chair sits down at once only with mood 2 or better and a table
// that is not dirty. Mood 2 and mood 1 mark the two sides of that limit.
TEST_F(TableQueueSeatingTest, AnArrivingPatientTakesItsChairOnlyInGoodEnoughMoodAtAFreeTable) {
    TableQueue* queue = AddQueue();
    struct Case {
        int mood;
        int tableState;
        bool sits;
    };
    const Case cases[] = {
        {2, TableState::Empty, true},
        {8, TableState::Empty, true},
        {1, TableState::Empty, false},  // annoyed patients stay standing until the group sits
        {5, TableState::Dirty, false},
    };
    world.Run("placed = {}");
    int index = 0;
    for (const Case& c : cases) {
        const std::string name = "T" + std::to_string(index++);
        CustomerGroup* group = SeatedGroup(1, name);
        // Each table gets its own script callback, which notes the customer and chair. If self
        // were another table the entry would be false, and table.concat below would raise an error
        // instead of joining it.
        world.Run("function " + name +
                  ":onPlaceInChair(customer, chair) "
                  "placed[#placed + 1] = (self == " +
                  name + ") and customer.name .. '@' .. chair.name end");
        group->SetMood(c.mood);
        group->GetAssignedTable()->SetTableState(c.tableState);
        Customer* customer = Member(group, 0);
        // Starts facing left, so that the turn to face down can be seen in the cases that stay
        // standing.
        customer->SetDirection(Character::DirectionLeft);
        queue->PlaceCustomer(customer, Target(group->GetAssignedTable()->GetChair(0), true));
        // Standing, it faces down; seated, its chair turns it.
        if (!c.sits) {
            EXPECT_EQ(customer->GetDirection(), Character::DirectionDown) << c.mood;
        }
        EXPECT_EQ(Seated(customer), c.sits) << "mood " << c.mood << " table " << c.tableState;
    }
    // Exactly two entries: the callback ran for the two patients who sat down and not for the two
    // left standing.
    EXPECT_EQ(world.Run("return table.concat(placed, ',')").ToString(), "g1_0@T0_chair1,g2_0@T1_chair1");
    // A point that is not a chair leaves the patient standing.
    CustomerGroup* group = SeatedGroup(1, "V");
    queue->PlaceCustomer(Member(group, 0), Target(KX::Pointf(5.0f, 5.0f)));
    EXPECT_FALSE(Seated(Member(group, 0)));
}

// StartLookout sets the group's state timer from the main patient's lookoutDuration, and
// OnPatienceExpired acts when that time is up. The first part covers the timer, the second the
// angry leave, the last endless patience.
TEST_F(TableQueueSeatingTest, LookoutPatienceRunsFromTheMainPatientAndRunsOutIntoAnAngryLeave) {
    TableQueue* queue = AddQueue();
    CustomerGroup* group = Group(2);
    // A time already running shows that StartLookout sets it back to 0. Without a lookoutDuration
    // the patience is 3000; 4500.9 is truncated to 4500.
    group->GetStateTimer().SetTime(700);
    queue->StartLookout(group);
    EXPECT_EQ(group->GetStateTimer().GetDuration(), 3000);
    EXPECT_EQ(group->GetStateTimer().GetTime(), 0);
    Member(group, 0)->GetTable()["lookoutDuration"] = 4500.9;
    queue->StartLookout(group);
    EXPECT_EQ(group->GetStateTimer().GetDuration(), 4500);

    group->SetMood(5);
    group->OverwriteState(CustomerGroupState::WaitingAtLookout);
    const auto [heard, angrySounds] = ExpirePatience(queue, group);
    EXPECT_EQ(group->GetMood(), 0);
    EXPECT_EQ(group->GetState(), CustomerGroupState::Leaving);
    // The order matters: the drop to mood 0 is reported before the leave.
    EXPECT_EQ(heard, (std::vector<std::string>{"mood 0", "leave"}));
    EXPECT_EQ(angrySounds, 1);
    // Already angry: nothing more happens.
    group->OverwriteState(CustomerGroupState::WaitingAtLookout);
    // The mood is still 0 from the first expiry, so a second one must not send the group away
    // again, even though its state was put back to waiting.
    queue->OnPatienceExpired(group);
    EXPECT_EQ(group->GetState(), CustomerGroupState::WaitingAtLookout);

    // Endless patience: the timer stops and running out changes nothing.
    queue->SetInfiniteLookoutPatience(true);
    CustomerGroup* patient = Group(1);
    patient->SetMood(5);
    patient->OverwriteState(CustomerGroupState::WaitingAtLookout);
    queue->StartLookout(patient);
    EXPECT_FALSE(patient->GetStateTimer().IsRunningFlag());
    // Calls the expiry by hand although the timer is stopped, to show that the setting is
    // respected there too and not only when the timer is started.
    queue->OnPatienceExpired(patient);
    EXPECT_EQ(patient->GetMood(), 5);
    EXPECT_EQ(patient->GetState(), CustomerGroupState::WaitingAtLookout);
}

// The first half runs before any counter exists in the level, the second half after one is added,
// so the order of the two halves matters.
TEST_F(TableQueueSeatingTest, APatientReachingTheCounterMakesTheGroupPayAndTheCounterBusy) {
    TableQueue* queue = AddQueue();
    CustomerGroup* group = Group(1);
    queue->StartPaying(Member(group, 0));  // no counter: only the state changes
    EXPECT_EQ(group->GetState(), CustomerGroupState::Paying);

    KX::SmartPtr<Counter> counter(new Counter());
    counter->SetName("counter");
    level->GetGameLayer()->AddChild(counter.Get());
    // A fresh group is needed, since the first is already paying. The counter must now be found
    // and report customers.
    CustomerGroup* next = Group(1);
    queue->StartPaying(Member(next, 0));
    EXPECT_EQ(next->GetState(), CustomerGroupState::Paying);
    EXPECT_TRUE(counter->HasCustomers());
}

}  // namespace
