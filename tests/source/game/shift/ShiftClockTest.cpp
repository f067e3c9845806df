// The shift clock: the pointer, its shadow and the passed part follow the
// share of the shift gone; the frame blinks over the last 15 % of the shift,
// faster as the end nears, and fades back once the shift is over.

#include "source/game/shift/ShiftClock.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/modifiers/ModifierBlink.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/widgets/Sprite.h"
#include "source/cm/objects/ThresholdSprite.h"

namespace {

constexpr float kTurn = 6.2831853f;

class ShiftClockTest : public ::testing::Test {
protected:
    void Show(float t, float d) { UpdateShiftClock(nodes, t, d, blink, root); }
    int BlinkPeriod() const { return static_cast<int>(blink->GetCycle().PhaseTime(1)); }

    KX::SmartPtr<KX::Sprite> frame{new KX::Sprite()};
    KX::SmartPtr<ThresholdSprite> passed{new ThresholdSprite()};
    KX::SmartPtr<KX::Sprite> pointer{new KX::Sprite()};
    KX::SmartPtr<KX::Sprite> shadow{new KX::Sprite()};
    ShiftClockNodes nodes{frame.Get(), passed.Get(), pointer.Get(), shadow.Get()};
    std::shared_ptr<KX::ModifierBlink> blink;
    std::shared_ptr<KX::ModifierGroup> root = std::make_shared<KX::ModifierGroup>("root");
};

TEST_F(ShiftClockTest, ThePointerAndThePassedPartFollowTheShareOfTheShift) {
    struct Case {
        float t, d, turns, passedShare;
    };
    const Case cases[] = {
        {0.0f, 10000.0f, 0.0f, 0.0f},
        {2500.0f, 10000.0f, 0.25f, 0.25f},
        // Past the end the pointer stays at a full turn and the face full.
        {15000.0f, 10000.0f, 1.0f, 1.0f},
        // A shift without a length shows as over.
        {500.0f, 0.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        Show(c.t, c.d);
        EXPECT_NEAR(pointer->GetRotation(), c.turns * kTurn, 1e-4f) << c.t << "/" << c.d;
        EXPECT_FLOAT_EQ(shadow->GetRotation(), pointer->GetRotation()) << c.t << "/" << c.d;
        EXPECT_FLOAT_EQ(passed->GetProgress(), c.passedShare) << c.t << "/" << c.d;
    }
    // A shift without a length never blinks.
    EXPECT_EQ(blink, nullptr);
}

TEST_F(ShiftClockTest, TheFrameBlinksFasterOverTheLastPartAndFadesBackAtTheEnd) {
    Show(8500.0f, 10000.0f);
    EXPECT_EQ(blink, nullptr);

    Show(9000.0f, 10000.0f);
    ASSERT_NE(blink, nullptr);
    EXPECT_EQ(BlinkPeriod(), 1033);
    EXPECT_EQ(static_cast<int>(blink->GetCycle().PhaseTime(3)), 1033);
    // The frame first fades to full alpha, then blinks without end.
    ASSERT_EQ(root->GetContents().Count(), 1);
    EXPECT_EQ(root->GetContents()[0]->GetChildren().Count(), 1);
    EXPECT_EQ(root->GetContents()[0]->GetChildren()[0], blink);
    EXPECT_EQ(blink->GetCycle().GetTargetCount(), -1);

    // The same blink quickens.
    const std::shared_ptr<KX::ModifierBlink> first = blink;
    Show(9990.0f, 10000.0f);
    EXPECT_EQ(blink, first);
    EXPECT_EQ(BlinkPeriod(), 109);

    // Over: the blink ends and the frame fades back in.
    Show(10000.0f, 10000.0f);
    EXPECT_EQ(blink, nullptr);
    EXPECT_TRUE(first->IsDoneFlag());
    EXPECT_EQ(root->GetContents().Count(), 2);
}

TEST_F(ShiftClockTest, WithoutAFrameOrAPointerNothingMoves) {
    for (ShiftClockNodes partial : {ShiftClockNodes{nullptr, passed.Get(), pointer.Get(), shadow.Get()},
                                    ShiftClockNodes{frame.Get(), passed.Get(), nullptr, shadow.Get()}}) {
        UpdateShiftClock(partial, 9500.0f, 10000.0f, blink, root);
        EXPECT_FLOAT_EQ(passed->GetProgress(), 0.0f);
        EXPECT_EQ(blink, nullptr);
    }
}

}  // namespace
