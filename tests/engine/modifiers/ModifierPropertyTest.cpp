// The property modifiers: alpha, colour, scale, skew, clip rectangle and
// visibility, their relative modes, their ends, and their clients.

#include <gtest/gtest.h>

#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierClipRect.h"
#include "engine/modifiers/ModifierColor.h"
#include "engine/modifiers/ModifierScale.h"
#include "engine/modifiers/ModifierSkew.h"
#include "engine/modifiers/ModifierVisible.h"
#include "engine/widgets/Label.h"
#include "tests/engine/modifiers/SpriteModifierSupport.h"

namespace {

using namespace KX;
using KXTest::SpriteBench;

// A relative run adds its value to the alpha found at the start: 0.25 + 0.5 = 0.75 at the end, and
// 0.5 half way.
TEST(ModifierAlpha, RelativeAlternatingAndFixedRuns) {
    SpriteBench b;
    b.sprite->SetAlpha(0.25f);
    b.Run(std::make_shared<ModifierAlpha>(0.5f, 100, true, Easing()));
    b.Frames(50);
    EXPECT_FLOAT_EQ(b.sprite->GetColor().alpha, 0.5f);
    b.Frames(50);
    EXPECT_FLOAT_EQ(b.sprite->GetColor().alpha, 0.75f);

    // Two alternating repetitions end where they began; one ends at the end.
    for (int repeats : {1, 2}) {
        SpriteBench a;
        auto m = std::make_shared<ModifierAlpha>(1.0f, 0.0f, 100);
        m->SetRepeatCount(repeats);
        m->SetAlternate(true);
        a.Run(m);
        // Two frames of 60 ms reach 120 ms. With two repetitions that is 20 ms into the way back
        // from 0 to 1, so alpha is 0.2; a single repetition is already over.
        a.Frames(60, 2);
        if (repeats == 2) {
            EXPECT_NEAR(a.sprite->GetColor().alpha, 0.2f, 1e-5);  // on the way back
        }
        a.Frames(100, 2);
        EXPECT_TRUE(m->IsFinishedBit());
        EXPECT_FLOAT_EQ(a.sprite->GetColor().alpha, repeats == 2 ? 1.0f : 0.0f) << repeats;
    }
}

// Target settings and client node are set together or not at all. Settings that are not also a
// node leave both null, so the modifier never writes to an object it cannot lock.
TEST(ModifierAlpha, SettingsWithoutANodeLeaveItWithNeither) {
    SpriteBench b;
    ModifierAlpha m(0.0f, 100, false, Easing());
    GraphicsSettings loose;
    m.SetTargetSettings(&loose);
    EXPECT_EQ(m.GetTargetSettings(), nullptr);
    EXPECT_FALSE(m.LockClient());
    m.SetTargetSettings(b.sprite.Get());
    // The cast picks the GraphicsSettings part of the sprite, the type that the getter returns.
    EXPECT_EQ(m.GetTargetSettings(), static_cast<GraphicsSettings*>(b.sprite.Get()));
    EXPECT_EQ(m.LockClient().Get(), b.sprite.Get());
    // A plain node has no render state: refused as well.
    SmartPtr<GameNode> plain(new GameNode("plain"));
    // The refusal also drops the sprite set before; the modifier does not go on changing its old
    // client.
    m.SetClient(plain.Get());
    EXPECT_EQ(m.GetTargetSettings(), nullptr);
    EXPECT_FALSE(m.LockClient());
}

// The end can be given as alpha or endAlpha. Without a startAlpha the take-start option is set, so
// the start comes from the client; with one, the option stays off and the given value is used.
TEST(ModifierAlpha, LuaClassAndDescription) {
    SpriteBench b;
    b.t.factory.RegisterSharedFactory("ModifierAlpha", std::make_shared<ModifierAlpha::ModifierAlphaFactory>());
    auto m = std::dynamic_pointer_cast<ModifierAlpha>(
        b.t.factory.CreateSharedObject("ModifierAlpha", b.t.Run("return { alpha = 0.3, duration = 200 }")));
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->GetEndAlpha(), 0.3f);
    EXPECT_TRUE(m->GetOptions() & Modifier::kOptionTakeStart);
    // As a global, the object's table lets the script write startAlpha through to the C++ object
    // and read it back.
    b.t.script.State()->GetGlobals()["m"] = m->GetTable();
    b.t.Run("m.startAlpha = 0.2");
    EXPECT_FLOAT_EQ(m->GetStartAlpha(), 0.2f);
    // The value is stored as a float but Lua compares in double, so 0.2 does not come back
    // exactly.
    EXPECT_NEAR(b.t.Run("return m.startAlpha").ToNumber(), 0.2, 1e-6);
    EXPECT_NEAR(b.t.Run("return m:getEndAlpha()").ToNumber(), 0.3, 1e-6);

