// The sprite's animation keywords, as scripts use them through
// addSequentialAnimation: what each builds, over which time, and the
// descriptions that must end rather than hang.

#include "engine/widgets/SpriteCommands.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierBlink.h"
#include "engine/modifiers/ModifierClipRect.h"
#include "engine/modifiers/ModifierColor.h"
#include "engine/modifiers/ModifierFrame.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierRotation.h"
#include "engine/modifiers/ModifierScale.h"
#include "engine/modifiers/ModifierWobble.h"
#include "tests/engine/widgets/SpriteTestSupport.h"

namespace {

using namespace KX;
using KXTest::SizedImage;
using KXTest::SpriteWorld;

struct Commands {
    Commands() {
        // The image has 5 frames of 10 x 10. It must be known to Lua before the sprite is made,
        // because the description refers to it by name.
        w.Expose("strip", SizedImage(5, 10, 10));
        sprite = w.Make("{ class = 'Sprite', name = 's', image = strip }");
        w.script.State()->GetGlobals()["s"] = sprite->GetTable();
    }
    // What addSequentialAnimation returns to the tree as its new head. A head
    // that has run out and been purged takes nothing more, so each step of
    // these tests starts a new sequence when the last one is over.
    Modifier::Ptr Build(const std::string& description, int durationMs) {
        // Evaluates the description in Lua and lets the sprite build its modifiers behind the
        // current head. An empty result must not replace the head, or the next step would lose its
        // place in the sequence.
        Modifier::Ptr head = w.tree->GetHead();
        if (head && head->IsFinished()) w.tree->BeginAnimation(w.tree, "");
        Modifier::Ptr m = sprite->CreateModifier(*w.tree, w.Run("return " + description), durationMs);
        if (m) w.tree->SetHead(m);
        return m;
    }
    // Frames until the head (the last modifier) is finished; its length in ms.
    int Length(const Modifier::Ptr& m, int frameMs = 10, int limit = 100000) {
        // Counts whole frames, so the result is rounded up to a multiple of frameMs. The limit
        // stops the loop for a modifier that never ends. The caller's pointer keeps the modifier
        // readable after the tree has let go of it.
        int elapsed = 0;
        while (!m->IsFinishedBit() && elapsed < limit) {
            w.Frame(frameMs);
            elapsed += frameMs;
        }
        return elapsed;
    }
    SpriteWorld w;
    Sprite* sprite = nullptr;
};

// Degrees in the description become radians in the sprite: 90 gives 1.5707964.
TEST(SpriteCommands, ZeroDurationsSetAtOnce) {
    Commands c;
    auto alpha = std::dynamic_pointer_cast<ModifierAlpha>(c.Build("{ alpha = 0.5 }", 0));
    ASSERT_NE(alpha, nullptr);
    auto rotation = std::dynamic_pointer_cast<ModifierFunction>(c.Build("{ rotation = 90 }", 0));
    ASSERT_NE(rotation, nullptr);
    c.w.Frame(16);
    EXPECT_FLOAT_EQ(c.sprite->GetColor().alpha, 0.5f);
    EXPECT_EQ(c.sprite->GetRotation(), 1.5707964f);
    EXPECT_TRUE(alpha->IsFinishedBit());
    // A turn by an angle of no time starts from the rotation the description found.
    c.sprite->SetRotation(1.0f);
    c.Build("{ dRotation = 90 }", 0);
    // Changed after the build but before the frame: the result is 1 + 1.5708 and not 5 + 1.5708,
    // which shows that the start was taken when the modifier was built.
    c.sprite->SetRotation(5.0f);
    c.w.Frame(16);
    EXPECT_NEAR(c.sprite->GetRotation(), 1.0f + 1.5707964f, 1e-6);
}

// A plain list has its alpha first, but that 0.5 is dropped and the sprite keeps 0.25. A table
// with the key a sets it and leaves the channels it omits alone. A number carries alpha in its top
// byte, 0x80 = 128 of 255. The value true changes nothing.
TEST(SpriteCommands, ColoursCarryAlphaOnlyWhenTheyNameIt) {
    struct ColorCase {
        const char* description;
        Color expected;
    };
    const ColorCase cases[] = {
        {"{ color = { 0.5, 1, 0, 0 } }", Color(0.25f, 1.0f, 0.0f, 0.0f)},
        {"{ color = { a = 0.5, r = 1 } }", Color(0.5f, 1.0f, 0.5f, 0.5f)},
        {"{ color = 0x80FF0000 }", Color(128.0f / 255.0f, 1.0f, 0.0f, 0.0f)},
        {"{ color = true }", Color(0.25f, 0.5f, 0.5f, 0.5f)},
    };
    for (const ColorCase& k : cases) {
        // A new world for each case, so that no colour or running sequence carries over.
        Commands c;
        c.sprite->GraphicsSettings::SetColor(Color(0.25f, 0.5f, 0.5f, 0.5f));
        c.Build(k.description, 0);
        c.w.Frame(16);
        EXPECT_EQ(c.sprite->GetColor(), k.expected) << k.description;
    }
    Commands timed;
    auto m = std::dynamic_pointer_cast<ModifierColor>(timed.Build("{ color = 'red' }", 100));
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->IsWithAlpha());
}

