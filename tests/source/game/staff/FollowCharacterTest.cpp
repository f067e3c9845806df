// Follow helpers: the wait position nearest to the object they follow, their
// repeated way back, the walk that cancels all their work, and their copies.

#include "source/game/staff/FollowCharacter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "source/cm/actors/TaskSystem.h"
#include "source/cm/actors/WalkToTask.h"
#include "source/cm/actors/WorkTask.h"
#include "tests/source/game/places/TableTestSupport.h"

namespace {

// Runs a follow helper against a followed object, the bed, which it finds by name through the
// level's resolveActor. Scripts change the wait positions, the followed name or the bed, and
// reading waitPosition shows the spot that results. Ticks drive the timer that sends the helper
// back, and tasks given to it show when a walk cancels running work.
class FollowCharacterTest : public TableTest::SeatFixture {
protected:
    void SetUp() override {
        shift->CreateTaskSystem();
        shift->SetShiftState(ShiftState::Running);
        // The level's scripts name the objects by their globals.
        world.Run("function level:resolveActor(name) return _G[name] end");
        Add("{ class = 'Object', name = 'bed', x = 100, y = 100 }");
        Object* made = Add("{ class = 'FollowCharacter', name = 'nurse', x = 50, y = 40, followObject = 'bed' }");
        helper = dynamic_cast<FollowCharacter*>(made);
        ASSERT_NE(helper, nullptr);
        // The stub only counts the calls, so being sent back gives the helper no walk that could
        // disturb the timing.
        world.Run("nurse.backs = 0; function nurse:backToWaitPosition() self.backs = self.backs + 1 end");
    }
    // Runs before the fixture is destroyed, so the tasks are released while the level still
    // exists.
    void TearDown() override { tasks.clear(); }

    std::string Spot() {
        return world.Run("local p = nurse.waitPosition; return p.x .. ',' .. p.y").AsString().Bytes();
    }
    int Backs() { return static_cast<int>(world.Run("return nurse.backs").ToNumber()); }
    void Frames(int ms) {
        for (int t = 0; t < ms; t += 16) helper->Tick(16);
    }

    FollowCharacter* helper = nullptr;
    std::vector<std::shared_ptr<Task>> tasks;
};

TEST_F(FollowCharacterTest, TheSpotIsTheWaitPositionNearestToTheFollowedObject) {
    struct Case {
        const char* what;
        const char* script;
        const char* spot;
    };
    // Distances are taken from the bed at (100, 100), and "50,40" is the helper's own place, used
    // when nothing qualifies. A position must be nearer than 10000: y = 10100 is exactly 10000
    // away and fails, y = 10099 is 9999 away and passes. Of (110, 100) and (90, 100), both 10
    // away, the first wins. The pair { 100, 100 } would be 0 away by its elements, but counts as
    // about 141 away and loses to 10.
    const Case cases[] = {
        {"no list", "nurse.waitPositions = nil", "50,40"},
        {"empty list", "nurse.waitPositions = {}", "50,40"},
        {"nearest", "nurse.waitPositions = { { x = 0, y = 0 }, { x = 130, y = 100 }, { x = 300, y = 300 } }",
         "130,100"},
        {"first of equals", "nurse.waitPositions = { { x = 300, y = 300 }, { x = 110, y = 100 }, { x = 90, y = 100 } }",
         "110,100"},
        {"10000 away never", "nurse.waitPositions = { { x = 100, y = 10100 } }", "50,40"},
        {"just within", "nurse.waitPositions = { { x = 100, y = 10099 } }", "100,10099"},
        // A plain pair is measured as (0, 0) but read with its elements.
        {"pair measured at origin", "nurse.waitPositions = { { 100, 100 }, { x = 90, y = 100 } }", "90,100"},
        {"pair chosen", "nurse.waitPositions = { { 30, 40 } }", "30,40"},
        {"unknown object", "nurse.waitPositions = { { x = 90, y = 100 } } nurse.followObject = 'nobody'", "50,40"},
        {"no object answered", "function level:resolveActor() return 7 end", "50,40"},
        {"no resolver", "level.resolveActor = nil", "50,40"},
    };
    // The cases share one nurse, so what a script sets stays for the next case: the unknown name
    // and its list are still in place for the last two.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.Run(c.script);
        EXPECT_EQ(Spot(), c.spot);
    }
}

TEST_F(FollowCharacterTest, ItIsSentBackEveryTimeItsTimerRunsOutWhileIdle) {
    // Three periods of 4000 ms. The extra 100 ms are far too short for a fourth, and the running
    // flag below shows that the timer started again by itself.
    Frames(4000 * 3 + 100);
    EXPECT_EQ(Backs(), 3);
    EXPECT_TRUE(helper->GetReturnTimer().IsRunningFlag());

    // Following moves the spot along with the object.
    world.Run("nurse.waitPositions = { { x = 0, y = 0 }, { x = 500, y = 500 } }");
    // The bed at (100, 100) is about 141 from the first position and about 566 from the second.
    EXPECT_EQ(Spot(), "0,0");
    // Now (500, 500) is about 36 away. No tick runs in between, so the spot is worked out when it
    // is read.
    world.Run("bed.x = 480; bed.y = 470");
    EXPECT_EQ(Spot(), "500,500");
}

TEST_F(FollowCharacterTest, AWalkGivenWhileActiveCancelsItsRunningWork) {
    Object* desk = Add("{ class = 'Object', name = 'desk', x = 50, y = 40 }");
    // The work position is where the helper stands, so the work can start on the first tick
    // without a walk.
    desk->SetWorkPos(KX::Pointf(50.0f, 40.0f));
    TaskSystem* system = shift->GetTaskSystem();
    auto give = [this](const std::shared_ptr<Task>& task) {
        tasks.push_back(task);
        helper->AddTask(task);
        return task;
    };
    auto work = std::make_shared<WorkTask>();
    work->SetWorkObject(desk);
    // Long enough that the work cannot end by itself during the test.
    work->GetTimer().SetDuration(10000);
    give(work);
    helper->Tick(16);
    ASSERT_TRUE(system->IsRunning(work.get()));

    // Inactive, the walk waits its turn.
    helper->SetStationaryActive(false);
    give(std::make_shared<WalkToTask>(Target(KX::Pointf(90.0f, 40.0f))));
    EXPECT_TRUE(system->IsRunning(work.get()));

    helper->SetStationaryActive(true);
    // No tick follows: adding the walk is what stops the work, even though the work is not a walk
    // itself.
    give(std::make_shared<WalkToTask>(Target(KX::Pointf(10.0f, 40.0f))));
    EXPECT_FALSE(system->IsRunning(work.get()));
}

TEST_F(FollowCharacterTest, ScriptsSetTheFollowedNameAndACopyKeepsIt) {
    EXPECT_EQ(world.Run("return nurse.followObject").AsString(), "bed");
    world.Run("nurse.followObject = 'trolley'");
    EXPECT_EQ(helper->GetFollowObject(), "trolley");

    const KX::SmartPtr<MazCharacter> made = helper->Clone();
    auto* copy = dynamic_cast<FollowCharacter*>(made.Get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetFollowObject(), "trolley");
    // The script side of the copy must answer the new name as well, not just the C++ getter.
    EXPECT_TRUE(copy->GetTable().Get("followObject").EqualsString("trolley"));
}

}  // namespace
