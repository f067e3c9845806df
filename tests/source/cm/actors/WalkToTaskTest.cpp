// Walking to a target: per-tick positions over a grid with slow cells, the
// end exactly on the rounded target, the path flags of hero, "corra" and
// customers, a start on the target, a target that moves, the reservation of
// target cells, the script members, and the task system's walk before a task
// whose work target lies elsewhere.

#include "source/cm/actors/WalkToTask.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "source/cm/actors/Character.h"
#include "source/cm/actors/CharacterStates.h"
#include "source/cm/actors/LuaTask.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/objects/Queue.h"
#include "source/cm/objects/QueuePosition.h"
#include "source/cm/paths/Grid.h"
#include "source/cm/paths/GridNode.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

// Gives a test a fresh level with a task system, a grid of 10 by 10 cells of 32 units and a
// character, walker, at (16, 16), the centre of cell (0, 0). Tests add tasks and call UpdateTasks
// with 16 ms a tick themselves, so results can be stated tick by tick.
class WalkToTaskTest : public ::testing::Test {
protected:
    WalkToTaskTest() : level(world.MakeLevel()) {
        // A fixed seed, so that whatever draws from this generator gets the same values on each
        // run.
        KX::Random::Get().SetSeed(7);
        level->CreateTaskSystem();
        level->CreateGrid(
            world.Run("return { class = 'Grid', cellWidth = 32, cellHeight = 32, "
                      "gridWidth = 10, gridHeight = 10 }"));
        grid = level->GetGrid();
        walker = MakeCharacter("walker", 16.0f, 16.0f);
    }
    // The references in characters are dropped before the level is released; walker points to one
    // of those objects and is cleared along with them.
    ~WalkToTaskTest() override {
        characters.clear();
        walker = nullptr;
        ReleaseLevel(level);
    }

    // Hands out a plain pointer. The reference kept in characters holds the object until the
    // fixture ends, so tests may use the pointer without owning it.
    Character* MakeCharacter(const char* name, float x, float y) {
        KX::SmartPtr<Character> character(new Character());
        character->SetName(KX::utf8string(name));
        level->GetGameLayer()->AddChild(character.Get());
        character->SetLocation(x, y);
        characters.push_back(character);
        return character.Get();
    }

    // The caller shares the walk with the character, so its flags and path can still be read once
    // the walk has ended.
    std::shared_ptr<WalkToTask> Walk(Character* character, const KX::Pointf& to) {
        auto walk = std::make_shared<WalkToTask>(Target(to));
        character->AddTask(walk);
        return walk;
    }

    // Frames until the walk ends (at most `limit`), with the position after each.
    std::vector<KX::Pointf> WalkFrames(Character* character, const std::shared_ptr<WalkToTask>& walk, int limit) {
        std::vector<KX::Pointf> positions;
        // The flag is checked before a tick, so the tick that ends the walk still records its
        // position and the last entry is the final one. A walk that is already done gives an empty
        // list.
        for (int i = 0; i < limit && !walk->IsDoneFlag(); ++i) {
            character->UpdateTasks(16);
            positions.push_back(character->GetLocation());
        }
        return positions;
    }

    // Must stay above level: members are initialised in the order they are declared, and the
    // constructor makes level from world.
    LevelTest::LevelWorld world;
    KX::SmartPtr<Level> level;
    Grid* grid = nullptr;
    Character* walker = nullptr;
    std::vector<KX::SmartPtr<Character>> characters;
};

TEST_F(WalkToTaskTest, AWalkAlongARowSlowsOnSlowCellsAndEndsIdleOnTheRoundedTarget) {
    for (int column : {4, 5}) grid->GetNode(column, 0)->AddFlags(CellFlag::Slow);
    // Rounds to (304, 16), so the walk stays in its row and ends slightly beyond the raw x.
    auto walk = Walk(walker, KX::Pointf(303.6f, 16.2f));
    const std::vector<KX::Pointf> positions = WalkFrames(walker, walk, 100);

    // 9.6 a tick at 600 a second; 4.8 while the character stands on a slow
    // cell (x from 128 to 192) before it moves.
    const float golden[] = {16.0f,  25.6f,  35.2f,  44.8f,  54.4f,  64.0f,  73.6f,  83.2f,  92.8f,  102.4f,
                            112.0f, 121.6f, 131.2f, 136.0f, 140.8f, 145.6f, 150.4f, 155.2f, 160.0f, 164.8f,
                            169.6f, 174.4f, 179.2f, 184.0f, 188.8f, 193.6f, 203.2f, 212.8f, 222.4f, 232.0f,
                            241.6f, 251.2f, 260.8f, 270.4f, 280.0f, 289.6f, 299.2f, 304.0f};
    // The length counts too: the first entry is still 16.0 because the tick that starts the walk
    // does not move the walker, and the last step from 299.2 is cut from 9.6 to 4.8 to land on
    // 304. It is an assert because the loop below indexes golden by position.
    ASSERT_EQ(positions.size(), std::size(golden));
    for (size_t i = 0; i < positions.size(); ++i) {
        // The x steps add up in floats and need a tolerance; y is compared exactly, as the walk
        // never leaves its row.
        EXPECT_NEAR(positions[i].x, golden[i], 1e-3f) << "tick " << i;
        EXPECT_EQ(positions[i].y, 16.0f) << "tick " << i;
    }
    // Exactly on the rounded target, not near it.
    EXPECT_EQ(positions.back().x, 304.0f);
    EXPECT_TRUE(walk->IsDoneFlag());
    EXPECT_EQ(walker->GetState(), CharacterState::Idle);
    EXPECT_EQ(walker->GetDirection(), Character::DirectionDown);  // directionOnFinish
}