    auto fixed = std::dynamic_pointer_cast<ModifierAlpha>(b.t.factory.CreateSharedObject(
        "ModifierAlpha", b.t.Run("return { endAlpha = 0, startAlpha = 0.5, duration = 10 }")));
    EXPECT_FLOAT_EQ(fixed->GetStartAlpha(), 0.5f);
    EXPECT_FALSE(fixed->GetOptions() & Modifier::kOptionTakeStart);
    // A non-numeric end reads no start: the take-start option stays off.
    auto none = std::dynamic_pointer_cast<ModifierAlpha>(
        b.t.factory.CreateSharedObject("ModifierAlpha", b.t.Run("return { endAlpha = 'x' }")));
    EXPECT_FALSE(none->GetOptions() & Modifier::kOptionTakeStart);
}

// Alpha is the first argument of Color. With the last argument of the modifier false, the client
// keeps its alpha of 0.5 although the target colour has 1.0.
TEST(ModifierColor, WithoutAlphaOnlyTheHueChanges) {
    SpriteBench b;
    b.sprite->SetColor(Color(0.5f, 1.0f, 1.0f, 1.0f));
    auto m = b.Run(std::make_shared<ModifierColor>(Color(1.0f, 1.0f, 0.0f, 0.0f), 100, false));
    b.Frames(50);
    EXPECT_FLOAT_EQ(b.sprite->GetColor().green, 0.5f);
    b.Frames(50);
    EXPECT_TRUE(m->IsFinishedBit());
    EXPECT_EQ(b.sprite->GetColor(), Color(0.5f, 1.0f, 0.0f, 0.0f));
    // The packed form is compared as well as the channels, so that an update of one without the
    // other is noticed.
    EXPECT_EQ(b.sprite->GetColor().packed, Color(0.5f, 1.0f, 0.0f, 0.0f).packed);

    SpriteBench a;
    a.Run(std::make_shared<ModifierColor>(Color(0.0f, 0.0f, 0.0f, 1.0f), 100, true));
    a.Frames(100);
    EXPECT_EQ(a.sprite->GetColor(), Color(0.0f, 0.0f, 0.0f, 1.0f));

    // A label's layer: the label gets the layers up to it, opaque white, first.
    SpriteBench t;
    SmartPtr<Label> label(new Label());
    t.root->AddChild(label.Get());
    // Layer 2 needs three layers, 0 to 2, which the label does not have yet. Starting from white,
    // half way to red leaves green and blue at 0.5.
    auto layer = t.Run(std::make_shared<ModifierColor>(Color(1.0f, 1.0f, 0.0f, 0.0f), 2, 100, true), label.Get());
    t.Frames(50);
    // The count is asserted first because the next lines index into the list.
    ASSERT_EQ(label->GetLayerColors().Count(), 3);
    EXPECT_EQ(label->GetLayerColors()[0], Color::White);
    EXPECT_EQ(label->GetLayerColors()[2], Color(1.0f, 1.0f, 0.5f, 0.5f));
    t.Frames(50);
    EXPECT_EQ(label->GetLayerColors()[2], Color(1.0f, 1.0f, 0.0f, 0.0f));
    // The label's own colour is separate from its layers and stays as it was.
    EXPECT_EQ(label->GetColor(), Color::White);

    // A layer colour on a client that is no label is neither read nor written.
    SpriteBench l;
    // The target is fully transparent black, so any write to the sprite would be visible against
    // its white.
    l.Run(std::make_shared<ModifierColor>(Color(0.0f, 0.0f, 0.0f, 0.0f), 2, 100, true));
    l.Frames(100);
    EXPECT_EQ(l.sprite->GetColor(), Color::White);
}

