// The animated object: not clickable, its three animations and frame times
// from the description, each played once and held on its last frame, and
// kinds other than the three playing nothing.

#include "source/game/scenery/AnimatedObject.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/source/cm/objects/ObjectTestSupport.h"

namespace {

class AnimatedObjectTest : public CmTest::ObjectFixture {
protected:
    SpriteAnimationTest::FakeResources resources;
};

TEST_F(AnimatedObjectTest, EachKindPlaysItsAnimationOnceAtItsSpeedAndHoldsTheLastFrame) {
    resources.Add("door_open:ward", 3);
    resources.Add("door_shut:ward", 4);
    auto* door = dynamic_cast<AnimatedObject*>(Add(R"({ class = 'AnimatedObject', name = 'door',
        defaultSection = 'ward', animation1 = 'door_shut', animation2 = 'door_open', speed2 = 50 })"));
    ASSERT_NE(door, nullptr);
    EXPECT_FALSE(door->IsClickable());
    EXPECT_EQ(door->GetImage(), nullptr);
    // Unset: no reaction radius, and each animation's own frame time.
    EXPECT_EQ(world.Run("return door.radius").ToNumber(), 0.0);
    EXPECT_EQ(world.Run("return door.speed1").ToNumber(), -1.0);
    EXPECT_EQ(std::string(world.Run("return door.animation2").ToString().c_str()), "door_open");

    door->PlayAnimation(2);
    EXPECT_EQ(std::string(door->GetBaseAnimation().c_str()), "door_open");
    EXPECT_EQ(door->GetImage(), resources.Image("door_open:ward"));
    EXPECT_EQ(door->GetCurrentAnimation().frameTime, 50);
    EXPECT_EQ(door->GetCurrentAnimation().cycles, 1);
    for (int i = 0; i < 10; ++i) door->Tick(50);
    EXPECT_EQ(door->GetFrame(), 2);
    EXPECT_EQ(door->GetImage(), resources.Image("door_open:ward"));

    // Any other kind changes nothing.
    for (int kind : {0, 4, -1}) {
        door->PlayAnimation(kind);
        EXPECT_EQ(std::string(door->GetBaseAnimation().c_str()), "door_open") << kind;
        EXPECT_EQ(door->GetFrame(), 2) << kind;
    }
}

}  // namespace
