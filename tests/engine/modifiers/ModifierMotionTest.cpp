// The motion modifiers: straight lines (relative, single axis, as a size),
// the two shakes and the wave, and their path lengths.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Random.h"
#include "engine/modifiers/ModifierLocationLine.h"
#include "engine/modifiers/ModifierLocationWave.h"
#include "engine/modifiers/ModifierMoveShake.h"
#include "tests/engine/modifiers/SpriteModifierSupport.h"

namespace {

using namespace KX;
using KXTest::SpriteBench;

// One full turn in radians, the angle range the wave tests sweep.
constexpr float kTwoPi = 6.2831855f;

// A relative line adds its distance to where the sprite stands: 20 + 100 * 0.5 gives 70 halfway
// and 120 at the end.
TEST(ModifierLocationLine, RelativeMoveAndSingleAxes) {
    SpriteBench b;
    b.sprite->SetLocation(20.0f, 30.0f);
    auto line = std::make_shared<ModifierLocationLine>(100.0f, 0.0f, 200, true, Easing());
    // Turning an axis off keeps the modifier from writing it, so the 77 set from outside during
    // the run survives.
    line->setY = false;
    b.Run(line);
    b.sprite->SetY(77.0f);  // y is never written
    b.Frames(100);
    EXPECT_EQ(b.sprite->GetLocation(), Pointf(70.0f, 77.0f));
    b.Frames(100);
    EXPECT_EQ(b.sprite->GetLocation(), Pointf(120.0f, 77.0f));

    ModifierLocationLine fixed(0.0f, 0.0f, 30.0f, 40.0f, 100, Easing());
    // The length is the straight distance, the root of 30² + 40². With y off only the 30 along x
    // count.
    EXPECT_FLOAT_EQ(fixed.GetPathLength(), 50.0f);
    fixed.setY = false;
    EXPECT_FLOAT_EQ(fixed.GetPathLength(), 30.0f);
}

TEST(ModifierLocationLine, SizeSetterChangesOnlyTheWidth) {
    SpriteBench b;
    b.sprite->SetSize(100.0f, 50.0f);
    auto line = std::make_shared<ModifierLocationLine>(100.0f, 50.0f, 200.0f, 50.0f, 100, Easing());
    line->setY = false;
    // From here the line's x and y go to the sprite's width and height, so its location must stay
    // at the origin.
    ModifierLocation::UseSizeSetter(line);
    b.Run(line);
    b.Frames(50);
    EXPECT_EQ(b.sprite->GetSize(), Pointf(150.0f, 50.0f));
    EXPECT_EQ(b.sprite->GetLocation(), Pointf(0.0f, 0.0f));
    b.Frames(50);
    EXPECT_EQ(b.sprite->GetSize(), Pointf(200.0f, 50.0f));
    // A node that is no sprite gets nothing written.
    SmartPtr<GameNode> plain(new GameNode("plain"));
    // There is nothing to read back; the call just has to return without touching the node.
    ModifierLocation::SetSpriteSize(plain.Get(), 5.0f, 5.0f, true, true);
}

TEST(ModifierShakes, MoveShakeStaysWithinItsAmplitudeAndHeartShakeBeatsOnce) {
    // A fixed seed makes the random offsets the same in every run.
    Random::Seed(7);
    SpriteBench b;
    auto shake = std::make_shared<ModifierMoveShake>(5.0f, 0.0f, 200, Easing());
    shake->SetShakeCenter(40.0f, 60.0f);
    b.Run(shake);
    // 14 frames of 16 ms make 224 ms, past the 200 ms run, so the end is covered too.
    for (int i = 0; i < 14; ++i) {
        b.Frames(16);
        const float dx = b.sprite->GetX() - 40.0f;
        EXPECT_GE(dx, -5.0f);
        // Offsets are whole numbers from -5 to 4: the upper end of the amplitude is left out.
        EXPECT_LE(dx, 4.0f);
        EXPECT_EQ(dx, std::floor(dx));
        EXPECT_EQ(b.sprite->GetY(), 60.0f);
    }
    EXPECT_TRUE(shake->IsFinishedBit());

    SpriteBench h;
    auto heart = std::make_shared<ModifierHeartShake>(3.0f, 100, 2000, Easing());
    heart->SetShakeCenter(10.0f, 10.0f);
    h.Run(heart);
    h.Frames(100);
    // Exactly 100 ms have gathered, which equals the step time and does not yet exceed it.
    EXPECT_EQ(heart->GetStep(), 0) << "the comparison is strict";
    // One beat goes right by 3, back to the centre 10, left by 3 and back again.
    const float expected[] = {13.0f, 10.0f, 7.0f, 10.0f};
    for (float x : expected) {
        h.Frames(250);  // one step a tick, however long the tick
        EXPECT_EQ(h.sprite->GetX(), x);
    }
}

// Both radii are 10 around (50, 50), and the angle starts at 0. A quarter of the 1000 ms gives
// (50, 60), half gives x = 40, and the full turn ends at (60, 50).
TEST(ModifierLocationWave, CircleAroundItsCentreAndTheLineMode) {
    SpriteBench b;
    auto wave = std::make_shared<ModifierLocationWave>(Pointf(50.0f, 50.0f), 10.0f, 10.0f, 0.0f, kTwoPi, 1000, 1000, 1);
    b.Run(wave);
    b.Frames(250);
    EXPECT_NEAR(b.sprite->GetX(), 50.0f, 1e-3);
    EXPECT_NEAR(b.sprite->GetY(), 60.0f, 1e-3);
    b.Frames(250);
    EXPECT_NEAR(b.sprite->GetX(), 40.0f, 1e-3);
    b.Frames(500);
    EXPECT_TRUE(wave->IsFinishedBit());
    EXPECT_NEAR(b.sprite->GetX(), 60.0f, 1e-3);
    EXPECT_NEAR(b.sprite->GetY(), 50.0f, 1e-3);

    SpriteBench l;
    auto line = std::make_shared<ModifierLocationWave>(Pointf(0.0f, 0.0f), 8.0f, 8.0f, 0.0f, kTwoPi, 0, 400, 0);
    line->lineMode = true;
    // In line mode y follows x times this factor, so the sprite stays on the line y = -x, within 8
    // of the centre.
    line->yFactor = -1;
    l.Run(line);
    for (int i = 0; i < 10; ++i) {
        l.Frames(30);
        EXPECT_NEAR(l.sprite->GetY(), -l.sprite->GetX(), 1e-4);
        EXPECT_LE(std::fabs(l.sprite->GetX()), 8.0f + 1e-4);
    }
    EXPECT_FALSE(line->IsFinishedBit());
}

}  // namespace