// Scale is relative by factor and skew by offset: a scale of 0.5 with factor 2 ends at 1.0, while
// a skew of 0.25 with 0.25 ends at 0.5 and passes 0.375 half way.
TEST(ModifierScaleAndSkew, RelativeFactorsOffsetsAndSingleAxes) {
    SpriteBench b;
    b.sprite->SetUniformScale(0.5f);
    // This must follow SetUniformScale, which sets both axes. The odd value of 3 then shows that
    // the axis switched off below is left alone; with the factor applied it would be 6.
    b.sprite->SetScaleY(3.0f);
    auto m = std::make_shared<ModifierScale>(2.0f, 2.0f, 100, true, Easing(), 1);
    m->applyY = false;
    b.Run(m);
    b.Frames(100);
    EXPECT_FLOAT_EQ(b.sprite->GetScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(b.sprite->GetScaleY(), 3.0f);

    SpriteBench s;
    s.sprite->SetSkewX(0.25f);
    s.sprite->SetSkewY(0.5f);
    s.Run(std::make_shared<ModifierSkew>(0.25f, -0.5f, 100, true, Easing()));
    s.Frames(50);
    EXPECT_FLOAT_EQ(s.sprite->GetSkewX(), 0.375f);
    s.Frames(50);
    EXPECT_FLOAT_EQ(s.sprite->GetSkewX(), 0.5f);
    EXPECT_FLOAT_EQ(s.sprite->GetSkewY(), 0.0f);

    // Scale and skew modifiers end with their node.
    SpriteBench gone;
    auto orphan = gone.Run(std::make_shared<ModifierScale>(1.0f, 2.0f, 100, Easing(), 1));
    // Root and sprite are both held by the bench, so both references must go before the node dies.
    // The test still holds the modifier and can read its flag, which is set without a further
    // tick.
    gone.root = nullptr;
    gone.sprite = nullptr;
    EXPECT_TRUE(orphan->IsDoneFlag());
}

// A sprite without a clip shape counts as starting from an all-zero rectangle, so half way to (10,
// 20, 100, 50) is (5, 10, 50, 25). The shape does not exist until the first tick.
TEST(ModifierClipRect, StartsFromNothingAndMakesTheClipShape) {
    SpriteBench b;
    b.Run(std::make_shared<ModifierClipRect>(Rectf(10.0f, 20.0f, 100.0f, 50.0f), 100, Easing()));
    EXPECT_EQ(b.sprite->GetClipShape(), nullptr);
    b.Frames(50);
    ASSERT_NE(b.sprite->GetClipShape(), nullptr);
    EXPECT_EQ(*b.sprite->GetClipShape()->whole, Rectf(5.0f, 10.0f, 50.0f, 25.0f));
    // A second one starts where the first ended.
    b.Frames(50);
    b.Run(std::make_shared<ModifierClipRect>(Rectf(0.0f, 0.0f, 0.0f, 0.0f), 100, Easing()));
    b.Frames(50);
    // Half way from (10, 20, 100, 50) down to zero is the same rectangle as in the first run. Had
    // the second run started from nothing, all four values would be 0.
    EXPECT_EQ(*b.sprite->GetClipShape()->whole, Rectf(5.0f, 10.0f, 50.0f, 25.0f));
}

// The modifiers are ticked directly, without a tree. Each acts on the state left by the one
// before, so the order matters: hidden, shown, hidden again.
TEST(ModifierVisible, ShowsHidesAndTogglesInOneTick) {
    SpriteBench b;
    auto toggle = std::make_shared<ModifierVisible>(ModifierVisible::kToggle);
    toggle->SetClient(b.sprite.Get());
    // The change takes no time, so the whole 16 ms are handed back for whatever is queued next.
    EXPECT_EQ(toggle->Tick(16), 16);
    EXPECT_TRUE(toggle->IsFinishedBit());
    EXPECT_FALSE(b.sprite->IsVisible());
    ModifierVisible again(5);
    again.SetClient(b.sprite.Get());
    again.Tick(16);
    EXPECT_TRUE(b.sprite->IsVisible());
    ModifierVisible hide(false);
    hide.SetClient(b.sprite.Get());
    hide.Tick(16);
    EXPECT_FALSE(b.sprite->IsVisible());
}

}  // namespace
