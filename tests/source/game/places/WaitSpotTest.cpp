// The wait spot as a group's handler: its chairs, lining groups up and
// sending refused ones aside or outside, seating them on its chairs, their
// patience, the menu balloon and freeing everything when a group leaves.

#include "source/game/places/WaitSpot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/cm/actors/WalkToTask.h"
#include "source/cm/level/Area.h"
#include "source/game/products/OrderBalloon.h"
#include "source/game/products/Tray.h"
#include "tests/source/game/places/TableQueueTestSupport.h"

namespace {

// Two lines of two places.
const char* const kTwoLines =
    "queueDesc = { class = 'Queue', positions = { { {0, 0}, {10, 0} }, { {0, 100}, {10, 100} } } }";

// Builds a small wait zone from Lua text and calls the spot's handler methods directly, so that
// each decision shows without a level being played. AddSpot makes the chairs and the spot and lays
// out its queue, Waiting makes a group that resolves the spot as its handler, and WalkX reads from
// a customer's tasks where it was sent. The tests add the spot before the groups, because the
// handler has to exist when a group resolves it.
class WaitSpotTest : public QueueTest::QueueFixture {
protected:
    WaitSpot* AddSpot(const std::string& keys = kTwoLines, int chairs = 2) {
        // The chairs exist before the spot is initialised, so that it can find them by name.
        // Numbering starts at 1: with chairs = 2 they are waitzone_chair1 and waitzone_chair2.
        for (int n = 1; n <= chairs; ++n) AddChair("waitzone_chair" + std::to_string(n), 0, 0);
        auto* spot = dynamic_cast<WaitSpot*>(Add("{ class = 'WaitSpot', name = 'waitzone', " + keys + " }"));
        // A description that yields no WaitSpot gives null, which the tests check before they use
        // the spot.
        if (!spot) return nullptr;
        spot->OnLevelInitialized();
        // The level controller lays out every queue at level start.
        if (spot->GetQueue()) spot->GetQueue()->CreatePositions();
        return spot;
    }
    // A group of the wait zone, handled by the spot.
    CustomerGroup* Waiting(int size) {
        CustomerGroup* group = Group(size, "waitzone");
        group->ResolveHandler();
        return group;
    }
    // Where the customer's last walk goes; x = NaN without one.
    float WalkX(Customer* customer) {
        // Looks at the last task alone, so a walk with another task behind it does not count.
        // Without a walk the result is -1, which cannot be mistaken for the targets expected here,
        // 40 and -100.
        const std::vector<Task*> tasks = TasksOf(customer);
        auto* walk = tasks.empty() ? nullptr : dynamic_cast<WalkToTask*>(tasks.back());
        return walk ? walk->GetTarget().GetRoundedPosition().x : -1.0f;
    }
};

TEST_F(WaitSpotTest, LuaSetsItsPointsAndClassAndTheChairsStopAtTheFirstGap) {
    // Makes the gap: AddSpot adds chairs 1 and 2 and there is no chair 3, so chair 4 must not be
    // counted.
    AddChair("waitzone_chair4", 0, 0);
    // One point is written as a list and the other with x and y keys, so both notations are
    // covered.
    WaitSpot* spot = AddSpot(std::string(kTwoLines) +
                                 ", intermediateLeave = { 40, 50 }, outsidePoint = { x = -100, y = 60 }, "
                                 "placeClass = 'bench', infiniteLookoutPatience = true",
                             2);
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->GetName(), KX::utf8string("waitzone"));
    EXPECT_EQ(spot->GetIntermediateLeave(), KX::Pointf(40.0f, 50.0f));
    EXPECT_EQ(spot->GetOutsidePoint(), KX::Pointf(-100.0f, 60.0f));
    EXPECT_EQ(spot->GetPlaceClass(), KX::utf8string("bench"));
    EXPECT_TRUE(spot->HasInfiniteLookoutPatience());
    ASSERT_EQ(spot->GetChairs().Count(), 2);
    EXPECT_EQ(spot->GetChairs()[1]->GetName(), KX::utf8string("waitzone_chair2"));
}