TEST_F(WalkToTaskTest, OnSlowCellsTheWalkerOnlyFacesSideways) {
    // All of column 0 becomes slow, so the straight way down has no normal cell in it.
    for (int row = 0; row < 10; ++row) grid->GetNode(0, row)->AddFlags(CellFlag::Slow);
    // Set beforehand so that a turn to face down would show; the walk itself has no sideways part.
    walker->SetDirection(Character::DirectionLeft);
    auto walk = Walk(walker, KX::Pointf(16.0f, 304.0f));
    walker->UpdateTasks(16);
    // A second tick is needed to see movement, as the first one starts the walk without a step.
    walker->UpdateTasks(16);
    EXPECT_GT(walker->GetLocation().y, 16.0f);
    EXPECT_EQ(walker->GetDirection(), Character::DirectionLeft);
}

TEST_F(WalkToTaskTest, PathFlagsMarkHeroCorraAndCustomersOutsideStories) {
    Character* corra = MakeCharacter("corra", 16.0f, 16.0f);
    Character* customer = MakeCharacter("customer_3", 16.0f, 16.0f);
    Character* nurse = MakeCharacter("nurse", 16.0f, 16.0f);
    // The name "walker" is not special, so the 0x08 below has to come from being the level's hero.
    // The other three are made alike and differ by name.
    level->SetHero(KX::SmartPtr<Character>(walker));
    struct Case {
        Character* character;
        bool inStory;
        uint32_t flags;
    };
    // Outside a story the hero expects 0x01 | 0x08 = 0x09; the last row puts the same character
    // inside a story and expects the bare 0x01.
    const Case cases[] = {
        {walker, false, 0x01 | 0x08}, {corra, false, 0x01 | 0x20}, {customer, false, 0x01 | 0x10},
        {nurse, false, 0x01},         {walker, true, 0x01},
    };
    for (const Case& c : cases) {
        if (c.inStory) level->StartStory(false, false, false);
        // This walk is never added to the character: StartPath is called directly and the flags
        // are read after it.
        WalkToTask walk(c.character, Target(KX::Pointf(200.0f, 200.0f)), KX::utf8string());
        walk.StartPath();
        EXPECT_EQ(walk.GetPathFlags(), c.flags) << c.character->GetName().c_str() << " " << c.inStory;
        if (c.inStory) level->EndStory(false, false);
    }
    level->SetHero(KX::SmartPtr<Character>());
}

TEST_F(WalkToTaskTest, AWalkerAlreadyOnTheTargetIsCancelledIdle) {
    // Walking is set by hand, so the Idle checked below has to come from the task.
    walker->SetState(CharacterState::Walking);
    world.Run("arrived = 0");
    // Both values round to 16, one down and one up, so the target is exactly where the walker
    // stands.
    auto walk = Walk(walker, KX::Pointf(16.4f, 15.6f));
    walker->UpdateTasks(16);
    EXPECT_TRUE(walk->IsDoneFlag());
    EXPECT_EQ(walker->GetState(), CharacterState::Idle);
    EXPECT_FALSE(walker->GetFirstLiveTask());
}

