// The frame animation: ranges, directions, loop and ping-pong, loop counts,
// the time left over at the end, and what happens without a sprite.

#include "engine/modifiers/ModifierFrame.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/modifiers/SpriteModifierSupport.h"

namespace {

using KX::ModifierFrame;
using KXTest::SpriteBench;

// One animation setup with the frames the sprite must show. The starting frame isn't in the list,
// because the first entry is taken after 100 ms.
struct FrameCase {
    const char* what;
    int loops;
    int direction;
    int type;
    std::vector<int> frames;  // after each 100 ms tick
};

TEST(ModifierFrame, StepsThroughFourFramesInEveryDirectionAndType) {
    // Forward starts on frame 0 and backward on frame 3, so the first entries are 1 and 2.
    // Ping-pong shows a turning frame once, as in 2, 3, 2. With two loops the last tick stays on 3
    // instead of wrapping to 0.
    const FrameCase cases[] = {
        {"loop forward", -1, ModifierFrame::kForward, ModifierFrame::kLoop, {1, 2, 3, 0, 1, 2, 3, 0}},
        {"loop backward", -1, ModifierFrame::kBackward, ModifierFrame::kLoop, {2, 1, 0, 3, 2, 1}},
        {"ping-pong forward", -1, ModifierFrame::kForward, ModifierFrame::kPingPong, {1, 2, 3, 2, 1, 0, 1, 2, 3, 2}},
        {"ping-pong backward", -1, ModifierFrame::kBackward, ModifierFrame::kPingPong, {2, 1, 0, 1, 2, 3, 2}},
        {"two loops", 2, ModifierFrame::kForward, ModifierFrame::kLoop, {1, 2, 3, 0, 1, 2, 3, 3}},
    };
    for (const FrameCase& c : cases) {
        SpriteBench b;
        b.sprite->SetImage(SpriteBench::Strip(4));
        auto m = b.Run(ModifierFrame::Create(b.sprite.Get(), 100, c.loops, c.direction, c.type));
        std::vector<int> seen;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            b.Frames(100);
            seen.push_back(b.sprite->GetFrame());
        }
        EXPECT_EQ(seen, c.frames) << c.what;
        // Two loops of four frames last 800 ms, exactly the eight ticks given. The rows with -1
        // never finish.
        EXPECT_EQ(m->IsFinishedBit(), c.loops == 2) << c.what;
    }
}

TEST(ModifierFrame, LastPassEndsOnTheLastFrameAndLeavesTheRest) {
    SpriteBench b;
    b.sprite->SetImage(SpriteBench::Strip(4));
    auto m = ModifierFrame::Create(b.sprite.Get(), 100, 1, ModifierFrame::kForward, ModifierFrame::kLoop);
    m->Start();
    EXPECT_EQ(m->Tick(30), -1);
    EXPECT_EQ(b.sprite->GetFrame(), 0);
    // 30 + 450 = 480 ms against the 400 ms of one pass, so 80 are left for whatever follows.
    EXPECT_EQ(m->Tick(450), 80);
    EXPECT_TRUE(m->IsFinishedBit());
    EXPECT_EQ(b.sprite->GetFrame(), 3);

    // Ping-pong with three passes: forward, backward, forward.
    SpriteBench p;
    p.sprite->SetImage(SpriteBench::Strip(4));
    auto pong = p.Run(ModifierFrame::Create(p.sprite.Get(), 100, 3, ModifierFrame::kForward, ModifierFrame::kPingPong));
    // The passes share their turning frames: 0 1 2 3, then 2 1 0, then 1 2 3. That makes ten
    // frames rather than twelve, and the tenth is already showing after 900 ms but keeps its own
    // 100 ms.
    p.Frames(100, 9);
    EXPECT_FALSE(pong->IsFinishedBit());
    EXPECT_EQ(p.sprite->GetFrame(), 3);
    p.Frames(100);
    EXPECT_TRUE(pong->IsFinishedBit());
    EXPECT_EQ(p.sprite->GetFrame(), 3);
}

TEST(ModifierFrame, RangesCountFromTheEndOfTheImage) {
    SpriteBench b;
    b.sprite->SetImage(SpriteBench::Strip(10));
    // The longer form takes the first and last frame before the loop count. Negative frames count
    // back from the end, so -2 and -1 are 8 and 9 of ten. It starts on 8, hence 9 is seen first.
    b.Run(ModifierFrame::Create(b.sprite.Get(), 100, -2, -1, -1, ModifierFrame::kForward, ModifierFrame::kLoop));
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        b.Frames(100);
        seen.push_back(b.sprite->GetFrame());
    }
    EXPECT_EQ(seen, (std::vector<int>{9, 8, 9, 8}));
}

TEST(ModifierFrame, NoFrameTimeOrANegativeOneShowsTheLastFrameAtOnce) {
    // Without a positive frame time no time can be used up, so even an endless loop finishes in
    // its first tick and returns all 16 ms.
    for (int frameTime : {0, -5}) {
        SpriteBench b;
        b.sprite->SetImage(SpriteBench::Strip(5));
        auto m = ModifierFrame::Create(b.sprite.Get(), frameTime, -1, ModifierFrame::kForward, ModifierFrame::kLoop);
        m->Start();
        EXPECT_EQ(m->Tick(16), 16) << frameTime;
        EXPECT_TRUE(m->IsFinishedBit()) << frameTime;
        EXPECT_EQ(b.sprite->GetFrame(), 4) << frameTime;
    }
}

TEST(ModifierFrame, WithoutASpriteItEndsAndItsFollowersRun) {
    SpriteBench b;
    b.sprite->SetImage(SpriteBench::Strip(4));
    auto m = b.Run(ModifierFrame::Create(b.sprite.Get(), 100, -1, ModifierFrame::kForward, ModifierFrame::kLoop));
    // The animation is endless, so this follower can run only if the loss of the sprite ends it.
    auto next = std::make_shared<KX::ModifierDelay>(0);
    m->AtEnd(next);
    b.Frames(100);
    b.root = nullptr;
    b.sprite = nullptr;  // the sprite is destroyed
    // Checked before another frame runs: the destruction itself marks the modifier done.
    EXPECT_TRUE(m->IsDoneFlag());
    b.Frames(100);
    EXPECT_TRUE(next->IsFinishedBit());

    // A client that is no sprite is refused.
    ModifierFrame refused;
    KX::SmartPtr<KX::GameNode> plain(new KX::GameNode("plain"));
    refused.SetClient(plain.Get());
    EXPECT_FALSE(refused.LockClient());
    EXPECT_FALSE(refused.GetSprite());
}

TEST(ModifierFrame, SetupReadsItsThreeKeys) {
    KXTest::ScriptedTree t;
    ModifierFrame m;
    // The loop count is cut to a whole number, 3.7 to 3, and a name in the table isn't taken over.
    m.Setup(t.Run("return { loopCount = 3.7, frameTime = 60, frameDirection = 'backward', name = 'ignored' }"));
    EXPECT_EQ(m.GetLoopCount(), 3);
    EXPECT_EQ(m.GetFrameTime(), 60);
    EXPECT_EQ(m.GetDirection(), ModifierFrame::kBackward);
    EXPECT_EQ(m.GetName(), KX::utf8string());
    // An unknown direction is ignored, so the value from the first Setup stays.
    m.Setup(t.Run("return { frameDirection = 'sideways' }"));
    EXPECT_EQ(m.GetDirection(), ModifierFrame::kBackward);
}

}  // namespace
