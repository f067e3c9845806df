/*
 * Builds a whole level from one script description, added as a child of the scene's root, and
 * checks what came of each part of it. The level is then fetched as the current one, so every
 * later check rests on that cast. A script value, the grid with its blocked cells, the objects,
 * the hero and the areas are looked at in turn.
 */
#include "source/game/shift/level/MazLevel.h"

#include <gtest/gtest.h>

#include "source/cm/level/Area.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/paths/Grid.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

TEST(MazLevel, ItsSetupBuildsTheLevelFromTheDescription) {
    LevelTest::LevelWorld world;
    ASSERT_TRUE(world.Started());
    world.Run(R"(
        root:addChild({
            class = "MazLevel",
            values = { speed = 3 },
            grid = { class = "Grid", gridWidth = 3, gridHeight = 2, cellWidth = 10, cellHeight = 10,
                     flags = { "1,0,1", "0,1" } },
            objects = {
                { class = "SpriteExt", name = "floor" },
                { name = "gone", object = { class = "SpriteExt", createItem = false } },
            },
            areas = { { class = "Area", entranceList = { { 5, 6 } } } },
            heroId = "floor",
        })
    )");
    auto* level = dynamic_cast<MazLevel*>(GetCurrentLevel());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetLayerCount(), 12);
    EXPECT_FLOAT_EQ(level->CalcValue("speed", 0.0f), 3.0f);
    Grid* grid = level->GetGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetNode(2, 0)->GetFlags(), 1u);
    // Three cells carry a flag: (0,0) and (2,0) from the first row, (1,1) from the second. The
    // second row is one entry short, and its missing cell (2,1) is not blocked.
    EXPECT_EQ(level->GetBlockedCells().Count(), 3);
    EXPECT_EQ(grid->GetNode(1, 1)->GetBlockLockCount(), 1);
    EXPECT_NE(level->GetSpriteExt("floor"), nullptr);
    EXPECT_EQ(level->GetSpriteExt("gone"), nullptr);
    // The node named as hero is no character: there is no hero.
    EXPECT_EQ(level->GetHero(), nullptr);
    ASSERT_EQ(level->GetAreas().Count(), 1);
    EXPECT_EQ(level->GetAreas()[0]->GetParent(), level->GetGroundLayer());
    EXPECT_FLOAT_EQ(level->GetAreas()[0]->GetEntrance().y, 6.0f);
    // Three cells of width 10 make 30.
    EXPECT_FLOAT_EQ(level->GetPlayArea().width, 30.0f);
}

}  // namespace
