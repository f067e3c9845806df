// Navigating along a path: a task made by name moving at its default or its
// script's speed and ending on its target with the facing it is told, the
// locked cells that block only a task made with a target, slow cells, a
// target that moves during the trip, the completion callback, and the speed
// it writes into the object's table.

#include "source/cm/actors/NavigateToTask.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ObjectFactory.h"
#include "source/cm/actors/Character.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/paths/Grid.h"
#include "source/cm/paths/GridNode.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

// Fixture with a walker on a grid of 10 by 10 cells, each 32 wide and high. Cell centres lie at 16
// + 32 * n, which is where most coordinates in these tests come from: the walker starts at the
// centre of cell (0, 0), and x = 304 is the centre of column 9.
class NavigateToTaskTest : public ::testing::Test {
protected:
    NavigateToTaskTest() : level(world.MakeLevel()) {
        level->CreateTaskSystem();
        system = level->GetTaskSystem();
        level->CreateGrid(
            world.Run("return { class = 'Grid', cellWidth = 32, cellHeight = 32, "
                      "gridWidth = 10, gridHeight = 10 }"));
        grid = level->GetGrid();
        walker = new Character();
        level->GetGameLayer()->AddChild(walker.Get());
        walker->SetLocation(16.0f, 16.0f);
    }
    ~NavigateToTaskTest() override {
        // The fixture's own references to the tasks and the walker are dropped by hand before the
        // level is released, because the members themselves are destroyed only after this body has
        // run.
        tasks.clear();
        walker = nullptr;
        ReleaseLevel(level);
    }

    std::shared_ptr<NavigateToTask> Make(const std::string& description) {
        KX::LuaVar table = world.Run("return " + description);
        // The factory chooses the type by this key. If the object turns out to be of another type
        // the cast gives null, which is returned but not kept in the list.
        table["class"] = "NavigateToTask";
        auto task = std::dynamic_pointer_cast<NavigateToTask>(
            world.App().GetObjectFactory()->CreateSharedObjectFromDescription(table));
        if (task) tasks.push_back(task);
        return task;
    }
    // Frames until the task is done (at most `limit`), with the position after each.
    std::vector<KX::Pointf> Run(const std::shared_ptr<NavigateToTask>& task, int limit = 200) {
        walker->AddTask(task);
        // This first update only starts the task and moves nothing, so it is left out of the list
        // and the first recorded position is the one after the first step.
        walker->UpdateTasks(16);
        std::vector<KX::Pointf> positions;
        // The limit ends the loop for a task that never arrives, so a caller that depends on
        // arrival has to check IsDoneFlag itself.
        for (int i = 0; i < limit && !task->IsDoneFlag(); ++i) {
            walker->UpdateTasks(16);
            positions.push_back(walker->GetLocation());
        }
        return positions;
    }

    LevelTest::LevelWorld world;
    KX::SmartPtr<Level> level;
    KX::SmartPtr<TaskSystem> system;
    Grid* grid = nullptr;
    KX::SmartPtr<Character> walker;
    std::vector<std::shared_ptr<NavigateToTask>> tasks;
};

TEST_F(NavigateToTaskTest, MadeByNameItMovesAtItsSpeedAndEndsOnTheTargetFacingAsTold) {
    // A step is the speed times the 16 ms of a frame: 300 a second gives 4.8, and the 9.6 in the
    // other rows amounts to 600 a second.
    struct Case {
        const char* keys;
        float firstStep;
        int32_t facing;
    } cases[] = {
        {"", 9.6f, Character::DirectionUp},
        {"speed = 300,", 4.8f, Character::DirectionUp},
        {"speed = 0,", 9.6f, Character::DirectionUp},  // a speed that never arrives is not taken
        {"directionOnFinish = 'left',", 9.6f, Character::DirectionLeft},
        {"directionOnFinish = 'sideways',", 9.6f, Character::DirectionRight},  // the last travel direction
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        walker->SetLocation(16.0f, 16.0f);
        // The walker is shared by all rows and keeps what the last trip left. Down is the facing
        // no row expects, so a finish that did not turn it would show.
        walker->SetDirection(Character::DirectionDown);
        // The target lies a little off the centre of its cell; the trip is still expected to end
        // on the centre, (304, 16).
        auto task = Make(std::string("{ ") + c.keys + " target = { x = 303.6, y = 16.2 } }");
        ASSERT_TRUE(task);
        const std::vector<KX::Pointf> positions = Run(task);
        ASSERT_FALSE(positions.empty());
        EXPECT_FLOAT_EQ(positions.front().x, 16.0f + c.firstStep);
        ASSERT_TRUE(task->IsDoneFlag());
        // The way is 304 - 16 = 288 long, which makes 30 frames at 9.6 or 60 at 4.8, with one
        // frame allowed for rounding.
        EXPECT_NEAR(static_cast<float>(positions.size()), 288.0f / c.firstStep, 1.0f);
        EXPECT_EQ(walker->GetLocation(), KX::Pointf(304.0f, 16.0f));
        EXPECT_EQ(walker->GetDirection(), c.facing);
    }
}

