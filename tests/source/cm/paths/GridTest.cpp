/*
 * Builds grids from Lua descriptions on a test level and checks cell lookup, flag rows and cell
 * locks. Each test makes its own world and level, and BuildGrid hands the description to the
 * level, which installs the result as the current level grid. Locks are made from a kind, a column
 * and a row without naming a grid, so they depend on that shared current grid. The last test swaps
 * in an allocator with fixed memory, so that a lock can outlive its grid while a new one occupies
 * the same addresses.
 */
#include "source/cm/paths/Grid.h"

#include <gtest/gtest.h>

#include "source/cm/level/Level.h"
#include "source/cm/paths/GridNodeLock.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

using LevelTest::LevelWorld;

// Hands the same memory to every build, as a heap may.
struct ReusingAllocator {
    static void* Allocate(int32_t count) {
        // The buffer holds 64 nodes, enough for the 4 x 4 grid below; a larger request gets null
        // instead of running past its end.
        return static_cast<size_t>(count) * sizeof(GridNode) <= sizeof(memory) ? memory : nullptr;
    }
    static void Release(void*, int32_t) {}
    alignas(GridNode) static inline unsigned char memory[sizeof(GridNode) * 64];
};

// The returned pointer owns nothing: the temporary smart pointer is gone on return, so the grid
// lives only as long as the level side holds it.
Grid* BuildGrid(LevelWorld& world, Level& level, const char* description) {
    return level.CreateGrid(world.Run(std::string("return ") + description)).Get();
}

TEST(Grid, CellsAreFoundByClampedColumnAndRowAndCentresMapBack) {
    LevelWorld world;
    Level* level = world.MakeLevel();
    ASSERT_NE(level, nullptr);
    Grid* grid =
        BuildGrid(world, *level, "{ class = 'Grid', gridWidth = 10, gridHeight = 8, cellWidth = 10, cellHeight = 10 }");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(GetLevelGrid(), grid);
    EXPECT_EQ(grid->GetParent(), level->GetGroundLayer());
    EXPECT_FLOAT_EQ(grid->GetWidth(), 100.0f);
    // Column -5 clamps to 0 and row 99 to 7; cells are numbered row by row, so the index is 7 * 10
    // + 0 = 70.
    GridNode* corner = grid->GetNode(-5, 99);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->GetX(), 0);
    EXPECT_EQ(corner->GetY(), 7);
    EXPECT_EQ(corner->GetIndex(), 70);
    // Stepping to a neighbour does not clamp: past the edge there is null.
    EXPECT_EQ(corner->GetNeighbour(-1, 0), nullptr);
    EXPECT_EQ(corner->GetNeighbour(1, 0), grid->GetNode(1, 7));
    EXPECT_EQ(grid->GetNodeAt({-1.0f, 5.0f}), grid->GetNode(0, 0));

    grid = BuildGrid(
        world, *level,
        "{ class = 'Grid', gridWidth = 10, gridHeight = 8, cellWidth = 20, cellHeight = 10, offset = { 2, 1 } }");
    ASSERT_NE(grid, nullptr);
    // The offset counts cells: (2 - 2 + 0.5) * 20 = 10 and (1 - 1 + 0.5) * 10 = 5.
    const KX::Pointf centre = grid->GetCellCentre(grid->GetNode(2, 1));
    EXPECT_FLOAT_EQ(centre.x, 10.0f);
    EXPECT_FLOAT_EQ(centre.y, 5.0f);
    EXPECT_EQ(grid->GetNodeAt(centre), grid->GetNode(2, 1));

    // Scripts read the sizes and cannot change them.
    world.State()->GetGlobals()["grid"] = grid->GetTable();
    world.Run("grid.gridWidth = 3");
    EXPECT_EQ(world.Run("return grid.gridWidth").ToNumber(), 10);
    EXPECT_EQ(world.Run("return grid.count").ToNumber(), 80);
    EXPECT_TRUE(world.Run("return grid:isValid(9, 7)").ToBoolean());
    EXPECT_FALSE(world.Run("return grid:isValid(10, 0)").ToBoolean());
    EXPECT_TRUE(world.Run("return type(grid:getNode(3, 3)) == 'userdata'").ToBoolean());
}