TEST_F(WalkToTaskTest, AMovedTargetRestartsThePathFromWhereTheWalkerStands) {
    Character* bed = MakeCharacter("bed", 300.0f, 16.0f);
    auto walk = std::make_shared<WalkToTask>(Target(bed, false));
    walker->AddTask(walk);
    walker->UpdateTasks(16);
    walker->UpdateTasks(16);
    // Taken after the walk is under way and before the bed moves, because the new path must begin
    // at this point and not at the walk's original start.
    const KX::Pointf here = walker->GetLocation();
    bed->SetLocation(16.0f, 300.0f);
    walker->UpdateTasks(16);
    // With two points or more, the first and last reads below are valid and name different points.
    ASSERT_GE(walk->GetPath().Count(), 2);
    EXPECT_EQ(walk->GetPath()[0].x, here.x);
    EXPECT_EQ(walk->GetPath()[0].y, here.y);
    EXPECT_EQ(walk->GetPath()[walk->GetPath().Count() - 1].y, 300.0f);

    // A precalculated walk keeps its path wherever the target goes.
    auto fixed = std::make_shared<WalkToTask>(Target(bed, false));
    // This walk is driven by hand through UpdateTimer, so it needs its actor set here instead of
    // through AddTask.
    fixed->SetActor(walker);
    fixed->PrecalculatePath(KX::Pointf(16.0f, 16.0f));
    // The path was computed while the bed stood at x = 16; had the walk followed it here, the path
    // would end at 300.
    bed->SetLocation(300.0f, 300.0f);
    fixed->UpdateTimer(16);
    EXPECT_EQ(fixed->GetPath()[fixed->GetPath().Count() - 1].x, 16.0f);
}

TEST_F(WalkToTaskTest, AWalkerThatLocksItsWalksReservesEachTargetCellFromTheStart) {
    // Takes a column and a row. It reads the count of reservations, which the grid node keeps
    // apart from its count of blocking locks.
    auto reserved = [this](int x, int y) { return grid->GetNode(x, y)->GetOtherLockCount(); };
    world.State()->GetGlobals()["walker"] = walker->GetTable();
    world.Run("walker.doWalkToLock = true");
    ASSERT_TRUE(walker->GetDoWalkToLock());
    Character* nurse = MakeCharacter("nurse", 16.0f, 16.0f);

    // 176 / 32 = 5.5, the middle of column 5, so the cell to be reserved is (5, 0).
    auto walk = Walk(walker, KX::Pointf(176.0f, 16.0f));
    walker->UpdateTasks(16);
    ASSERT_FALSE(walk->IsDoneFlag());
    EXPECT_EQ(reserved(5, 0), 1);
    EXPECT_EQ(grid->GetNode(5, 0)->GetBlockLockCount(), 0);
    // A reservation, not an obstacle: a walk across the cell keeps to the row.
    auto across = Walk(nurse, KX::Pointf(304.0f, 16.0f));
    nurse->UpdateTasks(16);
    for (int32_t i = 0; i < across->GetPath().Count(); ++i) EXPECT_EQ(across->GetPath()[i].y, 16.0f) << i;

    // Arrived, the walker stands on its reserved cell; the next walk moves
    // the reservation to its own target at its start, and a cancel leaves
    // it there until another walk replaces it.
    WalkFrames(walker, walk, 100);
    ASSERT_TRUE(walk->IsDoneFlag());
    EXPECT_EQ(reserved(5, 0), 1);
    // Leads to the centre of cell (5, 5); one tick is enough for the count to leave (5, 0) and
    // appear there.
    auto down = Walk(walker, KX::Pointf(176.0f, 176.0f));
    walker->UpdateTasks(16);
    EXPECT_EQ(reserved(5, 0), 0);
    EXPECT_EQ(reserved(5, 5), 1);
    level->GetTaskSystem()->CancelTask(down.get(), walker);
    EXPECT_EQ(reserved(5, 5), 1);

    // Without the flag a walk reserves nothing and keeps the old reservation.
    world.Run("walker.doWalkToLock = false");
    auto back = Walk(walker, KX::Pointf(16.0f, 16.0f));
    walker->UpdateTasks(16);
    EXPECT_EQ(reserved(0, 0), 0);
    EXPECT_EQ(reserved(5, 5), 1);
    // The lock hangs on the character and not on the walk, which is why it outlives both the
    // cancelled walk and this new one.
    EXPECT_EQ(walker->GetPositionLock()->GetNode(), grid->GetNode(5, 5));
}