TEST_F(WaitSpotTest, RefusedGroupsWaitAtTheIntermediatePointThenOutsideUntilALineIsFree) {
    WaitSpot* spot = AddSpot(std::string(kTwoLines) + ", intermediateLeave = { 40, 50 }, outsidePoint = { -100, 50 }");
    ASSERT_NE(spot, nullptr);
    KX::SmartPtr<Character> front(new Character());
    KX::SmartPtr<Character> back(new Character());
    // One character at the front place of each line is enough to make the spot refuse, although
    // the second place of both lines is still empty.
    front->SetQueuePosition(spot->GetQueue()->GetLines()[0][0]);
    back->SetQueuePosition(spot->GetQueue()->GetLines()[1][0]);

    CustomerGroup* first = Waiting(1);
    CustomerGroup* second = Waiting(1);
    Customer* firstMain = first->GetMainCustomer();
    Customer* secondMain = second->GetMainCustomer();
    // The first refused group gets the intermediate point at x 40. The second finds that point
    // taken and is sent outside to x -100.
    EXPECT_FALSE(spot->Enqueue(first));
    EXPECT_FLOAT_EQ(WalkX(firstMain), 40.0f);
    EXPECT_FALSE(spot->IsIntermediatePointFree());
    EXPECT_FALSE(spot->Enqueue(second));
    EXPECT_FLOAT_EQ(WalkX(secondMain), -100.0f);
    for (CustomerGroup* group : {first, second}) {
        EXPECT_TRUE(group->IsEnqueuePending());
        EXPECT_TRUE(group->GetMainCustomer()->HoldsWaitSpotPassage());
    }
    // Still on its way to the intermediate point: asked again, nothing moves.
    EXPECT_FALSE(spot->Enqueue(first));
    // A single task shows that asking again did not put a second walk behind the one under way.
    EXPECT_EQ(TasksOf(firstMain).size(), 1u);

    back->ResetQueueLink(true);
    EXPECT_TRUE(spot->Enqueue(first));
    EXPECT_EQ(Where(firstMain), std::make_pair(1, 0));
    EXPECT_FALSE(firstMain->IsWalkingToIntermediateLeave());
    EXPECT_TRUE(spot->IsIntermediatePointFree());

    // Sent outside, it is refused even with a free line, and takes the free
    // intermediate point first.
    first->GetMainCustomer()->ResetQueueLink(true);
    EXPECT_FALSE(spot->Enqueue(second));
    EXPECT_EQ(Where(secondMain).first, -1);
    EXPECT_FLOAT_EQ(WalkX(secondMain), 40.0f);
    EXPECT_FALSE(secondMain->IsWalkingToOutsidePoint());
    EXPECT_FALSE(spot->IsIntermediatePointFree());

    // Leaving while waiting frees the intermediate point for the next one.
    spot->OnGroupLeaving(second);
    EXPECT_TRUE(spot->IsIntermediatePointFree());
    EXPECT_FALSE(secondMain->HoldsWaitSpotPassage());
}

TEST_F(WaitSpotTest, AddingSetsTheFirstDropTimeAndTakesTheFirstAreasEntranceAsTheOutsidePoint) {
    // dropTime is moodDropTime cut to a whole number, times the start multiplier, which is 2 when
    // the script sets none. 3000.9 becomes 3000 and gives 6000, 3000 times 1.5 gives 4500, and 1
    // times 2.5 gives 2.5, which rounds to 2.
    struct Case {
        const char* values;
        int dropTime;
    } const cases[] = {
        {"t.moodDropTime = 3000.9", 6000},
        {"t.moodDropTime = 3000 t.tableStartMoodDropTimeMultiplier = 1.5", 4500},
        {"t.moodDropTime = 1 t.tableStartMoodDropTimeMultiplier = 2.5", 2},  // halves to even
    };
    WaitSpot* spot = AddSpot();
    ASSERT_NE(spot, nullptr);
    CustomerGroup* early = Waiting(1);
    spot->OnGroupAdded(early);
    EXPECT_EQ(spot->GetOutsidePoint(), KX::Pointf(0.0f, 0.0f)) << "no area yet";
    // The area comes after the first group, so the outside point must be filled in when a later
    // group is added. The first entrance, 7 and 8, is taken and not the second.
    level->CreateArea(world.Run("return { class = 'Area', entranceList = { {7, 8}, {9, 9} } }"));
    for (const Case& c : cases) {
        CustomerGroup* group = Waiting(1);
        // The values go into the customer's own Lua table and must be there before OnGroupAdded
        // works out the drop time.
        world.Run("local t = " + std::string(group->GetMainCustomer()->GetName().c_str()) + " " + c.values);
        spot->OnGroupAdded(group);
        EXPECT_EQ(group->GetMoodTimer().GetDuration(), c.dropTime) << c.values;
    }
    EXPECT_EQ(spot->GetOutsidePoint(), KX::Pointf(7.0f, 8.0f));
}