TEST(Grid, AMissingSizeLeavesAnEmptyGrid) {
    LevelWorld world;
    Level* level = world.MakeLevel();
    ASSERT_NE(level, nullptr);
    Grid* grid =
        BuildGrid(world, *level, "{ class = 'Grid', gridWidth = 10, gridHeight = 8, cellWidth = 0, cellHeight = 10 }");
    ASSERT_NE(grid, nullptr);
    world.State()->GetGlobals()["grid"] = grid->GetTable();
    EXPECT_EQ(world.Run("return grid.count").ToNumber(), 0);
    EXPECT_FALSE(world.Run("return grid:isValid(0, 0)").ToBoolean());
    // With no cells at all, clamping has nothing to land on, so lookups give nil or null.
    EXPECT_TRUE(world.Run("return grid:getNode(0, 0)").IsNil());
    EXPECT_EQ(grid->GetNodeAt({5.0f, 5.0f}), nullptr);
    GridNodeLock lock(0, 0, 0);
    EXPECT_EQ(lock.GetNode(), nullptr);
}

TEST(Grid, FlagRowsAreHexadecimalCellsOredIntoTheirRows) {
    LevelWorld world;
    Level* level = world.MakeLevel();
    ASSERT_NE(level, nullptr);
    Grid* grid =
        BuildGrid(world, *level, "{ class = 'Grid', gridWidth = 3, gridHeight = 3, cellWidth = 10, cellHeight = 10 }");
    ASSERT_NE(grid, nullptr);
    // A space separates like a comma, an empty field is 0, and fields past the third column or
    // rows past the third are dropped.
    grid->ApplyFlags(world.Run("return { '1,0,2', 'a f', '1,,3,7,7', 'ff' }"));
    struct Cell {
        int x, y;
        uint32_t flags;
    } const cells[] = {{0, 0, 1}, {1, 0, 0}, {2, 0, 2}, {0, 1, 10}, {1, 1, 15},
                       {2, 1, 0}, {0, 2, 1}, {1, 2, 0}, {2, 2, 3}};
    for (const Cell& cell : cells)
        EXPECT_EQ(grid->GetNode(cell.x, cell.y)->GetFlags(), cell.flags) << cell.x << "," << cell.y;
    // The digits form one cell's value, and 0x103 ORed with the earlier 1 stays 0x103.
    grid->ApplyFlags(world.Run("return { '103' }"));
    EXPECT_EQ(grid->GetNode(0, 0)->GetFlags(), 0x103u);
}

TEST(Grid, LocksCountPerKindAndNeverTouchARebuiltGridAtTheSameAddresses) {
    LevelWorld world;
    Level* level = world.MakeLevel();
    ASSERT_NE(level, nullptr);
    const Grid::NodeAllocator reusing = {&ReusingAllocator::Allocate, &ReusingAllocator::Release};
    Grid::SetNodeAllocator(&reusing);
    const char* description = "{ class = 'Grid', gridWidth = 4, gridHeight = 4, cellWidth = 10, cellHeight = 10 }";
    Grid* grid = BuildGrid(world, *level, description);
    ASSERT_NE(grid, nullptr);
    GridNode* cell = grid->GetNode(1, 1);
    {
        GridNodeLock first(0, 1, 1);
        GridNodeLock copy(first);
        // Kind 0 counts as blocking and kind 2 as other; the copy holds a lock of its own, hence 2
        // and 1.
        GridNodeLock reserve(2, 1, 1);
        EXPECT_EQ(cell->GetBlockLockCount(), 2);
        EXPECT_EQ(cell->GetOtherLockCount(), 1);
    }
    EXPECT_EQ(cell->GetBlockLockCount(), 0);
    EXPECT_EQ(cell->GetOtherLockCount(), 0);

    // Marks cells (1,1) and (0,2), which are then locked in row order.
    grid->ApplyFlags(world.Run("return { '0', '0,1', '1' }"));
    KX::KXVector<GridNodeLock> blocked;
    grid->LockBlockedCells(blocked);
    ASSERT_EQ(blocked.Count(), 2);
    EXPECT_EQ(blocked[0].GetX(), 1);
    EXPECT_EQ(blocked[1].GetY(), 2);

    // The old grid goes before the new one is built, which gets its memory.
    auto stale = std::make_unique<GridNodeLock>(0, 1, 1);
    blocked.Clear();
    level->RemoveGrid();
    KX::GameNode::PurgeObsolete(level);
    Grid* rebuilt = BuildGrid(world, *level, description);
    ASSERT_NE(rebuilt, nullptr);
    // Without the same address the check below would prove nothing.
    ASSERT_EQ(rebuilt->GetNode(1, 1), cell);
    GridNodeLock fresh(0, 1, 1);
    // A lock that compared only addresses would take the fresh lock's count from 1 to 0 here.
    stale.reset();
    EXPECT_EQ(rebuilt->GetNode(1, 1)->GetBlockLockCount(), 1);

    level->RemoveGrid();
    KX::GameNode::PurgeObsolete(level);
    // The allocator is a local of this test, so the pointer to it must be dropped before
    // returning, after the purge has destroyed the last grid using it.
    Grid::SetNodeAllocator(nullptr);
}

}  // namespace