TEST_F(WalkToTaskTest, ScriptMembersReadBackWhatWasWritten) {
    auto walk = std::make_shared<WalkToTask>();
    world.State()->GetGlobals()["w"] = walk->GetTable();
    struct Case {
        const char* code;
        const char* result;
    };
    // The rows run in order on the same task, so a row sees what earlier ones wrote: an unknown
    // name or a number replaces 'left' with nil instead of leaving it.
    const Case cases[] = {
        {"return tostring(w.directionOnFinish)", "down"},
        {"w.directionOnFinish = 'left'; return tostring(w.directionOnFinish)", "left"},
        {"w.directionOnFinish = 'north'; return tostring(w.directionOnFinish)", "nil"},
        {"w.directionOnFinish = 3; return tostring(w.directionOnFinish)", "nil"},
        {"return tostring(w.ignoreBlocking)", "false"},
        {"w.ignoreBlocking = true; return tostring(w.ignoreBlocking)", "true"},
        {"return tostring(w.playDefaultOnFinish)", "true"},
        {"w.playPreviousOnFinish = true; return tostring(w.playPreviousOnFinish)", "true"},
    };
    for (const Case& c : cases) EXPECT_EQ(std::string(world.Run(c.code).ToString().c_str()), c.result) << c.code;
    // Runs with ignoreBlocking still true from the table above.
    EXPECT_EQ(walk->GetPathFlags() & WalkToTask::PathLockedBlocks, 0u);
    world.Run("w.target = { 40, 50 }; w.walkAnimation = 'walk_fast'");
    EXPECT_EQ(walk->GetTarget().GetPosition().x, 40.0f);
    EXPECT_EQ(std::string(walk->GetWalkAnimation().c_str()), "walk_fast");
}

TEST_F(WalkToTaskTest, ATaskWithAWorkTargetElsewhereStartsAfterTheWalk) {
    auto work = std::make_shared<LuaTask>();
    world.State()->GetGlobals()["W"] = work->GetTable();
    world.Run(R"(
        started = false
        W.getWorkTarget = function(self) return { 80, 16 } end
        W.start = function(self) started = true; return true end
    )");
    walker->AddTask(work);
    int arrivedAt = -1;
    int startedAt = -1;
    // Ends at the frame in which the work starts; the cap of 50 keeps a work that never starts
    // from hanging the test.
    for (int frame = 0; frame < 50 && startedAt < 0; ++frame) {
        walker->UpdateTasks(16);
        // An exact comparison works here because a walk ends on the rounded target itself. Arrival
        // and start are both read after the same tick, so the difference below is in whole frames.
        if (arrivedAt < 0 && walker->GetLocation().x == 80.0f) arrivedAt = frame;
        if (world.Run("return started").ToBoolean()) startedAt = frame;
    }
    // Rules out both -1, never arrived, and 0, which would mean there was no real walk.
    ASSERT_GT(arrivedAt, 0);
    EXPECT_EQ(startedAt, arrivedAt + 1);
    EXPECT_EQ(walker->GetState(), CharacterState::Idle);
}

TEST_F(WalkToTaskTest, AQueueWalkWaitsBehindTheFrontAndFollowsItsPlaceUp) {
    auto queue = std::make_shared<Queue>();
    // One line with two places: index 0 is the front at (80, 16), index 1 the place behind it at
    // (48, 16).
    queue->Setup(world.Run("return { positions = { { {80, 16}, {48, 16} } } }"));
    queue->CreatePositions();
    queue->SetCollapse(true);
    const auto& line = queue->GetLines()[0];
    Character* front = MakeCharacter("front", 208.0f, 112.0f);
    Character* second = walker;
    second->SetLocation(16.0f, 208.0f);
    auto first = std::make_shared<WalkToTask>(Target(line[0]));
    auto next = std::make_shared<WalkToTask>(Target(line[1]));
    front->AddTask(first);
    second->AddTask(next);
    // Both characters are ticked in step until the first walk is done and the second is waiting,
    // whichever comes last.
    for (int i = 0; i < 100 && !(first->IsDoneFlag() && next->IsWaiting()); ++i) {
        front->UpdateTasks(16);
        second->UpdateTasks(16);
    }
    ASSERT_TRUE(first->IsDoneFlag());
    // Reaching a place behind the front leaves the walk waiting, not done, so the same task can
    // carry the character further.
    ASSERT_TRUE(next->IsWaiting());
    EXPECT_FALSE(next->IsDoneFlag());
    EXPECT_EQ(second->GetLocation().x, 48.0f);
    EXPECT_EQ(second->GetDirection(), Character::DirectionDown);

    // The front leaves; its place goes to the one behind, whose walk follows.
    front->ResetQueueLink(false);
    // Has to follow the reset above, which is what leaves the front place free to be handed on.
    queue->Rearrange();
    // The way up is 32 units, four steps at 9.6 a tick, so 20 ticks leave plenty of room.
    for (int i = 0; i < 20 && !next->IsDoneFlag(); ++i) second->UpdateTasks(16);
    EXPECT_TRUE(next->IsDoneFlag());
    EXPECT_EQ(second->GetLocation().x, 80.0f);
    EXPECT_EQ(second->GetLocation().y, 16.0f);
}

}  // namespace
