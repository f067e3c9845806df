// The blink modifiers: the four phases, the count of arrivals, long ticks,
// shared sprites, and a blink with no phase time at all.

#include <gtest/gtest.h>

#include "engine/modifiers/ModifierBlink.h"
#include "engine/modifiers/ModifierUpdate.h"
#include "tests/engine/modifiers/SpriteModifierSupport.h"

namespace {

using namespace KX;
using KXTest::SpriteBench;

TEST(ModifierBlink, FadesOutAndBackEachLoopAndEndsOnTheStart) {
    SpriteBench b;
    // One loop is 200 ms out plus 200 ms back, so four loops last 1600 ms: the fifteenth frame is
    // still running and the sixteenth ends it.
    auto blink = b.Run(std::make_shared<ModifierBlink>(1.0f, 0.0f, 200, 200, 0, 0, 4, true, Easing()));
    b.Frames(100);
    EXPECT_FLOAT_EQ(b.sprite->GetColor().alpha, 0.5f);
    b.Frames(100);
    EXPECT_FLOAT_EQ(b.sprite->GetColor().alpha, 0.0f);
    b.Frames(100, 13);
    EXPECT_FALSE(blink->IsFinishedBit());
    b.Frames(100);
    EXPECT_TRUE(blink->IsFinishedBit());
    EXPECT_FLOAT_EQ(b.sprite->GetColor().alpha, 1.0f);

    // Endless: never ends by itself.
    SpriteBench e;
    auto endless = e.Run(std::make_shared<ModifierBlink>(1.0f, 0.0f, 200, 200, 0, 0, -1, true, Easing()));
    // 100 frames of 100 ms cover 25 whole loops.
    e.Frames(100, 100);
    EXPECT_FALSE(endless->IsFinishedBit());
}

TEST(ModifierBlink, NewFadeTimesTakeHoldInsideTheRunningFade) {
    SpriteBench b;
    auto blink = b.Run(std::make_shared<ModifierBlink>(1.0f, 0.0f, 1000, 1000, 0, 0, -1, true, Easing()));
    b.Frames(100);
    EXPECT_FLOAT_EQ(b.sprite->GetColor().alpha, 0.9f);
    // The elapsed 100 ms are kept, not the share of the fade already done, so progress jumps from
    // a tenth to a half before the next frame is added.
    blink->SetFadeTimes(200, 400);
    b.Frames(50);
    // 150 ms into a fade that now lasts 200 ms.
    EXPECT_FLOAT_EQ(b.sprite->GetColor().alpha, 0.25f);
    // The second fade time belongs to the way back, which is phase 3.
    EXPECT_EQ(blink->GetCycle().PhaseTime(3), 400u);
}

TEST(ModifierBlink, WithoutReturningItEndsOnTheEndValue) {
    SpriteBench b;
    // One loop without returning adds a further fade to the end value, so the run lasts 300 ms
    // instead of 200.
    auto blink = std::make_shared<ModifierBlink>(1.0f, 0.0f, 100, 100, 0, 0, 1, false, Easing());
    blink->SetClient(b.sprite.Get());
    // start -> end -> start -> end: three arrivals.
    EXPECT_EQ(blink->Tick(250), -1);
    // At 250 ms the end and the start have each been reached once. The next 100 ms go 50 ms past
    // the third arrival, and those 50 are handed back.
    EXPECT_EQ(blink->GetCycle().GetCounter(), 2);
    EXPECT_EQ(blink->Tick(100), 50);
    EXPECT_TRUE(blink->IsFinishedBit());
    EXPECT_FLOAT_EQ(b.sprite->GetColor().alpha, 0.0f);
}

TEST(ModifierBlink, SharedSpritesShowTheSameValueOnce) {
    SpriteBench b;
    SmartPtr<Sprite> other(new Sprite());
    auto blink = std::make_shared<ModifierBlink>(1.0f, 0.0f, 100, 100, 0, 0, -1, true, Easing());
    blink->SetClient(b.sprite.Get());
    blink->AddNode(other.Get());
    // Adding the same node twice must not apply the value twice: it still shows 0.5.
    blink->AddNode(other.Get());
    blink->Tick(50);
    EXPECT_FLOAT_EQ(other->GetColor().alpha, 0.5f);
    EXPECT_FLOAT_EQ(b.sprite->GetColor().alpha, 0.5f);
    // Losing the client and its last node ends it.
    blink->OnNodeRemoved(other.Get());
    EXPECT_FALSE(blink->IsDoneFlag());
    blink->ClearClient();
    SmartPtr<Sprite> third(new Sprite());
    blink->AddNode(third.Get());
    blink->OnNodeRemoved(third.Get());
    EXPECT_TRUE(blink->IsDoneFlag());
}

TEST(ModifierBlink, NoPhaseTimeEndsInTheFirstTick) {
    // { blink = {} }: every time 0 would keep the phase loop turning for ever.
    SpriteBench b;
    // Even the endless count of -1 can't keep a blink without phase time alive. It stops on the
    // start value.
    auto blink = b.Run(std::make_shared<ModifierBlink>(1.0f, 0.0f, 0, 0, 0, 0, -1, true, Easing()));
    b.Frames(16);
    EXPECT_TRUE(blink->IsFinishedBit());
    EXPECT_FLOAT_EQ(b.sprite->GetColor().alpha, 1.0f);
    auto color = std::make_shared<ModifierBlinkColor>(Color::White, Color::Red, 0, 0, 0, 0, 3, true);
    color->SetClient(b.sprite.Get());
    // No time was used, so the whole tick goes back to the caller.
    EXPECT_EQ(color->Tick(16), 16);
    EXPECT_TRUE(color->IsFinishedBit());
}

TEST(ModifierBlinkColor, BlinksTheHueOfItsSpritesAndLeavesAlpha) {
    SpriteBench b;
    b.sprite->SetAlpha(0.5f);
    auto blink = b.Run(std::make_shared<ModifierBlinkColor>(Color::White, Color::Red, 100, 100, 0, 0, 1, true));
    // The sprite is held in the node list and not as the client.
    EXPECT_FALSE(blink->LockClient());
    EXPECT_EQ(blink->GetNodeCount(), 1);
    b.Frames(50);
    // Halfway from white to red, green and blue are at 0.5 while the sprite's own alpha of 0.5 is
    // untouched.
    EXPECT_EQ(b.sprite->GetColor(), Color(0.5f, 1.0f, 0.5f, 0.5f));
    // This single frame runs past the turning point at 100 ms and lands exactly on the end of the
    // loop at 200 ms.
    b.Frames(150);
    EXPECT_TRUE(blink->IsFinishedBit());
    EXPECT_EQ(b.sprite->GetColor(), Color(0.5f, 1.0f, 1.0f, 1.0f));
}

TEST(ModifierUpdate, CallsUntilDone) {
    SpriteBench b;
    int calls = 0;
    // The counter adds up milliseconds, not calls: 16, 32 and then 48, where the function answers
    // true and the modifier finishes.
    auto update = b.Run(ModifierUpdate::Create([&calls](int ms) { return (calls += ms) >= 48; }, b.sprite.Get()));
    b.Frames(16, 2);
    EXPECT_FALSE(update->IsFinishedBit());
    b.Frames(16);
    EXPECT_TRUE(update->IsFinishedBit());
    EXPECT_EQ(calls, 48);
}

}  // namespace
