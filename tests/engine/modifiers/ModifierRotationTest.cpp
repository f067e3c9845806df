// The rotation modifiers: endless turns, relative and absolute turns, wobbles
// that die down, and the time left over at their end.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/modifiers/ModifierRotation.h"
#include "engine/modifiers/ModifierWobble.h"
#include "tests/engine/modifiers/SpriteModifierSupport.h"

namespace {

using namespace KX;
using KXTest::SpriteBench;

constexpr float kHalfPi = 1.5707964f;

TEST(ModifierRotation, EndlessTurnRepeatsFromItsStartAngle) {
    SpriteBench b;
    auto spin = b.Run(std::make_shared<ModifierRotation>(1000, true, 0.0f, Easing()));
    b.Frames(250);
    EXPECT_NEAR(b.sprite->GetRotation(), kHalfPi, 1e-5);
    b.Frames(1000);
    EXPECT_NEAR(b.sprite->GetRotation(), kHalfPi, 1e-4);
    EXPECT_FALSE(spin->IsFinishedBit());
    // Finished by a script, it returns to its start angle.
    spin->Finish();
    EXPECT_EQ(b.sprite->GetRotation(), 0.0f);
}

TEST(ModifierRotation, RelativeAndAbsoluteTurns) {
    for (bool relative : {true, false}) {
        SpriteBench b;
        b.sprite->SetRotation(kHalfPi / 2.0f);
        auto turn = b.Run(CreateModifierRotation(kHalfPi, 100, relative, Easing()));
        b.Frames(100);
        EXPECT_TRUE(turn->IsFinishedBit());
        EXPECT_NEAR(b.sprite->GetRotation(), relative ? 3.0f * kHalfPi / 2.0f : kHalfPi, 1e-6) << relative;
    }
}

TEST(ModifierRotation, SpinOfNoLengthHoldsItsStartAngle) {
    // { rotation = "clockwise" } without a duration: no division by zero.
    SpriteBench b;
    auto spin = b.Run(std::make_shared<ModifierRotation>(0, true, 0.25f, Easing()));
    b.Frames(16, 3);
    EXPECT_FALSE(std::isnan(b.sprite->GetRotation()));
    EXPECT_FLOAT_EQ(b.sprite->GetRotation(), 0.25f);
    EXPECT_FALSE(spin->IsFinishedBit());
    auto wobble = b.Run(std::make_shared<ModifierWobble>(0.0f, 0.0f, 1.0f, 1.0f, 0, -1, Easing()));
    b.Frames(16);
    EXPECT_FALSE(std::isnan(b.sprite->GetRotation()));
    // A turn of no length that runs once finishes in its first tick.
    auto once = std::make_shared<ModifierRotation>(0.0f, 2.0f, 0, Easing());
    once->SetClient(b.sprite.Get());
    EXPECT_EQ(once->Tick(16), 16);
    EXPECT_FLOAT_EQ(b.sprite->GetRotation(), 2.0f);
}

TEST(ModifierWobble, SwingsBetweenDriftingAnglesAndEndsOnTheLastUpperAngle) {
    SpriteBench b;
    auto wobble = b.Run(std::make_shared<ModifierWobble>(-0.1f, 0.1f, 0.0f, 0.0f, 250, 4, Easing()));
    b.Frames(250);
    EXPECT_NEAR(b.sprite->GetRotation(), 0.075f, 1e-6);
    b.Frames(250);
    EXPECT_NEAR(b.sprite->GetRotation(), -0.05f, 1e-6);
    b.Frames(500);
    EXPECT_TRUE(wobble->IsFinishedBit());
    EXPECT_NEAR(b.sprite->GetRotation(), 0.0f, 1e-6);

    ModifierWobble three(0.0f, 0.5f, 0.0f, 0.5f, 250, 3, Easing());
    three.SetClient(b.sprite.Get());
    EXPECT_EQ(three.Tick(500), -1);
    EXPECT_EQ(three.Tick(300), 50);
    EXPECT_TRUE(three.IsFinishedBit());

    // A shake is a linear wobble whatever easing it is given.
    ModifierShake shake(0.0f, 1.0f, 0.0f, 1.0f, 100, 2, Easing(1));
    shake.SetClient(b.sprite.Get());
    shake.Tick(25);
    EXPECT_NEAR(b.sprite->GetRotation(), 0.25f, 1e-6);
}

}  // namespace
