// Groups played frame by frame through a table queue: lining up, taking the
// table, the members' staggered walks to their chairs, sitting down and the
// first step; a group that waits for a linked table, and groups without a
// place or sent away before they start. Every group is watched: none may
// keep one state for a minute of play.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "source/cm/actors/WalkToTask.h"
#include "tests/source/game/patients/GroupWatchdog.h"
#include "tests/source/game/places/TableQueueTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

constexpr int kVisitFrameMs = 16;

class CustomerGroupVisitTest : public QueueTest::QueueFixture {
protected:
    CustomerGroupVisitTest() {
        world.Run("levelDesc = { metadifficultyMoodMultiplier = 1 }");
        // Named "table" as groups name their place, and not a script global:
        // that name would hide the Lua table library.
        queue = dynamic_cast<TableQueue*>(level->GetGameLayer()->AddChildFromDescription(
            world.Run(std::string("return { class = 'TableQueue', name = 'table', ") + QueueTest::kLines244 + " }")));
        queue->OnLevelInitialized();
    }

    // A table at (300, 300) with its chairs side by side in front of it.
    Table* AddDiningTable(const std::string& name, int chairs, const std::string& extra = "") {
        Table* table = AddTable(name, 300, 300, extra);
        for (int n = 1; n <= chairs; ++n) AddChair(name + "_chair" + std::to_string(n), 260.0f + 20.0f * n, 330.0f);
        table->OnLevelInitialized();
        return table;
    }
    CustomerGroup* Visitors(int size, const std::string& name, const std::string& place = "table") {
        CustomerGroup* group = Group(size, place);
        group->SetName(KX::utf8string(name));
        watchdog.Watch(group);
        return group;
    }
    // Frames of 16 ms: the level's task system, every member, then every group.
    template <class EachFrame>
    void Play(int ms, EachFrame eachFrame) {
        for (int played = 0; played < ms; played += kVisitFrameMs) {
            TickGroups(kVisitFrameMs);
            clock += kVisitFrameMs;
            watchdog.Advance(kVisitFrameMs);
            eachFrame();
        }
    }
    void Play(int ms) {
        Play(ms, [] {});
    }
    WalkToTask* WalkOf(Customer* customer) {
        for (Task* task : TasksOf(customer))
            if (auto* walk = dynamic_cast<WalkToTask*>(task)) return walk;
        return nullptr;
    }

    TableQueue* queue = nullptr;
    GameTest::GroupWatchdog watchdog;
    int clock = 0;
};

TEST_F(CustomerGroupVisitTest, AGroupOfThreeLinesUpWalksToItsChairsInTurnAndThinksOnceTheLastSits) {
    Table* table = AddDiningTable("T", 3);
    CustomerGroup* group = Visitors(3, "visit");
    group->GetTable()["orderSize"] = 2;
    Member(group, 0)->GetTable()["thinkTime"] = 10000;
    group->OnInitialized();
    // The second line is the first with room for three.
    EXPECT_EQ(Where(Member(group, 0)), std::make_pair(1, 0));
    EXPECT_EQ(Where(Member(group, 2)), std::make_pair(1, 2));

    std::vector<int> setOff(3, -1);
    std::vector<int> arrived(3, -1);
    std::vector<KX::utf8string> states;
    int thinking = -1;
    Play(8000, [&] {
        if (states.empty() || states.back() != group->GetState()) states.push_back(group->GetState());
        for (int i = 0; i < 3; ++i) {
            Customer* member = Member(group, i);
            WalkToTask* walk = WalkOf(member);
            if (walk && setOff[i] < 0 && level->GetTaskSystem()->IsRunning(walk)) {
                setOff[i] = clock;
                EXPECT_EQ(walk->GetTarget().GetObject(), table->GetChair(i)) << i;
            }
            if (setOff[i] >= 0 && arrived[i] < 0 && member->IsIdle()) arrived[i] = clock;
        }
        if (thinking < 0 && group->GetState() == CustomerGroupState::Thinking) thinking = clock;
    });

    ASSERT_GE(setOff[0], 0);

    // Half a second apart, give or take the frame they fall in.
    for (int i : {1, 2}) {
        EXPECT_GE(setOff[i] - setOff[0], 500 * i - kVisitFrameMs) << i;
        EXPECT_LE(setOff[i] - setOff[0], 500 * i + 2 * kVisitFrameMs) << i;
    }
    // The group sits only once the last member is there.
    ASSERT_GE(thinking, 0);
    EXPECT_GE(thinking, *std::max_element(arrived.begin(), arrived.end()));
    EXPECT_EQ(states, (std::vector<KX::utf8string>{CustomerGroupState::WalkingToTable, CustomerGroupState::Thinking}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Member(group, i)->GetChair(), table->GetChair(i)) << i;
    EXPECT_EQ(table->GetTableState(), TableState::Occupied);
    EXPECT_EQ(Member(group, 0)->GetQueuePosition(), nullptr);
}

TEST_F(CustomerGroupVisitTest, AGroupWaitsWhileItsTablesPartnerIsTakenAndGoesOnceItIsFree) {
    Table* partner = AddDiningTable("L", 2);
    Table* table = AddDiningTable("T", 2, "onUseTableName = 'L'");
    partner->SetUsedInGameplay(false);
    partner->SetReserved(true);
    CustomerGroup* group = Visitors(2, "patient");
    // The fixture's patients carry no drop time: without this they would
    // lose every heart and leave long before the partner table is free.
    group->SetMoodDropEnabled(false);
    KX::TestSupport::LogCapture log;
    group->OnInitialized();
    Play(2000);
    EXPECT_FALSE(table->IsReserved());
    EXPECT_EQ(table->GetCustomerGroup(), nullptr);
    EXPECT_NE(group->GetState(), CustomerGroupState::WalkingToTable);
    EXPECT_GT(log.Count("StartWalkingToTable"), 0);

    partner->SetReserved(false);
    Play(15000);
    EXPECT_EQ(group->GetAssignedTable(), table);
    EXPECT_EQ(Member(group, 1)->GetChair(), table->GetChair(1));
}

TEST_F(CustomerGroupVisitTest, AGroupWithoutAPlaceOrSentAwayEarlyLeavesWithoutHarm) {
    CustomerGroup* early = Visitors(1, "early");
    world.State()->GetGlobals()["early"] = early->GetTable();
    world.Run("early:leave(false)");  // before it was ever initialised
    EXPECT_EQ(early->GetState(), CustomerGroupState::Leaving);

    CustomerGroup* lost = Visitors(2, "lost", "nowhere");
    lost->OnInitialized();
    EXPECT_EQ(lost->GetHandler(), nullptr);
    Play(1000);
    lost->Leave(false);
    EXPECT_EQ(lost->GetState(), CustomerGroupState::Leaving);
    Play(1000);
}

}  // namespace