TEST_F(WaitSpotTest, LookoutSeatsWhomTheChairsAllowAndLastsUntilTheMoodRunsOut) {
    WaitSpot* spot = AddSpot();
    ASSERT_NE(spot, nullptr);
    CustomerGroup* group = Waiting(3);
    group->SetMood(5);
    group->GetMoodTimer().SetDuration(4000);
    spot->StartLookout(group);
    // The lookout lasts as long as the mood would take to run out: 5 mood points at 4000 each make
    // 20000.
    EXPECT_EQ(group->GetStateTimer().GetDuration(), 20000);
    EXPECT_EQ(group->GetStateTimer().GetTime(), 0);
    EXPECT_TRUE(group->GetMainCustomer()->IsClickable());
    // Three members meet two chairs. Members 0 and 1 take the chairs in order, member 2 gets none,
    // and no free chair is left.
    for (int i : {0, 1}) {
        Chair* chair = spot->GetWaitChair(Member(group, i));
        ASSERT_EQ(chair, spot->GetChairs()[i].Get()) << i;
        EXPECT_TRUE(chair->IsInUse());
        EXPECT_EQ(chair->GetOccupant(0), Member(group, i));
    }
    EXPECT_EQ(spot->GetWaitChair(Member(group, 2)), nullptr);
    EXPECT_EQ(spot->FirstFreeChair(), nullptr);

    // Back from a step, a group stays standing.
    CustomerGroup* back = Waiting(1);
    back->SetMovedOn(true);
    // The seated group has to go first. With both chairs taken, the returning group would stand
    // for lack of a chair and the check below would show nothing.
    spot->OnGroupLeaving(group);
    EXPECT_FALSE(group->GetMainCustomer()->IsClickable());
    for (int i : {0, 1}) EXPECT_FALSE(spot->GetChairs()[i]->IsInUse()) << i;
    EXPECT_EQ(spot->GetWaitChair(Member(group, 0)), nullptr);
    spot->StartLookout(back);
    EXPECT_EQ(spot->GetWaitChair(back->GetMainCustomer()), nullptr);

    spot->SetInfiniteLookoutPatience(true);
    CustomerGroup* calm = Waiting(1);
    // The flag is set beforehand, so that finding the timer stopped shows that StartLookout
    // stopped it.
    calm->GetStateTimer().SetRunningFlag(true);
    spot->StartLookout(calm);
    EXPECT_FALSE(calm->GetStateTimer().IsRunning());
}

TEST_F(WaitSpotTest, MaxGroupSizeCountsTablesOfTheSpotsPlaceClassAndItsOwnTrayValue) {
    WaitSpot* spot = AddSpot(std::string(kTwoLines) + ", placeClass = 'bed'");
    ASSERT_NE(spot, nullptr);
    // The larger table has another place value than the spot's placeClass, so its 5 seats do not
    // count and the limit is the 4 of the bed table.
    AddSeats("T", 5, "place = ''");
    AddSeats("B", 4, "place = 'bed'");
    EXPECT_EQ(spot->GetMaxGroupSize(), 4);
    Tray* tray = shift->AddTray(nullptr, false, 3);
    // The main tray's 3 is lower than the 4 seats, so it becomes the limit.
    tray->SetMainTray(true);
    EXPECT_EQ(spot->GetMaxGroupSize(), 3);
    // Set on the spot's own table, this takes the tray out of the sum, and the 4 seats decide
    // again.
    world.Run("waitzone.traySizeDeterminesCustomerGroupSize = false");
    EXPECT_EQ(spot->GetMaxGroupSize(), 4);
}

TEST_F(WaitSpotTest, OutOfPatienceTheMoodDropsAndTheGroupLeavesOnlyWithTheSkipFlag) {
    WaitSpot* spot = AddSpot();
    ASSERT_NE(spot, nullptr);
    for (bool skip : {false, true}) {
        CustomerGroup* group = Waiting(1);
        group->OverwriteState(CustomerGroupState::WaitingAtLookout);
        group->SetMood(3);
        shift->SetLeaveIfArrivingAngry(skip);
        const auto [heard, angrySounds] = ExpirePatience(spot, group);
        EXPECT_EQ(group->GetMood(), 0) << skip;
        EXPECT_EQ(group->GetState() == CustomerGroupState::Leaving, skip) << skip;
        // The mood falls from 3 to 0 in one step and is reported once. The leaving, if there is
        // one, is reported after it, so the order of the entries matters.
        std::vector<std::string> told{"mood 0"};
        if (skip) told.push_back("leave");
        EXPECT_EQ(heard, told) << skip;
        EXPECT_EQ(angrySounds, 1) << skip;
    }
}