// A quarter of the 1000 ms gives a quarter turn, positive for clockwise. After 1250 ms the spin is
// still not finished: the duration is the time of one turn and not the length of the animation.
TEST(SpriteCommands, SpinsTurnOncePerDurationEitherWay) {
    for (const char* way : {"clockwise", "anticlockwise"}) {
        Commands c;
        auto spin = c.Build(std::string("{ rotation = '") + way + "' }", 1000);
        c.w.Frame(250);
        const float quarter = 1.5707964f;
        EXPECT_NEAR(c.sprite->GetRotation(), way[0] == 'c' ? quarter : -quarter, 1e-5) << way;
        c.w.Frame(1000);
        EXPECT_FALSE(spin->IsFinishedBit());
    }
}

TEST(SpriteCommands, ScaleGroupsAnimateOnlyTheAxesTheyName) {
    Commands c;
    // A value other than 1, so that an animation of x that also wrote y would be noticed.
    c.sprite->SetScaleY(0.5f);
    auto x = std::dynamic_pointer_cast<ModifierScale>(c.Build("{ scaleX = 2 }", 100));
    ASSERT_NE(x, nullptr);
    EXPECT_TRUE(x->applyX);
    EXPECT_FALSE(x->applyY);
    c.Length(x);
    EXPECT_EQ(c.sprite->GetScale(), Pointf(2.0f, 0.5f));
    // The key for one axis wins over the common one: x goes to 2 and y to 3.
    auto both = c.Build("{ scale = 2, scaleY = 3 }", 100);
    c.Length(both);
    EXPECT_EQ(c.sprite->GetScale(), Pointf(2.0f, 3.0f));
    // The relative form multiplies what the step before left: 2 * 0.5 = 1, with y still 3.
    auto relative = c.Build("{ rScaleX = 0.5 }", 100);
    c.Length(relative);
    EXPECT_EQ(c.sprite->GetScale(), Pointf(1.0f, 3.0f));
    auto skew = c.Build("{ skewY = 0.25 }", 100);
    c.Length(skew);
    EXPECT_FLOAT_EQ(c.sprite->GetSkewY(), 0.25f);
    EXPECT_FLOAT_EQ(c.sprite->GetSkewX(), 0.0f);
}

TEST(SpriteCommands, FrameRangesAndWholeImageAnimations) {
    Commands c;
    // Only the first frame is given. The rest is filled in: 40 ms a frame, one loop, and the last
    // of the image's 5 frames, number 4.
    auto range = std::dynamic_pointer_cast<ModifierFrame>(c.Build("{ startFrame = 2 }", 0));
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->GetFrameTime(), 40);
    EXPECT_EQ(range->GetLoopCount(), 1);
    EXPECT_EQ(range->GetLastFrame(), 4);
    EXPECT_EQ(c.Length(range, 40), 120);  // frames 2, 3, 4 for 40 ms each
    EXPECT_EQ(c.sprite->GetFrame(), 4);

    auto endless = std::dynamic_pointer_cast<ModifierFrame>(c.Build("{ startFrame = 0, loops = 'infinite' }", 0));
    EXPECT_EQ(endless->GetLoopCount(), -1);
    // An endless animation would stay the unfinished head, and the next Build would queue behind
    // it. The frame of 0 ms lets the tree act on the cancel without time passing.
    AnimTree::CancelModifier(endless);
    c.w.Frame(0);

    // "frame" is a call of its own beside the animation.
    auto whole = std::dynamic_pointer_cast<ModifierFrame>(c.Build("{ frame = 3, frameTime = 50 }", 0));
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->GetLoopCount(), -1);
    EXPECT_EQ(whole->GetFirstFrame(), 0);
}

