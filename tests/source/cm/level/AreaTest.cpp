#include "source/cm/level/Area.h"

#include <gtest/gtest.h>

#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

using LevelTest::LevelWorld;

TEST(Area, EntrancesAndExitsComeFromPointListsOfEitherShape) {
    LevelWorld world;
    Level* level = world.MakeLevel();
    ASSERT_NE(level, nullptr);
    KX::SmartPtr<Area> area =
        level->CreateArea(world.Run("return { class = 'Area', entranceList = { { 10, 20 }, { x = 30, y = 40 } } }"));
    ASSERT_TRUE(area);
    ASSERT_EQ(level->GetAreas().Count(), 1);
    world.State()->GetGlobals()["area"] = area->GetTable();
    EXPECT_EQ(world.Run("return area.entrance.x").ToNumber(), 10);
    EXPECT_EQ(world.Run("return area.entrances[2].y").ToNumber(), 40);
    EXPECT_EQ(world.Run("return #area.entrances").ToNumber(), 2);
    // Without exits: the first exit is the origin and the list is empty.
    EXPECT_EQ(world.Run("return area.exit.x + area.exit.y").ToNumber(), 0);
    EXPECT_EQ(world.Run("return #area.exits").ToNumber(), 0);
    // Each read is a new table; changing one leaves the area alone.
    EXPECT_TRUE(world.Run("local a = area.entrances a[1].x = 99 return a ~= area.entrances and area.entrance.x == 10")
                    .ToBoolean());
}

}  // namespace
