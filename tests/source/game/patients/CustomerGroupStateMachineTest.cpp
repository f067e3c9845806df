// A group's states: the hooks around each change, what entering a state does
// with the group's timers, its table and its place, and the group's first
// steps once it is in the level.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/framework/AnimTree.h"
#include "source/cm/feedback/FloaterLayer.h"
#include "source/game/places/TableState.h"
#include "source/game/staff/Judge.h"
#include "source/game/staff/ZQ.h"
#include "tests/source/game/patients/CustomerGroupTestSupport.h"

namespace {

namespace State = CustomerGroupState;
using Lines = std::vector<std::string>;

class CustomerGroupStateMachineTest : public GroupTest::GroupFixture {};

TEST_F(CustomerGroupStateMachineTest, ANestedChangeIsSeenByTheLevelBeforeTheOuterOneIsEntered) {
    CustomerGroup* group = Group(1);
    TraceStates();
    world.Run("g.onlyAction = true g.state = 'Ordering'");
    EXPECT_EQ(Trace(), (Lines{"leave None", "enter Ordering", "leave Ordering", "enter Eating", "entered Eating",
                              "entered Ordering"}));
    EXPECT_EQ(group->GetState(), State::Eating);
    EXPECT_EQ(group->GetPreviousState(), State::Ordering);

    // The same state again is neither left nor entered.
    group->GetStateTimer().SetRunningFlag(false);
    group->SetState(group->GetState());
    EXPECT_EQ(Trace().size(), 6u);
    EXPECT_FALSE(group->GetStateTimer().IsRunningFlag());
    EXPECT_EQ(group->GetPreviousState(), State::Ordering);
    group->SetState(State::Thinking);
    EXPECT_TRUE(group->GetStateTimer().IsRunningFlag()) << "a change sets the state timer running";
}

TEST_F(CustomerGroupStateMachineTest, AScriptOnTheGroupReplacesItsOwnEntryAndLeaving) {
    CustomerGroup* group = Group(1, "thinkTime = 3000");
    TraceStates();
    world.Run(
        "function g:onStateEnter(s) trace[#trace + 1] = 'own ' .. s end "
        "function g:onStateLeave(s) trace[#trace + 1] = 'own leave ' .. s end");
    group->SetState(State::Thinking);
    EXPECT_EQ(Trace(), (Lines{"own leave None", "own Thinking"}));
    EXPECT_EQ(group->GetStateTimer().GetDuration(), 0) << "the built-in entry did not run";
}

TEST_F(CustomerGroupStateMachineTest, EnteringAStateSetsItsCountdownFromTheMainPatient) {
    struct Case {
        const KX::utf8string& state;
        int32_t duration;
    };
    const Case cases[] = {{State::Thinking, 3000}, {State::WaitingAtDirtyTable, 700}, {State::Eating, 5000}};
    for (const Case& c : cases) {
        CustomerGroup* group = Group(2, "thinkTime = 3000.7, waitAtDirtyTableTime = 700, eatTime = 5000");
        group->GetStateTimer().SetTime(99);
        group->SetState(c.state);
        EXPECT_EQ(group->GetStateTimer().GetDuration(), c.duration) << c.state.Bytes();
        EXPECT_EQ(group->GetStateTimer().GetTime(), 0) << c.state.Bytes();
    }
}

TEST_F(CustomerGroupStateMachineTest, OrderingStartsTheQuickBonusRestsTheMoodAndReadsTheLevelsMenuTime) {
    struct Case {
        const char* levelValue;
        int32_t menuTime;
    };
    const Case cases[] = {{"1500.5", 1500}, {"'long'", -1}, {"nil", -1}};
    for (const Case& c : cases) {
        world.Run(std::string("level.showMenuForShortTimeDuration = ") + c.levelValue);
        CustomerGroup* group = Group(1, "quickBonusDuration = 8000");
        GroupTest::RecordingHandler* handler = AddHandler();
        group->ResolveHandler();
        group->SetHeartBreakArmed(false);
        group->GetQuickBonusTimer().SetRunningFlag(false);
        group->SetState(State::Ordering);
        EXPECT_EQ(group->GetQuickBonusTimer().GetDuration(), 8000);
        EXPECT_TRUE(group->GetQuickBonusTimer().IsRunningFlag());
        EXPECT_TRUE(group->IsHeartBreakArmed());
        EXPECT_EQ(group->GetShowMenuForShortTimeDuration(), c.menuTime) << c.levelValue;
        EXPECT_EQ(handler->calls, Lines{"order"});
    }
}

TEST_F(CustomerGroupStateMachineTest, EatingAtATableTakesItsTimeOverrideAndCallsItsHook) {
    Table* table = AddTable("t1", 100, 100, "eatTimeOverride = 4000");
    world.Run("started = 0 function t1:onStartEating() started = started + 1 end");
    CustomerGroup* group = Group(1, "eatTime = 5000");
    group->AssignTable(table);
    group->SetState(State::Eating);
    EXPECT_EQ(group->GetStateTimer().GetDuration(), 4000);
    EXPECT_EQ(table->GetTableState(), TableState::Busy);
    EXPECT_EQ(world.Run("return started").ToNumber(), 1.0);

    // Without a table, or at one without an override, the patient's own time.
    CustomerGroup* alone = Group(1, "eatTime = 5000");
    alone->SetState(State::Eating);
    EXPECT_EQ(alone->GetStateTimer().GetDuration(), 5000);
    CustomerGroup* plain = Group(1, "eatTime = 5000");
    plain->AssignTable(AddTable("t2", 300, 100));
    plain->SetState(State::Eating);
    EXPECT_EQ(plain->GetStateTimer().GetDuration(), 5000);
}

TEST_F(CustomerGroupStateMachineTest, LookingToPayDirtiesTheTableOrHandsTheGroupToTheJudgesCharacter) {
    CustomerGroup* alone = Group(1);
    alone->SetState(State::LookingForCounterPositionToPay);
    EXPECT_EQ(alone->GetState(), State::LookingForCounterPositionToPay) << "without a table nothing happens";

    Table* table = AddTable("t1", 100, 100);
    world.Run("t1.skipCounter = true");
    CustomerGroup* group = Group(1);
    group->AssignTable(table);
    group->SetState(State::LookingForCounterPositionToPay);
    EXPECT_EQ(table->GetTableState(), TableState::Dirty);
    EXPECT_TRUE(group->GetSkipCounter());

    KX::SmartPtr<ZQ> zq(new ZQ());
    level->GetGameLayer()->AddChild(zq.Get());
    Table* zqTable = AddTable("table_zq-1", 300, 100);
    CustomerGroup* treated = Group(1);
    treated->AssignTable(zqTable);
    treated->SetState(State::LookingForCounterPositionToPay);
    EXPECT_EQ(treated->GetState(), State::ZQ);
    EXPECT_TRUE(zq->IsStartPending());
    EXPECT_EQ(zqTable->GetTableState(), TableState::Empty);
}

// The inspector's orders are her patient's: once it leaves her desk, out of
// patience or paid, she asks nobody for anything more.
TEST_F(CustomerGroupStateMachineTest, APatientLeavingTheInspectorsDeskEndsHerOrders) {
    KX::SmartPtr<ZQ> zq(new ZQ());
    level->GetGameLayer()->AddChild(zq.Get());
    KX::SmartPtr<Judge> judge(new Judge());
    level->GetGameLayer()->AddChild(judge.Get());
    zq->GetJudgeProducts().PushBack(KX::utf8string("fish"));
    zq->GetServedProducts().PushBack(KX::utf8string("tea"));
    const struct {
        const char* what;
        void (*leave)(CustomerGroup*);
    } cases[] = {
        {"out of patience", [](CustomerGroup* g) { g->Leave(false); }},
        {"paid", [](CustomerGroup* g) { g->SetState(State::PayingAnimation); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CustomerGroup* treated = Group(1);
        treated->AssignTable(AddTable("table_zq-1", 300, 100));
        treated->SetState(State::LookingForCounterPositionToPay);
        ASSERT_EQ(treated->GetState(), State::ZQ);
        // A sustained judge order: the next one is on its way.
        zq->MakeOrder();
        while (zq->GetOrderKind() != ZQ::JudgeOrder) zq->MakeOrder();
        judge->OnClick();
        ASSERT_TRUE(zq->IsNewOrderPending());
        c.leave(treated);
        EXPECT_FALSE(zq->IsNewOrderPending());
        EXPECT_FALSE(zq->IsStartPending());
        EXPECT_EQ(zq->GetOverhead().Get(), nullptr);
        EXPECT_FALSE(judge->IsClickable());
    }
}

TEST_F(CustomerGroupStateMachineTest, AGroupLeavesWithoutAHandlerOrTableAndTellsItsHandlerWhenItHasOne) {
    CustomerGroup* lost = Group(1);
    lost->GetMainCustomer()->SetClickable(true);
    world.Run("g:leave(false)");
    EXPECT_EQ(lost->GetState(), State::Leaving);
    EXPECT_FALSE(lost->GetMainCustomer()->IsClickable());

    GroupTest::RecordingHandler* handler = AddHandler();
    Table* table = AddTable("t1", 100, 100);
    CustomerGroup* group = Group(1);
    group->ResolveHandler();
    group->AssignTable(table);
    group->Leave(true);
    EXPECT_EQ(handler->calls, Lines{"leaving"});
    EXPECT_EQ(table->GetCustomerGroup(), nullptr);
    EXPECT_EQ(group->GetAssignedTable(), nullptr);
}

TEST_F(CustomerGroupStateMachineTest, AGroupSentToATableSoonAfterReachingTheLookoutEarnsAPointAndAFloater) {
    world.Run("floaters = { quickAssign = {} }");
    shift->SetFloaterLayer(dynamic_cast<FloaterLayer*>(shift->GetLayer(10)));
    const auto& floaters = shift->GetFloaterLayer()->GetSequences();
    AddHandler();
    Table* table = AddTable("t1", 100, 100);
    Table* waitTable = AddTable("table_wait-1", 300, 100);
    struct Case {
        Table* table;
        int waitedMs;
        int points;
    };
    // Without a "waitzone" in the level there is no window; then it is open
    // for 5000 ms, and the waiting table never earns the point.
    const Case cases[] = {{table, 0, 0}, {table, 4900, 1}, {table, 5000, 0}, {waitTable, 0, 0}};
    for (const Case& c : cases) {
        CustomerGroup* group = Group(1);
        group->ResolveHandler();
        group->SetState(State::WaitingAtLookout);
        group->GetQuickAssignTimer().SetTime(c.waitedMs);
        const int before = level->GetScore().GetValue();
        const int shown = floaters.Count();
        group->AssignTable(c.table);
        group->SetState(State::WalkingToTable);
        EXPECT_EQ(level->GetScore().GetValue() - before, c.points) << c.table->GetName().Bytes() << " " << c.waitedMs;
        EXPECT_EQ(floaters.Count() - shown, c.points) << c.table->GetName().Bytes() << " " << c.waitedMs;
        group->AssignTable(nullptr);
        if (!level->GetObject(KX::utf8string("waitzone"))) Add("{ class = 'Object', name = 'waitzone' }");
    }
    EXPECT_TRUE(world.Run("return floaters.quickAssign.textId == 'QUICK_ASSIGN_ID'").ToBoolean());
}

TEST_F(CustomerGroupStateMachineTest, InitialisingResolvesTheHandlerAndRecordsTheLookoutOnce) {
    GroupTest::RecordingHandler* handler = AddHandler("waitzone");
    CustomerGroup* group = Group(2);
    group->SetPlace(KX::utf8string("waitzone"));
    group->GetMainCustomer()->SetLocation(40.0f, 70.0f);
    world.Run("clock = level:add({ class = 'Object', name = 'clock' }) g.clockSprite = clock");
    TraceStates();
    world.Run("g:onInitialized()");
    EXPECT_EQ(group->GetHandler(), handler);
    EXPECT_EQ(handler->calls, Lines{"added"});
    EXPECT_EQ(Trace(), (Lines{"leave None", "enter Lookout", "entered Lookout"}));
    EXPECT_EQ(group->GetLookoutX(), 40.0f);
    EXPECT_EQ(group->GetLookoutY(), 70.0f);
    EXPECT_TRUE(world.Run("return g.clockSprite == nil").ToBoolean());
    EXPECT_EQ(challenge->log, Lines{"arrived g"});

    group->OverwriteState(State::None);
    group->SetState(State::Thinking);
    world.Run("g:onInitialized()");
    EXPECT_EQ(handler->calls.size(), 1u) << "only a group in None initialises";
    EXPECT_EQ(group->GetState(), State::Thinking);
}

}  // namespace
