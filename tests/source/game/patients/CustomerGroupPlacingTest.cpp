// A group's way through its place: its members set off for their chairs,
// report their arrival to the handler, sit down, give up their table, queue
// at the counter and leave the level, with the member queries other parts use.

#include "source/game/patients/CustomerGroup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "source/cm/actors/CharacterStates.h"
#include "source/cm/actors/WalkToTask.h"
#include "source/cm/level/Area.h"
#include "source/game/products/Order.h"
#include "source/game/products/Step.h"
#include "tests/source/game/places/TableQueueTestSupport.h"

namespace {

// One line of two places.
const char* const kTwoPlaces = "queueDesc = { class = 'Queue', positions = { { {0, 0}, {10, 0} } } }";

// A place that writes down what its group tells it.
class RecordingHandler : public QueueStation, public CustomerGroupHandler {
public:
    // The place answers for the whole group, so no member name is logged. The return value is
    // whatever the test last put in enqueueAnswer, which lets a case play a place that refuses.
    bool Enqueue(CustomerGroup*) override {
        log.push_back("enqueue");
        return enqueueAnswer;
    }
    void OnCustomerWaiting(Customer* customer) override { log.push_back("waiting " + Name(customer)); }
    // The chair is added only when the target carries an object, giving "place B at T_chair2"; a
    // target without an object would log just "place B".
    void PlaceCustomer(Customer* customer, const Target& target) override {
        log.push_back("place " + Name(customer) + (target.GetObject() ? " at " + Name(target.GetObject()) : ""));
    }
    void StartPaying(Customer* customer) override { log.push_back("pay " + Name(customer)); }
    void OnGroupArrived(CustomerGroup*) override { log.push_back("arrived"); }