// The duration is shared among the loops, 1000 / 4 = 250 each. If one wobble has its own time, the
// total becomes 4 * 100 = 400, and the clip in the same description takes that instead of the 1000
// passed in.
TEST(SpriteCommands, WobbleAndBlinkSetTheDurationOfWhatFollows) {
    Commands c;
    auto wobble = std::dynamic_pointer_cast<ModifierWobble>(c.Build("{ wobble = { loops = 4 } }", 1000));
    ASSERT_NE(wobble, nullptr);
    EXPECT_EQ(wobble->GetDuration(), 250);
    EXPECT_EQ(wobble->GetRepetitions(), 4);

    auto clip = std::dynamic_pointer_cast<ModifierClipRect>(
        c.Build("{ wobble = { loops = 4, durationOfOneWobble = 100 }, clip = { 0, 0, 40, 40 } }", 1000));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetDuration(), 400);

    // Three cycles of 300 ms: the length a side-by-side block counts.
    Commands b;
    b.w.tree->BeginSimultaneous();
    auto blink = b.Build("{ blink = { 1, 0, 100, 100, 50, 50, 3 } }", 0);
    ASSERT_NE(std::dynamic_pointer_cast<ModifierBlink>(blink), nullptr);
    // The four times add up to 100 + 100 + 50 + 50 = 300, times 3 loops. The length is read while
    // the block is still open.
    EXPECT_EQ(b.w.tree->GetBlockDuration(), 900);
    b.w.tree->EndSimultaneous(b.sprite);
    // The first faded-out wait is skipped: the sixth arrival comes at 850 ms.
    EXPECT_EQ(b.Length(blink, 10), 850);
    EXPECT_FLOAT_EQ(b.sprite->GetColor().alpha, 1.0f);
}

// Cycles of no length use up no time, so stepping through them until the frame's time is spent
// would never stop.
TEST(SpriteCommands, BlinksWithoutTimesEndWithinAFrame) {
    for (const char* description : {"{ blink = {} }", "{ blinkColor = { 'red' } }", "{ blink = { loops = 3 } }"}) {
        Commands c;
        auto blink = c.Build(description, 0);
        ASSERT_NE(blink, nullptr) << description;
        c.w.Frame(16);
        EXPECT_TRUE(blink->IsFinishedBit()) << description;
    }
}

// Each value is of a kind its keyword cannot use, or there is no keyword at all. Then no modifier
// is made and the result is null, not a modifier that does nothing.
TEST(SpriteCommands, DescriptionsThatAskForNothingLeaveTheResultEmpty) {
    Commands c;
    for (const char* description :
         {"{}", "{ alpha = 'half' }", "{ color = false }", "{ frame = {} }", "{ wobble = 3 }", "{ clip = 1 }"}) {
        EXPECT_FALSE(c.Build(description, 100)) << description;
    }
    // With a node keyword the result is the node's.
    auto delay = c.Build("{ delay = 50, alpha = 'half' }", 0);
    EXPECT_NE(std::dynamic_pointer_cast<ModifierDelay>(delay), nullptr);
}

TEST(SpriteCommands, NewChildAddsTheSpriteItMakes) {
    Commands c;
    // The child is made when the sequence runs, so a frame has to pass before it can be found.
    c.Build("{ newChild = { class = 'Sprite', name = 'kid', x = 4 } }", 0);
    c.w.Frame(16);
    Sprite* kid = c.sprite->FindChild<Sprite>("kid", false);
    ASSERT_NE(kid, nullptr);
    EXPECT_EQ(kid->GetX(), 4.0f);
    // A plain GameNode is not a Sprite, and the command does not add it.
    c.Build("{ newChild = { class = 'GameNode', name = 'plain' } }", 0);
    c.w.Frame(16);
    EXPECT_EQ(c.sprite->FindChild("plain", false), nullptr);
}

// A position first, as the owner's signature has it, or the description alone.
TEST(SpriteCommands, BothFormsOfASequenceMoveTheSprite) {
    for (const char* call : {"s:addSequentialAnimation(0, { x = 40, duration = 100 })",
                             "s:addSequentialAnimation({ x = 40, duration = 100 })"}) {
        SCOPED_TRACE(call);
        Commands c;
        c.w.Run(call);
        c.w.Frame(50);
        // Halfway through the 100 ms, x is halfway from 0 to 40.
        EXPECT_EQ(c.sprite->GetX(), 20.0f);
    }
}

TEST(SpriteCommands, LuaSequencesRunOneAfterAnother) {
    Commands c;
    c.w.Run(
        "s:addSequentialAnimation{ alpha = 0, duration = 100 }\n"
        "s:addSequentialAnimation{ x = 50, duration = 100 }\n"
        "s:addSequentialAnimation{ rotation = 'clockwise' }\n"
        "s:addSequentialAnimation{ nothing = true }");
    c.w.Frame(50);
    EXPECT_FLOAT_EQ(c.sprite->GetColor().alpha, 0.5f);
    EXPECT_EQ(c.sprite->GetX(), 0.0f);
    // This frame crosses the end of the fade at 100 ms. The 50 ms left over go to the move, which
    // is therefore halfway, at 25, and not still at 0.
    c.w.Frame(100);
    EXPECT_EQ(c.sprite->GetX(), 25.0f);
    c.w.Frame(100);
    EXPECT_EQ(c.sprite->GetX(), 50.0f);
    // The spin of no length holds its angle instead of turning into NaN.
    c.w.Frame(16);
    EXPECT_EQ(c.sprite->GetRotation(), 0.0f);
}

}  // namespace
