/*
 * Checks the state of a fresh or copied sprite and the values its script properties give back,
 * which are not always the ones assigned. Each test starts its own world, and scripts reach the
 * sprite through a global.
 */
#include "source/cm/objects/SpriteExt.h"

#include <gtest/gtest.h>

#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

using LevelTest::LevelWorld;

TEST(SpriteExt, ANewSpriteHasOnlyItsEmptyBaseLookAndAWholeFrameRange) {
    LevelWorld world;
    KX::SmartPtr<SpriteExt> sprite(new SpriteExt(5.0f, 6.0f));
    ASSERT_EQ(sprite->GetAppearances().Count(), 1);
    EXPECT_EQ(sprite->GetAppearances()[0].name, "base");
    EXPECT_EQ(sprite->GetAppearances()[0].weight, SpriteExt::BaseLayerWeight);
    EXPECT_TRUE(sprite->GetBaseAnimation().IsEmpty());
    // Without a picture the range still counts one frame.
    EXPECT_EQ(sprite->GetRangeFrameCount(), 1);
    EXPECT_FLOAT_EQ(sprite->GetWorldPosition().x, 5.0f);
    EXPECT_EQ(sprite->GetDefaultAnimation().frameTime, 100);

    // A copy starts over with its own timed values and its own table.
    sprite->AddTimedAdder("a", world.Run("return { speed = 1 }"), 100);
    KX::SmartPtr<SpriteExt> copy(new SpriteExt(*sprite));
    EXPECT_TRUE(copy->GetTimedAdders().empty());
    EXPECT_FALSE(copy->GetTable() == sprite->GetTable());
}

// The cases share one sprite but set different properties, so their order does not matter. At 40
// by 40 an inside priority of 5 reads as 105: a small sprite gets 100 added.
TEST(SpriteExt, ScriptPropertiesReadBackAsTheyAreMeant) {
    LevelWorld world;
    KX::SmartPtr<SpriteExt> sprite(new SpriteExt());
    sprite->SetSize(40.0f, 40.0f);
    world.State()->GetGlobals()["s"] = sprite->GetTable();
    struct Case {
        const char* script;
        const char* expected;
    } const cases[] = {
        {"s.introductionTextId = 'none' return s.introductionTextId", ""},
        {"s.introductionTextId = 'INTRO' return s.introductionTextId", "INTRO"},
        {"s.isInsidePriority = 5 return tostring(s.isInsidePriority)", "105"},
        {"s.currentCycles = -1 return tostring(s.isPlayingAnimation) .. tostring(s.isCyclingAnimation) .. "
         "tostring(s.isInfiniteAnimation)",
         "truefalsefalse"},
        {"s.floor = 12 return tostring(s.floor)", "12"},
        {"s.defaultSection = 'ward' return s.calcSection", "ward"},
    };
    for (const Case& c : cases) EXPECT_EQ(world.Run(c.script).AsString(), c.expected) << c.script;
    // The stored priority is still 5 and the 100 depends on the size at the time of reading, so
    // growing to 50 by 50 removes it without a new assignment.
    sprite->SetSize(50.0f, 50.0f);
    EXPECT_EQ(world.Run("return s.isInsidePriority").ToNumber(), 5);
}

}  // namespace
