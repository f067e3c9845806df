// The table queue as a group's handler: choosing a queue line, the largest
// group it can seat, finding the group a table, and letting the next group
// move up; with the group's side of it: resolving its handler, the fit test
// and starting the walk to a table.

#include "source/game/places/TableQueue.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/source/game/places/TableQueueTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using QueueTest::kLines244;
using TableQueueTest = QueueTest::QueueFixture;

TEST_F(TableQueueTest, EnqueueTakesTheLowestEmptyLineWithRoomBehindTheLastTakenOne) {
    struct Case {
        std::vector<int> taken;
        int size;
        int line;  // -1: refused
    };
    const Case cases[] = {
        {{}, 3, 1},       // line 0 has two places only
        {{}, 2, 0},       //
        {{}, 5, -1},      // no line has five
        {{0}, 2, 1},      // behind the taken front line
        {{2}, 1, -1},     // only lines after the last taken one count
        {{1}, 4, 2},      //
        {{0, 2}, 1, -1},  //
    };
    int index = 0;
    for (const Case& c : cases) {
        // A new queue with its own name for each case, so that lines taken in one case do not
        // count in the next.
        TableQueue* queue = AddQueue(kLines244, "tq" + std::to_string(index++));
        for (int line : c.taken) Occupy(queue, line);
        CustomerGroup* group = Group(c.size);
        const bool accepted = queue->Enqueue(group);
        EXPECT_EQ(accepted, c.line >= 0) << "size " << c.size << " case " << index;
        // An accepted group keeps its state, while a refused one is sent away by Enqueue itself;
        // the caller does not have to do it.
        EXPECT_EQ(group->GetState(), c.line >= 0 ? CustomerGroupState::None : CustomerGroupState::Leaving)
            << "case " << index;
        // Where gives -1 as the line of a member without a place, which matches the mark for a
        // refused case.
        EXPECT_EQ(Where(Member(group, 0)).first, c.line) << "case " << index;
    }
}

// The group goes through its real start, OnInitialized, followed by some frames. A refusal has to
// last: later ticks must not find the leaving group a table, even though a fitting one is free.
TEST_F(TableQueueTest, AGroupTurnedAwayFromAFullLineOnArrivalStaysGoneAndTakesNoTable) {
    TableQueue* queue = PrepareVisit();
    struct Case {
        bool lineFull;
        const KX::utf8string& state;  // once it has been looked after for a while
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {false, CustomerGroupState::WalkingToTable, {"arrived "}},
        {true, CustomerGroupState::Leaving, {"leave"}},
    };
    int index = 0;
    for (const Case& c : cases) {
        const std::string name = "T" + std::to_string(index++);
        Table* table = AddSeats(name, 2);
        if (c.lineFull) Occupy(queue, 2);
        CustomerGroup* group = Group(2);
        // Empties the log after the set-up, so that it holds only what this group's visit causes.
        challenge->log.clear();
        group->OnInitialized();
        // Ten ticks give a wrongly kept group the chance to be seated; checking right after the
        // start could miss that.
        for (int frame = 0; frame < 10; ++frame) TickGroups(16);
        EXPECT_EQ(group->GetState(), c.state) << name;
        EXPECT_EQ(challenge->log, c.heard) << name;
        // The link is checked from both sides, from the table here and from the group below, as
        // the two could disagree.
        EXPECT_EQ(table->GetCustomerGroup(), c.lineFull ? nullptr : group) << name;
        EXPECT_EQ(group->GetAssignedTable(), c.lineFull ? nullptr : table) << name;
        // Takes this case's table out of play, so that the next group cannot choose it instead of
        // its own.
        table->SetUsedInGameplay(false);
    }
}