    // Calls in the order they came in. Tests compare the whole list, so an extra, missing or
    // reordered call fails as well.
    std::vector<std::string> log;
    // Stays in force until changed, so a test that loops over cases has to set it again in every
    // round.
    bool enqueueAnswer = true;

private:
    static std::string Name(KX::GameNode* node) { return node->GetName().Bytes(); }
};

// Adds to the queue fixture groups with named and missing members, a place that records its calls,
// and a Lua recorder for leaveRoom.
class CustomerGroupPlacingTest : public QueueTest::QueueFixture {
protected:
    // A group of the named members; a name "-" is a member already gone.
    CustomerGroup* GroupOf(const std::vector<std::string>& names) {
        CustomerGroup* group = Group(0);
        for (const std::string& name : names) {
            if (name == "-") {
                // This smart pointer holds the new customer only until the end of the block. The
                // group keeps members weakly, so the customer dies here while its entry stays in
                // the list and still takes up an index.
                KX::SmartPtr<Customer> gone(new Customer());
                group->AddCustomer(gone.Get());
            } else {
                AddCustomer(name, group);
            }
        }
        return group;
    }
    // The order matters: the handler must be in the level under its name, and the group's place
    // must be that name, before ResolveHandler looks for it. The game layer keeps the handler
    // alive after the local pointer is gone, so the plain pointer returned stays usable in the
    // test.
    RecordingHandler* AddRecordingHandler(CustomerGroup* group) {
        KX::SmartPtr<RecordingHandler> handler(new RecordingHandler());
        handler->SetName("rec");
        level->GetGameLayer()->AddChild(handler.Get());
        group->SetPlace("rec");
        group->ResolveHandler();
        return handler.Get();
    }
    // Calls the Lua leaveRoom of every named member with what it was given.
    void RecordLeaveRoom(const std::vector<std::string>& names) {
        // The list is a Lua global that each leaveRoom call appends to. A test that triggers
        // several rounds has to empty it between them.
        world.Run("left = {}");
        // Each entry reads name, index, exit, served, as in "C 2 5,6 true". An exit given as a
        // table is written as its x and y, any other value as it is. The served flag needs
        // tostring because Lua cannot join a boolean to a string.
        for (const std::string& name : names)
            world.Run("function " + name + ":leaveRoom(i, exit, served) left[#left + 1] = '" + name +
                      " ' .. i .. ' ' .. (type(exit) == 'table' and (exit.x .. ',' .. exit.y) or exit) .. ' ' .. "
                      "tostring(served) end");
    }
    std::string Left() { return world.Run("return table.concat(left, '; ')").ToString().Bytes(); }
    // The cast yields null when the name belongs to something other than a customer, so a wrong
    // name shows up as a null pointer in the test.
    Customer* Named(const std::string& name) { return dynamic_cast<Customer*>(level->GetObject(KX::utf8string(name))); }
    // The duration is far beyond anything these tests wait for, so the task stands for work still
    // going on: either something the group must cancel or a member who has not arrived yet.
    Task* LongTask(Customer* customer) { return customer->AddTask(std::make_shared<Task>(100000)); }
    static bool Seated(Customer* customer) { return customer->GetChair() != nullptr; }
};

// Delay and chair both follow the member's index in the list, at 500 per index. C is third after a
// member who is gone, so it waits 2 * 500 = 1000 and heads for chair 2; closing the gap would give
// it 500 and chair 1.
TEST_F(CustomerGroupPlacingTest, MembersSetOffHalfASecondApartEachForTheChairOfItsIndex) {
    CustomerGroup* group = GroupOf({"A", "-", "C"});
    Table* table = AddSeats("T", 3);
    group->AssignTable(table);
    LongTask(Named("A"));
    group->QueueCustomerTasks();
    struct Expected {
        const char* member;
        int delay;
        int chair;
    };
    for (const Expected& e : {Expected{"A", 0, 0}, Expected{"C", 1000, 2}}) {
        // A wait followed by a walk makes two tasks. A's earlier long task would be a third if
        // queueing did not clear it first.
        const std::vector<Task*> tasks = TasksOf(Named(e.member));
        ASSERT_EQ(tasks.size(), 2u) << e.member;  // what it was doing is cancelled
        EXPECT_EQ(tasks[0]->GetTimer().GetDuration(), e.delay) << e.member;
        auto* walk = dynamic_cast<WalkToTask*>(tasks[1]);
        ASSERT_NE(walk, nullptr) << e.member;
        EXPECT_EQ(walk->GetTarget().GetObject(), table->GetChair(e.chair)) << e.member;
        EXPECT_TRUE(walk->GetPlayDefaultOnFinish()) << e.member;
    }
}

// One call, OnCustomerArrived, leads to different handler calls depending on the group's state and
// on whether the member was walking to the intermediate leave point.
TEST_F(CustomerGroupPlacingTest, ArrivalsGoToTheHandlerByTheGroupsState) {
    CustomerGroup* group = GroupOf({"A", "B"});
    Table* table = AddSeats("T", 2);
    group->AssignTable(table);
    group->OverwriteState(CustomerGroupState::WalkingToTable);
    group->OnCustomerArrived(Named("B"), Target(table->GetChair(1), true));  // no handler: nothing happens

    RecordingHandler* handler = AddRecordingHandler(group);
    // The last arrival tells the handler the group is there; one still walking holds it back.
    Task* walking = LongTask(Named("A"));
    // A still has a task, so B is placed but the group does not count as arrived yet.
    group->OnCustomerArrived(Named("B"), Target(table->GetChair(1), true));
    EXPECT_EQ(handler->log, (std::vector<std::string>{"place B at T_chair2"}));
    // A's walk has to be off its task list before its arrival is reported, or A itself would count
    // as still walking and "arrived" would not follow.
    level->GetTaskSystem()->CancelTask(walking, Named("A"));
    group->OnCustomerArrived(Named("A"), Target(table->GetChair(0), true));
    EXPECT_EQ(handler->log, (std::vector<std::string>{"place B at T_chair2", "place A at T_chair1", "arrived"}));

    struct Case {
        const KX::utf8string& state;
        bool toIntermediateLeave;
        bool enqueueAnswer;
        std::vector<std::string> log;
        bool stillToIntermediateLeave;
        bool pending;
    };
    // At the lookout a member normally reports as waiting, but one coming from the intermediate
    // leave walk asks for the queue instead. If the place accepts, the walking flag is cleared; if
    // it refuses, the flag stays and the request is marked pending. At the counter an arrival
    // starts paying, and while thinking it tells the handler nothing and leaves the flag alone.
    const Case cases[] = {
        {CustomerGroupState::Lookout, false, true, {"waiting A"}, false, false},
        {CustomerGroupState::Lookout, true, true, {"enqueue"}, false, false},
        {CustomerGroupState::Lookout, true, false, {"enqueue"}, true, true},
        {CustomerGroupState::InQueueAtCounter, false, true, {"pay A"}, false, false},
        {CustomerGroupState::Thinking, true, true, {}, true, false},
    };
    for (const Case& c : cases) {
        handler->log.clear();
        handler->enqueueAnswer = c.enqueueAnswer;
        // The refused case leaves the pending mark set, and the same group serves all cases, so
        // without this reset the mark could carry over into the next one.
        group->SetEnqueuePending(false);
        group->OverwriteState(c.state);
        Named("A")->SetWalkingToIntermediateLeave(c.toIntermediateLeave);
        group->OnCustomerArrived(Named("A"), Target());
        EXPECT_EQ(handler->log, c.log) << c.state.Bytes();
        EXPECT_EQ(Named("A")->IsWalkingToIntermediateLeave(), c.stillToIntermediateLeave) << c.state.Bytes();
        EXPECT_EQ(group->IsEnqueuePending(), c.pending) << c.state.Bytes();
    }
}

// Seats go by list index and not by the number of members left, so the chair of the missing member
// stays empty and C still gets chair 2.
TEST_F(CustomerGroupPlacingTest, SittingDownPutsEachMemberOnTheChairOfItsIndex) {
    CustomerGroup* group = GroupOf({"A", "-", "C"});
    Table* table = AddSeats("T", 3);
    group->AssignTable(table);
    group->SitDown();
    EXPECT_EQ(Named("A")->GetChair(), table->GetChair(0));
    EXPECT_TRUE(table->GetChair(1)->GetOccupants().IsEmpty());
    EXPECT_EQ(Named("C")->GetChair(), table->GetChair(2));
}

// Two separate things happen on leaving: the table's state changes by what it was before, and the
// tie between group and table is cut only when keep is false.
TEST_F(CustomerGroupPlacingTest, LeavingATableTidiesItByItsStateAndLetsItGoUnlessKept) {
    struct Case {
        int before;
        bool keep;
        int after;
    };
    // Busy turns to Dirty and Occupied to Empty, while Dirty and Empty stay as they are. The last
    // two rows repeat the changing states with keep set, to show that it has no say in the
    // tidying.
    const Case cases[] = {
        {TableState::Busy, false, TableState::Dirty},  {TableState::Occupied, false, TableState::Empty},
        {TableState::Dirty, false, TableState::Dirty}, {TableState::Empty, false, TableState::Empty},
        {TableState::Busy, true, TableState::Dirty},   {TableState::Occupied, true, TableState::Empty},
    };
    int index = 0;
    for (const Case& c : cases) {
        CustomerGroup* group = Group(2);
        // Tables of earlier cases remain in the level, so the running index gives each new one a
        // name of its own, T0 to T5.
        Table* table = AddSeats("T" + std::to_string(index++), 2);
        group->StartWalkingToTable(table);
        group->SitDown();
        // Set after walking and sitting down, so the case starts from exactly this state whatever
        // those steps did to the table.
        table->SetTableState(c.before);
        group->LeaveTable(c.keep);
        EXPECT_EQ(table->GetTableState(), c.after) << c.before << " keep " << c.keep;
        EXPECT_FALSE(Seated(Member(group, 0)) || Seated(Member(group, 1))) << c.before;
        // The group's table, the table's group and the reservation must agree: all three hold when
        // the table is kept and all three are gone when it is not.
        EXPECT_EQ(group->GetAssignedTable() == table, c.keep) << c.before;
        EXPECT_EQ(table->GetCustomerGroup() == group, c.keep) << c.before;
        EXPECT_EQ(table->IsReserved(), c.keep) << c.before;
    }
}

// Undoing the walk has to reach both sides, the table with its reservation and owner, and the
// members with their queued tasks.
TEST_F(CustomerGroupPlacingTest, CancellingTheWalkLetsTheTableGoStopsTheMembersAndLooksOutAgain) {
    CustomerGroup* group = Group(2);
    Table* table = AddSeats("T", 2);
    group->StartWalkingToTable(table);
    // Gives both members waits and walks to lose; without this the empty task lists below would
    // prove nothing.
    group->QueueCustomerTasks();
    group->CancelWalkToTable();
    EXPECT_EQ(group->GetState(), CustomerGroupState::Lookout);
    EXPECT_FALSE(table->IsReserved());
    EXPECT_EQ(table->GetCustomerGroup(), nullptr);
    EXPECT_TRUE(TasksOf(Member(group, 0)).empty());
    EXPECT_TRUE(TasksOf(Member(group, 1)).empty());
}

TEST_F(CustomerGroupPlacingTest, APickedTableMustHaveTheGivenPlaceAndBeFreeUnlessTheGroupWaitsInTheWaitzone) {
    struct Case {
        const char* what;
        const char* groupPlace;
        const char* placeClass;
        bool holdsATable;
        int state;
        bool usable;
    };
    // The first three rows vary the place, which has to match in each case. The last three use a
    // dirty table: it is accepted for a group without a table, refused for one that already holds
    // a table, and accepted again if that group's place is the waitzone.
    const Case cases[] = {
        {"a free table of that place", "table", "table", false, TableState::Empty, true},
        {"another place", "table", "bed", false, TableState::Empty, false},
        {"an empty place is a place of its own", "", "", false, TableState::Empty, false},
        {"dirty, first table", "table", "table", false, TableState::Dirty, true},
        {"dirty, already holding one", "table", "table", true, TableState::Dirty, false},
        {"dirty, holding one in the waitzone", "waitzone", "table", true, TableState::Dirty, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        const std::string name = "T" + std::to_string(index++);
        Table* table = AddSeats(name, 2);
        table->SetTableState(c.state);
        CustomerGroup* group = Group(2, c.groupPlace);
        // A second table is made for the group to hold, so the table being asked about is never
        // the one it already has.
        if (c.holdsATable) group->AssignTable(AddSeats(name + "own", 2));
        EXPECT_EQ(group->CanUseTable(table, KX::utf8string(c.placeClass)), c.usable) << c.what;
    }
}

// The index passed to leaveRoom counts only living members, unlike the chair index: B comes after
// a missing member and still gets 1. The shared exit is an index into the area's list, but a
// member with its own exit point gets that point instead.
TEST_F(CustomerGroupPlacingTest, LeavingTellsTheChallengeAndTheScriptsHearOneExitForTheWholeGroup) {
    level->CreateArea(world.Run("return { class = 'Area', exitList = { {0, 0}, {10, 0}, {20, 0} } }"));
    CustomerGroup* group = GroupOf({"A", "-", "B"});
    Customer* withExit = dynamic_cast<Customer*>(Add("{ class = 'Customer', name = 'C', exit = { x = 5, y = 6 } }"));
    ASSERT_NE(withExit, nullptr);
    ASSERT_TRUE(withExit->HasExitPoint());
    group->AddCustomer(withExit);
    RecordLeaveRoom({"A", "B", "C"});

    group->LeaveServed();
    EXPECT_EQ(challenge->log.back(), "leave served");
    EXPECT_TRUE(group->HasLeftServed());
    EXPECT_EQ(group->GetState(), CustomerGroupState::Leaving);
    // The exit may differ from one call to the next, so every round accepts 0, 1 or 2 from A's
    // entry and then demands the same value for B.
    for (int round = 0; round < 20; ++round) {
        world.Run("left = {}");
        group->LeaveRoom();
        const std::string exit = world.Run("return left[1]:sub(5, 5)").ToString().Bytes();
        ASSERT_TRUE(exit == "0" || exit == "1" || exit == "2") << Left();
        EXPECT_EQ(Left(), "A 0 " + exit + " true; B 1 " + exit + " true; C 2 5,6 true");
    }
    EXPECT_EQ(Named("A")->GetState(), CharacterState::Leaving);
    EXPECT_EQ(withExit->GetState(), CharacterState::Leaving);

    group->Leave(false);
    EXPECT_EQ(challenge->log.back(), "leave");
    world.Run("left = {}");
    group->LeaveRoom();
    // The flag is the last word of the entry, so its last five characters are "false" only if
    // Leave(false) replaced the earlier served mark.
    EXPECT_EQ(world.Run("return left[1]:sub(-5)").ToString(), "false");
}

// Members join one after the other and all land on the same first free place, so a group of three
// uses up one place of the queue. Waits grow by 500 per member, and the first goes at once.
TEST_F(CustomerGroupPlacingTest, JoiningAQueueGivesEveryMemberItsFirstFreePlaceInTurn) {
    TableQueue* counter = AddQueue(kTwoPlaces, "counter");
    Queue* queue = counter->GetQueue();
    CustomerGroup* group = GroupOf({"A", "B", "C"});
    // B must end up with just its wait and its queue task; this older task would make three if
    // joining did not cancel it.
    LongTask(Named("B"));
    ASSERT_TRUE(group->JoinQueue(queue, false));
    const auto place = Named("A")->GetQueuePosition();
    ASSERT_NE(place, nullptr);
    for (const char* name : {"B", "C"}) EXPECT_EQ(Named(name)->GetQueuePosition(), place) << name;
    // The place keeps a single occupant, the last to join, although A and B still point to it as
    // their position.
    EXPECT_EQ(place->GetOccupant(), Named("C"));
    struct Expected {
        const char* member;
        int delay;  // -1: no wait
    };
    for (const Expected& e : {Expected{"A", -1}, Expected{"B", 500}, Expected{"C", 1000}}) {
        const std::vector<Task*> tasks = TasksOf(Named(e.member));
        ASSERT_EQ(tasks.size(), e.delay < 0 ? 1u : 2u) << e.member;
        if (e.delay >= 0) {
            EXPECT_EQ(tasks[0]->GetTimer().GetDuration(), e.delay) << e.member;
        }
        EXPECT_NE(dynamic_cast<QueueTask*>(tasks.back()), nullptr) << e.member;
    }

    CustomerGroup* pair = GroupOf({"D", "E"});
    ASSERT_TRUE(GroupOf({"X"})->JoinQueue(queue, false));  // the last free place
    // The group of three holds one of the two places and X the other, so D and E are turned away
    // before any position or task is given.
    EXPECT_FALSE(pair->JoinQueue(queue, true));            // full: nothing changes
    EXPECT_EQ(Named("D")->GetQueuePosition(), nullptr);
    EXPECT_TRUE(TasksOf(Named("D")).empty());
    EXPECT_FALSE(group->CounterHasFreePosition());
}

// How the walk starts depends on who stays behind: a remaining member keeps the table, while a
// group of one frees it and enters a different state.
TEST_F(CustomerGroupPlacingTest, ATableGroupWalksToTheCounterQueueFirstOnlyAndALoneOneLetsTheTableGo) {
    CustomerGroup* pair = Group(2);
    Table* table = AddSeats("T", 2);
    pair->StartWalkingToTable(table);
    pair->SitDown();
    EXPECT_FALSE(pair->CounterHasFreePosition());
    EXPECT_FALSE(pair->TryWalkToCounter());  // no counter yet
    EXPECT_EQ(pair->GetState(), CustomerGroupState::WalkingToTable);

    // The group was never told this name. It finds the counter by itself and then takes the
    // counter's name as its place.
    AddQueue(kTwoPlaces, "counter3");
    EXPECT_TRUE(pair->CounterHasFreePosition());
    ASSERT_TRUE(pair->TryWalkToCounter());
    EXPECT_EQ(pair->GetState(), CustomerGroupState::WalkingToCounterFromTable);
    EXPECT_EQ(pair->GetPlace(), "counter3");
    EXPECT_TRUE(pair->IsGoingToCounter());
    EXPECT_NE(Member(pair, 0)->GetQueuePosition(), nullptr);
    EXPECT_EQ(Member(pair, 1)->GetQueuePosition(), nullptr);  // only the first queues
    EXPECT_FALSE(Seated(Member(pair, 0)));
    EXPECT_TRUE(Seated(Member(pair, 1)));
    // The second member is still sitting here, so the table must remain assigned while the first
    // one queues.
    EXPECT_EQ(pair->GetAssignedTable(), table);

    CustomerGroup* single = Group(1);
    Table* small = AddSeats("S", 1);
    single->StartWalkingToTable(small);
    // The pair took only one of the counter's two places, so there is still room for this group.
    ASSERT_TRUE(single->TryWalkToCounter());
    EXPECT_EQ(single->GetAssignedTable(), nullptr);
    EXPECT_FALSE(small->IsReserved());
    EXPECT_EQ(single->GetState(), CustomerGroupState::WalkingToCounter);
}

// The table names another one through onLeaveTableName. While that one is reserved, the walk is
// refused and marked as blocked, with queue and state untouched, so the same call can simply be
// tried again later.
TEST_F(CustomerGroupPlacingTest, TheWalkToTheCounterWaitsForALinkedTableThatIsTaken) {
    AddQueue(kTwoPlaces, "counter");
    Table* linked = AddSeats("L", 2);
    Table* table = AddSeats("T", 2, "onLeaveTableName = 'L'");
    CustomerGroup* group = Group(2);
    group->StartWalkingToTable(table);
    linked->SetReserved(true);
    EXPECT_FALSE(group->TryWalkToCounter());
    EXPECT_TRUE(group->IsCounterWalkBlocked());
    EXPECT_EQ(Member(group, 0)->GetQueuePosition(), nullptr);
    EXPECT_EQ(group->GetState(), CustomerGroupState::WalkingToTable);
    linked->SetReserved(false);
    EXPECT_TRUE(group->TryWalkToCounter());
}

TEST_F(CustomerGroupPlacingTest, MembersShareTheMainPatientsTypeTheirItemsInTurnAndOneAnimation) {
    CustomerGroup* group = GroupOf({"A", "-", "B", "C"});
    // The type is read from the first living member. A string is taken as it stands, a number is
    // turned into text, and a table counts as no type.
    world.Run("A.traits = 'elderly'");
    EXPECT_EQ(group->GetCustomerType(), "elderly");
    world.Run("A.traits = 12");
    EXPECT_EQ(group->GetCustomerType(), "12");
    world.Run("A.traits = {}");
    EXPECT_EQ(group->GetCustomerType(), "");

    // The keys carry a leading "#" that the product names in the order step do not have.
    world.Run("level.productSettings = { ['#tea'] = { id = 'tea' }, ['#soup'] = { id = 'soup' } }");
    EXPECT_TRUE(group->GetCustomerProductSettings(Named("A")).IsNil());  // no order yet
    auto order = std::make_shared<Order>();
    Step* step = order->AddStep();
    step->AddProduct("tea");
    step->AddProduct("soup");
    group->SetOrder(order);
    std::string dealt;
    for (const char* name : {"A", "B", "C"})
        dealt += group->GetCustomerProductSettings(Named(name)).Get("id").ToString().Bytes() + " ";
    // Products are dealt in turn over the living members and start again when they run out.
    // Counting the missing member would move B to index 2 and C to 3, giving "tea tea soup".
    EXPECT_EQ(dealt, "tea soup tea ");

    for (const char* name : {"A", "B", "C"}) {
        Named(name)->SetDefaultSection("ward");
        Named(name)->SetBaseAnimation(KX::utf8string("body"));
    }
    // The second argument of PlayAnimation names a field on each member that holds its own frame
    // time. The fraction is dropped, so 120.7 becomes 120.
    world.Run("B.wave = 120.7");
    Animation wave;
    wave.animation = "wave";
    wave.frameTime = 50;
    group->PlayAnimation(wave, KX::utf8string("wave"));
    // Once a field is named, the 50 in the animation is no fallback: a member without that field
    // gets -1.
    EXPECT_EQ(Named("A")->GetCurrentAnimation().frameTime, -1);  // no value of its own
    EXPECT_EQ(Named("B")->GetCurrentAnimation().frameTime, 120);
    group->PlayAnimation(wave, KX::utf8string());
    for (const char* name : {"A", "B", "C"}) {
        EXPECT_EQ(Named(name)->GetCurrentAnimation().animation, "wave") << name;
        EXPECT_EQ(Named(name)->GetCurrentAnimation().frameTime, 50) << name;
    }
}

TEST_F(CustomerGroupPlacingTest, ScriptsGiveTheGroupATableSendItBackPlayOnItAndMakeItLeave) {
    CustomerGroup* group = GroupOf({"A", "B"});
    world.State()->GetGlobals()["g"] = group->GetTable();
    Table* table = AddSeats("T", 2);
    AddSeats("U", 2);
    EXPECT_TRUE(world.Run("return g.table == nil").ToBoolean());
    // A name that finds no table is ignored and raises no error. The field accepts a table's name
    // or the table object itself, as the next two assignments show.
    world.Run("g.table = 'nothing'");  // not a table: nothing changes
    EXPECT_EQ(group->GetAssignedTable(), nullptr);
    world.Run("g.table = 'T'");
    EXPECT_EQ(group->GetAssignedTable(), table);
    world.Run("g.table = U");
    EXPECT_EQ(group->GetAssignedTable()->GetName(), "U");
    // Assigning U has to release T first, or T would go on naming a group that now belongs
    // elsewhere.
    EXPECT_EQ(table->GetCustomerGroup(), nullptr);
    EXPECT_TRUE(world.Run("return g.table == U").ToBoolean());

    world.Run("g:cancelWalkToTable()");
    EXPECT_EQ(group->GetAssignedTable(), nullptr);
    EXPECT_EQ(group->GetState(), CustomerGroupState::Lookout);

    RecordingHandler* handler = AddRecordingHandler(group);
    // Changing the place does not show by itself which handler is used; the script's
    // resolveHandler call makes the switch from the recorder to the queue.
    group->SetPlace("tq");
    TableQueue* queue = AddQueue();
    world.Run("g:resolveHandler()");
    EXPECT_EQ(group->GetHandler(), queue);
    EXPECT_NE(group->GetHandler(), handler);

    for (const char* name : {"A", "B"}) {
        Named(name)->SetDefaultSection("ward");
        Named(name)->SetBaseAnimation(KX::utf8string("body"));
    }
    // Here the script passes the field's name as frameTime in place of a number, so B plays at its
    // own 70.
    world.Run("B.waveTime = 70 g:playAnimation({ animation = 'wave', frameTime = 'waveTime' })");
    EXPECT_EQ(Named("A")->GetCurrentAnimation().animation, "wave");
    EXPECT_EQ(Named("B")->GetCurrentAnimation().frameTime, 70);

    world.Run("g:leave(false)");
    EXPECT_EQ(group->GetState(), CustomerGroupState::Leaving);
    EXPECT_FALSE(group->HasLeftServed());
    EXPECT_EQ(challenge->log.back(), "leave");
}

}  // namespace
