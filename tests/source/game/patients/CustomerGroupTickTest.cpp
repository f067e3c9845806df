// A group's frame: losing its members, the state timer and the moves states
// make on their own, and the retried enqueue of a group the queue refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/cm/objects/Queue.h"
#include "source/cm/objects/QueueStation.h"
#include "source/game/places/TableState.h"
#include "tests/source/game/patients/CustomerGroupTestSupport.h"

namespace {

namespace State = CustomerGroupState;
using Lines = std::vector<std::string>;
// The waits below are written in whole frames of this length: 992 ms is 62 frames and 1984 ms is
// 124, so one further Tick lands just past 1000 ms and exactly on 2000 ms.
constexpr int kTickFrameMs = 16;

class CustomerGroupTickTest : public GroupTest::GroupFixture {
protected:
    // Ticks while the time played is below ms, so a span that is no multiple of 16 is rounded up:
    // 100 ms gives 7 frames, 112 ms in all. It calls Tick on this one group only; other groups and
    // the level stand still meanwhile.
    static void Run(CustomerGroup* group, int ms) {
        for (int t = 0; t < ms; t += kTickFrameMs) group->Tick(kTickFrameMs);
    }
};

TEST_F(CustomerGroupTickTest, AGroupWhosePatientsAreAllGoneEndsAndIsNoLongerPicked) {
    CustomerGroup* group = Group(3);
    level->SetClickedGroup(group);
    // Both are fetched before the tick, because the group drops its first patient there and the
    // indexes of the others move down by one.
    Customer* second = group->GetCustomers()[1].Lock().Get();
    Customer* third = group->GetCustomers()[2].Lock().Get();
    group->GetMainCustomer()->SetObsolete(true);
    group->Tick(kTickFrameMs);
    EXPECT_FALSE(group->IsObsolete());
    ASSERT_EQ(group->GetCustomers().Count(), 2);
    EXPECT_EQ(group->GetMainCustomer(), second) << "the next patient leads, in order";
    EXPECT_EQ(level->GetClickedGroup(), group);

    // The last two go in the same frame, so a single tick has to empty the list, end the group and
    // clear the level's clicked group.
    second->SetObsolete(true);
    third->SetObsolete(true);
    group->Tick(kTickFrameMs);
    EXPECT_TRUE(group->IsObsolete());
    EXPECT_EQ(group->GetCustomers().Count(), 0);
    EXPECT_EQ(level->GetClickedGroup(), nullptr);
}

TEST_F(CustomerGroupTickTest, AGroupWhosePatientsAreAllGoneFromItsTableLetsTheTableGo) {
    struct Case {
        int before;
        int after;
    };
    // A table where they ate is left for the cleaner; one where they only sat is free.
    const Case cases[] = {{TableState::Occupied, TableState::Empty}, {TableState::Busy, TableState::Dirty}};
    // Gives each case a table and chairs of its own, "t0" with "t0_chair1" and "t0_chair2", then
    // "t1", so nothing the first group leaves behind can reach the second case.
    int index = 0;
    for (const Case& c : cases) {
        const std::string name = "t" + std::to_string(index++);
        Table* table = AddTable(name, 100, 100);
        for (int n = 1; n <= 2; ++n) AddChair(name + "_chair" + std::to_string(n), 100, 100);
        table->OnLevelInitialized();
        CustomerGroup* group = Group(2);
        // Reserved by hand, so that the check for a lifted reservation after the group's end has
        // something to prove.
        table->SetReserved(true);
        group->AssignTable(table);
        group->SitDown();
        // Set after SitDown, so that the group's end meets the state of the case and not the one
        // that sitting down left on the table.
        table->SetTableState(c.before);
        // Without somebody on the second chair the null checks at the end would pass even if the
        // chairs were never cleared.
        ASSERT_NE(table->GetChair(1)->GetOccupant(0), nullptr);

        for (const KX::WeakPtr<Customer>& link : group->GetCustomers()) link.Lock()->SetObsolete(true);
        group->Tick(kTickFrameMs);
        EXPECT_TRUE(group->IsObsolete()) << name;
        EXPECT_EQ(table->GetTableState(), c.after) << name;
        EXPECT_EQ(table->GetCustomerGroup(), nullptr) << name;
        EXPECT_FALSE(table->IsReserved()) << name;
        EXPECT_EQ(table->GetChair(0)->GetOccupant(0), nullptr) << name;
        EXPECT_EQ(table->GetChair(1)->GetOccupant(0), nullptr) << name;
    }
}

TEST_F(CustomerGroupTickTest, AThinkingGroupOrdersOnceItsTimeRunsOutWhileTheLevelIsNotPaused) {
    // The time is written to the patient's script table, p1, not to the group's; the group takes
    // its thinking time from there.
    CustomerGroup* group = Group(1, "thinkTime = 1000");
    AddHandler();
    group->ResolveHandler();
    group->SetState(State::Thinking);
    level->IncPaused();
    // Twice the thinking time passes under the pause. The timer must still read 0 afterwards, so
    // the pause stops the clock itself and not just the change of state.
    Run(group, 2000);
    EXPECT_EQ(group->GetState(), State::Thinking);
    EXPECT_EQ(group->GetStateTimer().GetTime(), 0);
    level->DecPaused();
    // 62 frames bring the timer to 992 ms, still short of 1000; the single tick that follows makes
    // it 1008 and the group orders.
    Run(group, 992);
    EXPECT_EQ(group->GetState(), State::Thinking);
    group->Tick(kTickFrameMs);
    EXPECT_EQ(group->GetState(), State::Ordering);
}

TEST_F(CustomerGroupTickTest, AGroupWaitsAtTheLookoutOnceEveryPatientHasLeftTheQueueUnlessItIsAdmitted) {
    GroupTest::RecordingHandler* handler = AddHandler();
    CustomerGroup* group = Group(2);
    group->ResolveHandler();
    group->SetState(State::Lookout);
    // Only the first patient leaves the queue here and the second before the next tick, which
    // tests the wait for every patient apart from the handler's answer.
    group->GetMainCustomer()->ResetQueueLink(true);
    group->Tick(kTickFrameMs);
    EXPECT_EQ(group->GetState(), State::Lookout) << "one patient still queues";

    handler->admits = true;
    group->GetCustomers()[1].Lock()->ResetQueueLink(true);
    group->Tick(kTickFrameMs);
    EXPECT_EQ(group->GetState(), State::Lookout) << "admitted";

    // Nothing but the handler's answer changes between this tick and the last, so the move to
    // WaitingAtLookout is due to the refusal alone.
    handler->admits = false;
    group->Tick(kTickFrameMs);
    EXPECT_EQ(group->GetState(), State::WaitingAtLookout);
    group->Tick(kTickFrameMs);
    // Four ticks, four admits: the lookout call falls between the third and the fourth, when the
    // state changes.
    EXPECT_EQ(handler->calls, (Lines{"admit", "admit", "admit", "lookout", "admit"})) << "and asks again from there";
}

TEST_F(CustomerGroupTickTest, WithoutAHandlerTheStatesThatAskOneStillTick) {
    CustomerGroup* group = Group(1);
    // The pending flag makes every frame below also pass through the enqueue retry without a
    // handler. Nobody can accept the group, so the flag must still be set at the end.
    group->SetEnqueuePending(true);
    for (const KX::utf8string* state :
         {&State::Lookout, &State::WaitingAtLookout, &State::OrderingMenu, &State::Ordering, &State::Leaving}) {
        group->SetState(*state);
        Run(group, 100);
    }
    EXPECT_EQ(group->GetState(), State::Leaving);
    EXPECT_TRUE(group->IsEnqueuePending());
}

TEST_F(CustomerGroupTickTest, ARefusedGroupRetriesTheQueueEachFrameAndAWaitzoneGroupGivesUpAfterTwoSeconds) {
    GroupTest::RecordingHandler* waitzone = AddHandler("waitzone");
    CustomerGroup* impatient = Group(1);
    // The place has to be set before ResolveHandler, which finds the handler by that name; a group
    // left alone resolves to "table".
    impatient->SetPlace(KX::utf8string("waitzone"));
    impatient->ResolveHandler();
    impatient->SetEnqueuePending(true);
    // 124 frames make 1984 ms and 124 refused attempts. The next tick reaches 2000 ms, where the
    // group leaves and drops its pending flag.
    Run(impatient, 1984);
    EXPECT_NE(impatient->GetState(), State::Leaving);
    EXPECT_EQ(waitzone->calls.size(), 124u) << "one attempt a frame";
    impatient->Tick(kTickFrameMs);
    EXPECT_EQ(impatient->GetState(), State::Leaving);
    EXPECT_FALSE(impatient->IsEnqueuePending());

    GroupTest::RecordingHandler* tables = AddHandler();
    CustomerGroup* patient = Group(1);
    patient->ResolveHandler();
    patient->SetEnqueuePending(true);
    patient->GetMainCustomer()->SetWalkingToIntermediateLeave(true);
    // 3000 ms is rounded up to 188 frames, well past the two seconds after which the waitzone
    // group gave up.
    Run(patient, 3000);
    EXPECT_TRUE(patient->IsEnqueuePending()) << "a table group keeps trying";
    tables->enqueues = true;
    patient->Tick(kTickFrameMs);
    EXPECT_FALSE(patient->IsEnqueuePending());
    EXPECT_FALSE(patient->GetMainCustomer()->IsWalkingToIntermediateLeave());
}

TEST_F(CustomerGroupTickTest, AGroupAtATakenTableLooksForAnotherAndIsSeatedOnceItsTableIsClean) {
    GroupTest::RecordingHandler* handler = AddHandler();
    Table* table = AddTable("t1", 100, 100);
    Table* waitTable = AddTable("table_wait-1", 300, 100);

    CustomerGroup* walking = Group(1);
    walking->ResolveHandler();
    walking->AssignTable(waitTable);
    walking->OverwriteState(State::WalkingToTable);
    walking->Tick(kTickFrameMs);
    EXPECT_EQ(handler->calls, Lines{}) << "the table is still free";
    waitTable->SetTableState(TableState::Busy);
    // The handler's FindTable returns false, so the group gets no other table and stays at the
    // lookout.
    walking->Tick(kTickFrameMs);
    EXPECT_EQ(walking->GetState(), State::WaitingAtLookout);
    EXPECT_EQ(handler->calls, (Lines{"lookout", "find"}));

    handler->calls.clear();
    // The two ticks below last 32 ms together, far less than this waiting time, so it is the clean
    // table and not the clock that seats the group.
    CustomerGroup* waiting = Group(1, "waitAtDirtyTableTime = 1000");
    waiting->ResolveHandler();
    table->SetTableState(TableState::Dirty);
    waiting->AssignTable(table);
    waiting->SetState(State::WaitingAtDirtyTable);
    waiting->Tick(kTickFrameMs);
    EXPECT_EQ(handler->calls, Lines{"find"});
    table->SetTableState(TableState::Empty);
    waiting->Tick(kTickFrameMs);
    EXPECT_EQ(handler->calls, (Lines{"find", "seat"}));
}

TEST_F(CustomerGroupTickTest, AGroupWaitingForTheCounterLooksForAPlace300MsAfterOneFreesAndHoldsItsFrameWhileFull) {
    // The queue has a single position, so one character standing on it makes the counter full, and
    // taking that character off frees it.
    auto* counter = dynamic_cast<QueueStation*>(Add(
        "{ class = 'QueueStation', name = 'counter', queueDesc = { class = 'Queue', positions = { { {0, 0} } } } }"));
    ASSERT_NE(counter, nullptr);
    counter->OnLevelInitialized();
    ASSERT_NE(counter->GetQueue(), nullptr);
    Character* other = AddCharacter("other");
    const auto place = counter->GetQueue()->GetLines()[0][0];
    other->SetQueuePosition(place);

    CustomerGroup* group = Group(1, "thinkTime = 100000");
    group->SetState(State::Thinking);
    group->SetWaitingForCounterSpace(true);
    Run(group, 480);
    EXPECT_TRUE(group->IsWaitingForCounterSpace());
    EXPECT_EQ(group->GetStateTimer().GetTime(), 480) << "a full counter holds only the wish";

    other->ResetQueueLink(false);
    // This frame already counts towards the delay: its 16 ms and the 272 that follow make 288, one
    // frame short of the 300 ms.
    group->Tick(kTickFrameMs);
    EXPECT_FALSE(group->IsWaitingForCounterSpace());
    EXPECT_TRUE(group->IsGoingToCounter());
    EXPECT_TRUE(group->IsCounterDelayRunning());
    EXPECT_FALSE(group->IsMoodDropEnabled());
    Run(group, 272);
    EXPECT_EQ(group->GetState(), State::Thinking) << "288 ms of the delay";

    // Filled again before the delay is over. The next frame would bring it to 304 ms, and from
    // there the group's state timer must stand still for all ten frames.
    other->SetQueuePosition(place);
    const int32_t held = group->GetStateTimer().GetTime();
    Run(group, 160);
    EXPECT_EQ(group->GetStateTimer().GetTime(), held) << "from 300 ms on a full counter holds the whole frame";
    EXPECT_EQ(group->GetState(), State::Thinking);

    other->ResetQueueLink(false);
    group->Tick(kTickFrameMs);
    // It looks for a place and, the counter being free, sets off at once.
    EXPECT_EQ(group->GetPreviousState(), State::LookingForCounterPositionToPay);
    EXPECT_EQ(group->GetState(), State::WalkingToCounter);
    EXPECT_FALSE(group->IsCounterDelayRunning());
}

}  // namespace