TEST_F(TableQueueTest, EnqueuedMembersTakeTheirPlacesInOrderAndSetOffHalfASecondApart) {
    TableQueue* queue = AddQueue();
    CustomerGroup* group = Group(1);
    // A member that is gone keeps its index: the third still takes place 2.
    {
        // The block's smart pointer is the owner of this customer, and the group does not keep it
        // alive. At the closing brace it is destroyed and index 1 turns null, but the index is not
        // reused.
        KX::SmartPtr<Customer> gone(new Customer());
        group->AddCustomer(gone.Get());
    }
    ASSERT_EQ(Member(group, 1), nullptr);
    AddCustomer("third", group);

    ASSERT_TRUE(queue->Enqueue(group));
    EXPECT_EQ(Where(Member(group, 0)), std::make_pair(1, 0));
    EXPECT_EQ(Where(Member(group, 2)), std::make_pair(1, 2));
    for (int i : {0, 2}) {
        const std::vector<Task*> tasks = TasksOf(Member(group, i));
        ASSERT_EQ(tasks.size(), 2u) << i;
        // The wait is 500 times the member's index, so the third waits 1000. The half second of
        // the missing member still counts. The walk to the place is the second task and follows
        // the wait.
        EXPECT_EQ(tasks[0]->GetTimer().GetDuration(), 500 * i) << i;
        EXPECT_NE(dynamic_cast<QueueTask*>(tasks[1]), nullptr) << i;
    }
}

// The answer depends on the order of the tables as well as on their size and use, so the test
// arranges the same two tables in both orders with PutLast.
TEST_F(TableQueueTest, MaxGroupSizeFollowsTheTableOrderAndTheHeroTray) {
    TableQueue* queue = AddQueue();
    // An occupied 4-chair table listed before a free 2-chair one.
    Table* four = AddSeats("A", 4);
    Table* two = AddSeats("B", 2);
    CustomerGroup* seated = Group(1);
    // Gives the table a group, which is what makes it count as in use here.
    four->SetGroup(seated);
    PutLast({four, two});
    EXPECT_EQ(queue->GetMaxGroupSize(), 4);
    // Reversed: the free 2 comes first, the occupied 4 raises only the overall best.
    PutLast({two, four});
    EXPECT_EQ(queue->GetMaxGroupSize(), 2);
    // No free matching table: the largest in use.
    two->SetGroup(seated);
    // Both tables now hold a group, so the order no longer matters and the larger one, 4, is the
    // answer.
    EXPECT_EQ(queue->GetMaxGroupSize(), 4);
    // Tables out of play and of other classes do not count.
    four->SetUsedInGameplay(false);
    AddSeats("C", 5, "place = 'bed'");
    // The table of 4 is out of play and the 5 seats belong to beds, so the table of 2 is left,
    // although it is in use.
    EXPECT_EQ(queue->GetMaxGroupSize(), 2);
}

// The limit is the smaller of the table size and the hero's main tray: with 6 chairs and a tray of
// 3 it is 3. The script can switch the tray's part off.
TEST_F(TableQueueTest, TheHeroTrayLimitsTheGroupUnlessTheScriptSaysOtherwise) {
    TableQueue* queue = AddQueue();
    AddSeats("A", 6);
    EXPECT_EQ(queue->GetMaxGroupSize(), 6);
    Tray* tray = shift->AddTray(nullptr, false, 3);
    tray->SetMainTray(true);
    ASSERT_EQ(shift->FindTrayOfCharacter(shift->GetHero(), true), tray);
    EXPECT_EQ(queue->GetMaxGroupSize(), 3);
    // The text 'no' does not switch the limit off; it takes the boolean false, as in the next
    // step.
    world.Run("tq.traySizeDeterminesCustomerGroupSize = 'no'");
    EXPECT_EQ(queue->GetMaxGroupSize(), 3);
    world.Run("tq.traySizeDeterminesCustomerGroupSize = false");
    EXPECT_EQ(queue->GetMaxGroupSize(), 6);
}