TEST_F(WaitSpotTest, OrderingFromTheMenuShowsTheMenuBalloonAndRestartsTheMoodDropTime) {
    const std::shared_ptr<KX::Image> menu = Picture("product#menu:room1_icons", 30, 30);
    WaitSpot* spot = AddSpot();
    ASSERT_NE(spot, nullptr);
    Table* table = AddSeats("table_wait-1", 1);
    // The multiplier's key begins with a place name and counts for a group at that place: 3000
    // times 3 gives 9000 at waitzone. A group at xray ignores it and gets the usual factor 2, so
    // 6000, as if no key were set.
    struct Case {
        const char* place;
        const char* multiplier;
        int dropTime;
    } const cases[] = {
        {"waitzone", "", 6000},
        {"waitzone", "waitzoneStartMoodDropTimeMultiplier = 3", 9000},
        {"xray", "waitzoneStartMoodDropTimeMultiplier = 3", 6000},
    };
    for (const Case& c : cases) {
        CustomerGroup* group = Waiting(1);
        group->SetPlace(KX::utf8string(c.place));
        group->AssignTable(table);
        group->OverwriteState(CustomerGroupState::OrderingMenu);
        world.Run("g = " + std::string(group->GetMainCustomer()->GetName().c_str()) + " g.moodDropTime = 3000 " +
                  (*c.multiplier ? std::string("g.") + c.multiplier : std::string()));
        group->GetTable()["orderMaxHorizontalSlotCount"] = 3;
        // Starts from a time other than 0, so that the 0 checked below proves a restart.
        group->GetMoodTimer().SetTime(1234);
        spot->PlayOrderAnimation(group, false);
        auto* balloon = dynamic_cast<OrderBalloon*>(group->GetOrderOverhead());
        ASSERT_NE(balloon, nullptr) << c.multiplier;
        EXPECT_EQ(balloon->GetMaxSlotsPerRow(), 3);
        ASSERT_EQ(balloon->GetSlots().Count(), 1);
        EXPECT_EQ(balloon->GetSlots()[0]->GetImage(), menu);
        EXPECT_EQ(table->GetOverhead().Get(), balloon);
        EXPECT_EQ(group->GetMoodTimer().GetDuration(), c.dropTime) << c.place << " " << c.multiplier;
        EXPECT_EQ(group->GetMoodTimer().GetTime(), 0);
        // The cases share one table, so the balloon is taken off the table and the group before
        // the next group orders there.
        table->RemoveOverhead(false);
        group->SetOrderOverhead(nullptr);
    }

    // Any other state shows the order balloon (none without an order), and
    // the mood time may be kept.
    CustomerGroup* ordering = Waiting(1);
    ordering->AssignTable(table);
    ordering->OverwriteState(CustomerGroupState::Ordering);
    // 777 fits neither multiplier, so finding it unchanged shows that passing true kept the drop
    // time.
    ordering->GetMoodTimer().SetDuration(777);
    spot->PlayOrderAnimation(ordering, true);
    EXPECT_EQ(ordering->GetOrderOverhead(), nullptr);
    EXPECT_EQ(ordering->GetMoodTimer().GetDuration(), 777);
}

TEST_F(WaitSpotTest, OnlyAGroupAtTheWaitingTableIsSeated) {
    WaitSpot* spot = AddSpot();
    ASSERT_NE(spot, nullptr);
    // The cases differ in the table's name alone, so the name decides whether SeatGroup acts. For
    // t1 the table must stay unoccupied and the group's customer must not be on its chair.
    struct Case {
        const char* table;
        bool seated;
    } const cases[] = {{"table_wait-1", true}, {"t1", false}};
    for (const Case& c : cases) {
        Table* table = AddSeats(c.table, 1);
        CustomerGroup* group = Waiting(1);
        group->AssignTable(table);
        spot->SeatGroup(group);
        EXPECT_EQ(table->GetTableState() == TableState::Occupied, c.seated) << c.table;
        EXPECT_EQ(table->GetChairs()[0]->GetOccupant(0) == group->GetMainCustomer(), c.seated) << c.table;
    }
}

}  // namespace