TEST_F(NavigateToTaskTest, LockedCellsBlockOnlyATaskMadeWithItsTarget) {
    // A wall of locked cells down column 5 with a gap in the last row.
    for (int row = 0; row < 9; ++row) grid->GetNode(5, row)->AddLock(0, 1);
    // y grows downwards, so the lowest point of a trip is its greatest y.
    auto lowest = [](const std::vector<KX::Pointf>& positions) {
        float y = 0.0f;
        for (const KX::Pointf& p : positions) y = std::max(y, p.y);
        return y;
    };
    auto byName = Make("{ target = { x = 304, y = 16 } }");
    const std::vector<KX::Pointf> straight = Run(byName);
    EXPECT_TRUE(byName->IsDoneFlag());
    // The task made by name goes straight through the wall and never leaves the first row.
    EXPECT_EQ(lowest(straight), 16.0f);

    walker->SetLocation(16.0f, 16.0f);
    auto withTarget = std::make_shared<NavigateToTask>(Target(KX::Pointf(304.0f, 16.0f)));
    tasks.push_back(withTarget);
    const std::vector<KX::Pointf> detour = Run(withTarget, 400);
    EXPECT_TRUE(withTarget->IsDoneFlag());
    // The gap is in row 9, whose cells begin at y = 9 * 32 = 288, so a path through it has to pass
    // below that.
    EXPECT_GT(lowest(detour), 288.0f);
    EXPECT_EQ(walker->GetLocation(), KX::Pointf(304.0f, 16.0f));
}

TEST_F(NavigateToTaskTest, SlowCellsHalveTheStepAndAMovedTargetIsReachedPastThePathsEnd) {
    grid->GetNode(0, 0)->AddFlags(CellFlag::Slow);
    KX::SmartPtr<Object> dish(new Object());
    level->GetGameLayer()->AddChild(dish.Get());
    dish->SetLocation(112.0f, 16.0f);
    auto task = std::make_shared<NavigateToTask>(Target(dish.Get(), false));
    tasks.push_back(task);
    walker->AddTask(task);
    // One update to start and one to move: the walker stands on the slow cell, so the step is 4.8
    // instead of 9.6.
    walker->UpdateTasks(16);
    walker->UpdateTasks(16);
    EXPECT_FLOAT_EQ(walker->GetX(), 16.0f + 4.8f);
    // The dish moves two cells down after the path was laid along the first row.
    dish->SetLocation(112.0f, 80.0f);
    std::vector<KX::Pointf> positions;
    for (int i = 0; i < 40 && !task->IsDoneFlag(); ++i) {
        walker->UpdateTasks(16);
        positions.push_back(walker->GetLocation());
    }
    ASSERT_TRUE(task->IsDoneFlag());
    // The old path's end, then straight on to where the target went.
    ASSERT_GE(positions.size(), 2u);
    // The last but one position is still on the old path and the last is on the dish, so the final
    // 64 down are covered in a single frame, far more than a normal step.
    EXPECT_EQ(positions[positions.size() - 2].y, 16.0f);
    EXPECT_EQ(positions.back(), KX::Pointf(112.0f, 80.0f));
}

TEST_F(NavigateToTaskTest, TheCallbackFollowsTheTurnOfAFinishAndNeverACancel) {
    // No direction is expected to be -1, so a callback that is never called fails the check as
    // well. Reading the direction inside the callback shows that the turn had already been made by
    // then.
    int32_t facingAtCallback = -1;
    auto task = std::make_shared<NavigateToTask>(Target(KX::Pointf(200.0f, 16.0f)));
    task->SetOnFinished([&] { facingAtCallback = walker->GetDirection(); });
    tasks.push_back(task);
    Run(task);
    EXPECT_EQ(facingAtCallback, Character::DirectionUp);

    bool called = false;
    // The first trip left the walker near x = 200, so the way back to 16 takes some twenty frames
    // and the cancel after two updates falls in the middle of it.
    auto cancelled = std::make_shared<NavigateToTask>(Target(KX::Pointf(16.0f, 16.0f)));
    cancelled->SetOnFinished([&called] { called = true; });
    tasks.push_back(cancelled);
    walker->AddTask(cancelled);
    walker->UpdateTasks(16);
    walker->UpdateTasks(16);
    system->CancelTasksFor(walker.Get(), false);
    // A few more frames, so that a callback arriving late would be noticed too.
    for (int i = 0; i < 5; ++i) walker->UpdateTasks(16);
    EXPECT_FALSE(called);
    EXPECT_FALSE(system->IsRunning(cancelled.get()));
}

TEST_F(NavigateToTaskTest, ANewNavigateSpeedGoesIntoTheObjectsTableWhichKeepsItsFirstOriginal) {
    world.State()->GetGlobals()["walker"] = walker->GetTable();
    world.Run("walker.animationNavigateSpeed = 100");
    // The second pass is the telling one: the speed found in the table is then 250, and a task
    // that saved it again would report 250 as the original instead of 100. The walker also stands
    // on the target already, and the speed is written all the same.
    for (const char* speed : {"250", "300"}) {
        SCOPED_TRACE(speed);
        Run(Make(std::string("{ target = { x = 48, y = 16 }, newAnimationNavigateSpeed = ") + speed + " }"));
        EXPECT_EQ(std::string(world
                                  .Run("return walker.animationNavigateSpeed .. ' ' .. "
                                       "walker.originalAnimationNavigateSpeed")
                                  .ToString()
                                  .c_str()),
                  std::string(speed) + " 100");
    }
}

}  // namespace