// The place class is matched in every question the queue answers: the largest group, whether it
// has a table at all, and the table it finds. An empty place on a table belongs to the queue
// without a class.
TEST_F(TableQueueTest, AQueueServesOnlyTablesOfItsPlaceClass) {
    TableQueue* plain = AddQueue();
    TableQueue* beds = AddQueue(std::string(kLines244) + ", placeClass = 'bed'", "beds");
    AddSeats("T", 2, "place = ''");
    AddSeats("B", 3, "place = 'bed'");
    EXPECT_EQ(plain->GetMaxGroupSize(), 2);
    EXPECT_EQ(beds->GetMaxGroupSize(), 3);
    EXPECT_TRUE(world.Run("return beds:hasDestinyTable()").ToBoolean());
    EXPECT_TRUE(plain->HasDestinyTable());
    // No table has the class lab, so this queue has none to offer even though others are in play.
    EXPECT_FALSE(AddQueue(kLines244 + std::string(", placeClass = 'lab'"), "lab")->HasDestinyTable());
    // A table group never gets a bed, a bed group never a table.
    EXPECT_FALSE(beds->FindTable(Group(1), false));
    EXPECT_FALSE(plain->FindTable(Group(1, "bed"), false));
    CustomerGroup* patient = Group(1, "bed");
    EXPECT_TRUE(beds->FindTable(patient, false));
    EXPECT_EQ(patient->GetAssignedTable()->GetName(), "B");
}

// The smallest table that fits wins, which keeps larger ones for larger groups. Between tables of
// the same size the choice is random.
TEST_F(TableQueueTest, FindTableTakesTheFewestChairsAndDrawsBetweenEqualTables) {
    TableQueue* queue = AddQueue();
    Table* big = AddSeats("Big", 4);
    Table* left = AddSeats("Left", 2);
    Table* right = AddSeats("Right", 2);
    std::map<std::string, int> chosen;
    // With an even draw each small table is expected 100 times in 200 rounds, with a standard
    // deviation of about 7. The limit of 70 lies more than four deviations below, so chance alone
    // hardly ever fails the test.
    for (int round = 0; round < 200; ++round) {
        CustomerGroup* group = Group(2);
        ASSERT_TRUE(queue->FindTable(group, false));
        ++chosen[group->GetAssignedTable()->GetName().Bytes()];
        // Gives the table back, so that both small tables are candidates again in the next round.
        group->LeaveTable(false);
    }
    EXPECT_EQ(chosen.count("Big"), 0u);
    EXPECT_GT(chosen["Left"], 70);
    EXPECT_GT(chosen["Right"], 70);
    // Once both small tables are held, the big one is the only fit.
    Group(1)->AssignTable(left);
    Group(1)->AssignTable(right);
    CustomerGroup* group = Group(2);
    ASSERT_TRUE(queue->FindTable(group, false));
    EXPECT_EQ(group->GetAssignedTable(), big);
}

TEST_F(TableQueueTest, FindTableWithTheGroupsOwnTableAsBestDoesNotSendItAgain) {
    TableQueue* queue = AddQueue();
    Table* only = AddSeats("T", 2);
    CustomerGroup* group = Group(2);
    // With true FindTable also sends the group off: it is walking and the table is reserved
    // afterwards. With false, as in the tests above, the table is only assigned.
    ASSERT_TRUE(queue->FindTable(group, true));
    EXPECT_EQ(group->GetState(), CustomerGroupState::WalkingToTable);
    EXPECT_TRUE(only->IsReserved());
    // The table now holds the group, so the group no longer fits it.
    group->SetState(CustomerGroupState::Lookout);
    // False here means that no new table was found, not that the group has none: its state and its
    // assigned table stay as they were.
    EXPECT_FALSE(queue->FindTable(group, true));
    EXPECT_EQ(group->GetState(), CustomerGroupState::Lookout);
    EXPECT_EQ(group->GetAssignedTable(), only);
}

// Covers the three outcomes: no table to be had, one found on the spot, and one already held. In
// the last case the group goes on to the table it has, without a new search.
TEST_F(TableQueueTest, AdmitGroupSendsAGroupWithATableStraightOnAndSeeksOneOtherwise) {
    TableQueue* queue = AddQueue();
    CustomerGroup* waiting = Group(3);
    EXPECT_FALSE(queue->AdmitGroup(waiting));  // no table at all
    Table* table = AddSeats("T", 3);
    EXPECT_TRUE(queue->AdmitGroup(waiting));
    EXPECT_EQ(waiting->GetAssignedTable(), table);
    EXPECT_EQ(waiting->GetState(), CustomerGroupState::WalkingToTable);

    CustomerGroup* placed = Group(1);
    Table* other = AddSeats("U", 1);
    // Assigned beforehand and not reserved, so the check at the end can tell moving on from
    // starting a new walk, which would reserve it.
    placed->AssignTable(other);
    EXPECT_TRUE(queue->AdmitGroup(placed));
    EXPECT_EQ(placed->GetState(), CustomerGroupState::WalkingToTable);
    EXPECT_FALSE(other->IsReserved());  // admitted, not walking anew
}

// FitsTable is asked directly, without a queue. The group's size must lie between the table's
// minGroupSize and its number of chairs, the table must be in play, and the place must match
// unless the group has none.
TEST_F(TableQueueTest, GroupsFitTablesByPlayGroupRoomPlaceAndState) {
    struct Case {
        const char* what;
        int size;
        const char* place;
        const char* tableKeys;
        int chairs;
        bool holdsATable;
        int state;
        bool fits;
    };
    // The last three cases belong together: a dirty table is acceptable to a group without one,
    // which can wait for it, but not to a group that would give up the table it holds. A clean one
    // suits both.
    const Case cases[] = {
        {"three at a two-seat table", 3, "table", "minGroupSize = 2", 2, false, TableState::Empty, false},
        {"three at a three-seat table", 3, "table", "minGroupSize = 2", 3, false, TableState::Empty, true},
        {"one below the table's minimum", 1, "table", "minGroupSize = 2", 3, false, TableState::Empty, false},
        {"no place fits any class", 1, "", "place = 'bed'", 1, false, TableState::Empty, true},
        {"table place needs a table class", 1, "table", "place = 'bed'", 1, false, TableState::Empty, false},
        {"out of play", 1, "table", "usedInGameplay = false", 1, false, TableState::Empty, false},
        {"dirty, first table", 1, "table", "", 1, false, TableState::Dirty, true},
        {"dirty, already holding one", 1, "table", "", 1, true, TableState::Dirty, false},
        {"free, already holding one", 1, "table", "", 1, true, TableState::Empty, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        const std::string name = "T" + std::to_string(index++);
        Table* table = AddSeats(name, c.chairs, c.tableKeys);
        table->SetTableState(c.state);
        CustomerGroup* group = Group(c.size, c.place);
        // The table already held is a separate one with four chairs, so the case does not test the
        // group against its own table.
        if (c.holdsATable) group->AssignTable(AddSeats(name + "own", 4));
        EXPECT_EQ(group->FitsTable(table), c.fits) << c.what;
    }
    // A table that holds another group fits nobody; a gone group frees it.
    Table* held = AddSeats("Held", 2);
    // The test keeps the owning pointer itself, so that clearing it destroys the group. The table
    // does not keep its group alive and counts as free afterwards.
    KX::SmartPtr<CustomerGroup> other = MakeGroup();
    held->SetGroup(other.Get());
    EXPECT_FALSE(Group(1)->FitsTable(held));
    other = nullptr;
    EXPECT_TRUE(Group(1)->FitsTable(held));
}

// The handler is looked up by the group's place, with "table" standing in for an empty place, and
// the counter's handler by its own name. A node counts only if it is a handler, not merely by
// having the right name.
TEST_F(TableQueueTest, GroupsResolveTheHandlerNamedByTheirPlace) {
    Add("{ class = 'Object', name = 'beds' }");  // the name, but no handler
    // Not through a description: that would name the Lua global "table".
    KX::SmartPtr<TableQueue> tables(new TableQueue());
    tables->SetName("table");
    level->GetGameLayer()->AddChild(tables.Get());
    TableQueue* counter = AddQueue(kLines244, "counter");
    CustomerGroup* group = Group(1, "");
    group->ResolveHandler();
    EXPECT_EQ(group->GetHandler(), tables.Get());
    EXPECT_EQ(group->GetCounterHandler(), counter);
    // Nothing found keeps the old handler.
    group->SetPlace("beds");
    // The only node called beds is a plain object at this point, so the lookup fails and the
    // former handler stays.
    group->ResolveHandler();
    EXPECT_EQ(group->GetHandler(), tables.Get());
    KX::SmartPtr<TableQueue> beds(new TableQueue());
    beds->SetName("beds");
    level->GetGameLayer()->AddChild(beds.Get());
    // Two nodes now share the name, the plain object added first. The lookup has to pass over it
    // and reach the queue.
    group->ResolveHandler();
    EXPECT_EQ(group->GetHandler(), beds.Get());
    // A handler that went away counts as none.
    beds->SetObsolete(true);
    // Purging takes the node out of the layer, and clearing the pointer drops the test's own hold
    // on it. The group does not own its handler, so it reads null afterwards.
    KX::GameNode::PurgeObsolete(level->GetGameLayer());
    beds = nullptr;
    EXPECT_EQ(group->GetHandler(), nullptr);
}

// A table can name another in onUseTableName, and a walk to it is refused while that other one is
// reserved. The refusal must change nothing: no reservation, no assignment and no new state.
TEST_F(TableQueueTest, AWalkRefusedForALinkedReservedTableLeavesTheTableFree) {
    Table* linked = AddSeats("L", 2);
    Table* table = AddSeats("T", 2, "onUseTableName = 'L'");
    linked->SetReserved(true);
    CustomerGroup* group = Group(2);
    group->SetState(CustomerGroupState::WaitingAtLookout);
    // Must exist before the refused walk, so that its message is caught. One message is expected,
    // naming the linked table.
    KX::TestSupport::LogCapture log;
    group->StartWalkingToTable(table);
    EXPECT_FALSE(table->IsReserved());
    EXPECT_EQ(group->GetAssignedTable(), nullptr);
    EXPECT_EQ(table->GetCustomerGroup(), nullptr);
    EXPECT_EQ(group->GetState(), CustomerGroupState::WaitingAtLookout);
    EXPECT_EQ(log.Count("StartWalkingToTable"), 1);
    EXPECT_TRUE(log.Contains("L"));

    linked->SetReserved(false);
    // The same call succeeds once the linked table is free, which shows that the earlier refusal
    // came from the link alone.
    group->StartWalkingToTable(table);
    EXPECT_TRUE(table->IsReserved());
    EXPECT_EQ(group->GetAssignedTable(), table);
    EXPECT_EQ(group->GetState(), CustomerGroupState::WalkingToTable);
    // Moving on lets the old table go.
    Table* next = AddSeats("N", 2);
    // A new walk releases the reservation and the group of the old table before the test looks at
    // them, so a group never holds two.
    group->StartWalkingToTable(next);
    EXPECT_FALSE(table->IsReserved());
    EXPECT_EQ(table->GetCustomerGroup(), nullptr);
    EXPECT_EQ(next->GetCustomerGroup(), group);
}

// OnGroupLeaving clears the queue place only for the group at the front; one further back keeps
// its place. It also notes on the level whether a customer left without having been entertained.
TEST_F(TableQueueTest, OnlyALeavingGroupAtTheFrontOfItsLineGivesUpItsPlace) {
    TableQueue* queue = AddQueue();
    const Queue::Line& line = queue->GetQueue()->GetLines()[0];
    CustomerGroup* front = Group(1);
    CustomerGroup* behind = Group(1);
    Member(front, 0)->SetQueuePosition(line[0]);
    Member(behind, 0)->SetQueuePosition(line[1]);
    // Marks only the group behind as entertained, so its leaving must not set the level's flag.
    // The front group has no such key, which counts as not entertained.
    behind->GetTable()["hasBeenEntertained"] = true;

    queue->OnGroupLeaving(behind);
    EXPECT_EQ(Member(behind, 0)->GetQueuePosition(), line[1]);
    // Checked before the front group leaves, since the flag is set from then on and could no
    // longer tell the two groups apart.
    EXPECT_TRUE(level->GetTable().Get("customerLeftNotEntertained").IsNil());

    queue->OnGroupLeaving(front);
    EXPECT_EQ(Member(front, 0)->GetQueuePosition(), nullptr);
    EXPECT_TRUE(line[0]->IsFree());
    EXPECT_TRUE(level->GetTable().Get("customerLeftNotEntertained").ToBoolean());
}

}  // namespace
