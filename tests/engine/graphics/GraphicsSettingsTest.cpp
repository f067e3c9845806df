/*
 * Checks the render state that a drawable carries: its transform, anchor and pivot, flags, clip
 * quad, and its exchange with Lua. The first tests call the setters directly and read the result
 * back through getters or by mapping points. The fixture tests evaluate a Lua table, feed it to
 * Setup, and pass the object through Describe to see which keys come out. The last test reaches
 * the same state through script properties, for which the Lua class has to be registered before an
 * object is bound to it.
 */
#include <gtest/gtest.h>

#include "engine/graphics/GraphicsSettings.h"
#include "engine/graphics/ImageFrame.h"
#include "engine/math/AnchorPoint.h"
#include "engine/math/Rectangle_t.h"
#include "engine/script/Lua.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaVar.h"
#include "tests/engine/graphics/GraphicsTestSupport.h"
#include "tests/support/ScriptTestState.h"

using namespace KX;
using namespace KX::test;

namespace {

// Starts from a default matrix, so the mapped point shows the settings' own transform and nothing
// from a parent.
Pointf Map(GraphicsSettings& s, float x, float y) {
    Matrix3x3 m;
    s.ApplySettingsTransform(m);
    return m.Apply(x, y);
}

}  // namespace

// Tiny deviations count as no transform: a full turn, and a scale off by 0.0005. A scale off by
// 0.01 does count.
TEST(GraphicsSettingsTest, TransformThresholds) {
    GraphicsSettings s;
    EXPECT_FALSE(s.HasTransform());
    s.SetRotation(6.2831855f);
    EXPECT_FALSE(s.HasTransform());
    s.SetRotation(0.0f);
    s.SetUniformScale(1.0005f);
    EXPECT_FALSE(s.HasTransform());
    s.SetScaleX(1.01f);
    EXPECT_TRUE(s.HasTransform());
    // The flag reads clean after the HasTransform query, which gives the next two setters a clean
    // state to disturb.
    EXPECT_FALSE(s.IsTransformDirty());
    s.SetScaleX(1.01f);  // unchanged: stays clean
    EXPECT_FALSE(s.IsTransformDirty());
    s.SetColor(Color::Red);  // colours never touch the transform
    EXPECT_FALSE(s.IsTransformDirty());
}

TEST(GraphicsSettingsTest, CentredAnchorPlacesAndTurnsAboutTheCentre) {
    PositionedSettings s;
    s.SetImageFrame(std::make_shared<ImageFrame>(utf8string("f"), 0, 0, 100, 50, 100, 50, 0, 0, 100, 50));
    s.x = 200;
    s.y = 100;
    s.SetAnchorKind(AnchorPoint::Center);
    // Only the anchor was set. The pivot follows it because the two are linked by default, and
    // half of the 100 by 50 frame is (50, 25).
    EXPECT_EQ(s.GetPivot().GetPoint(), Pointf(50, 25));
    EXPECT_EQ(Map(s, 50, 25), Pointf(200, 100));
    // The frame's corner lies half a frame up and left of the position: 200 - 50 = 150 and 100 -
    // 25 = 75.
    EXPECT_EQ(Map(s, 0, 0), Pointf(150, 75));
    // A quarter turn takes (x, y) to (-y, x). The centre must stay where it is, while the corner
    // moves round it.
    s.SetRotation(1.5707964f);
    const Pointf centre = Map(s, 50, 25);
    EXPECT_NEAR(centre.x, 200.0f, 1e-4f);
    EXPECT_NEAR(centre.y, 100.0f, 1e-4f);
    const Pointf corner = Map(s, 0, 0);  // (-50, -25) from the centre turns to (25, -50)
    EXPECT_NEAR(corner.x, 225.0f, 1e-3f);
    EXPECT_NEAR(corner.y, 50.0f, 1e-3f);
    // The inverse undoes the local transform (the anchor shift comes after it).
    Pointf back = corner;
    // TransformPoint changes its argument in place, hence the copy. Taking (200, 100) from (225,
    // 50) leaves (25, -50), and turning that back gives (-50, -25), not the frame's own (0, 0).
    Matrix3x3::TransformPoint(back, s.GetInverseMatrix());
    EXPECT_NEAR(back.x, -50.0f, 1e-3f);
    EXPECT_NEAR(back.y, -25.0f, 1e-3f);
}

// Each of the three pivot setters breaks the link, so a later anchor change leaves the pivot
// alone.
TEST(GraphicsSettingsTest, SettingThePivotUnlinksIt) {
    GraphicsSettings a, b, c;
    a.SetPivotKind(AnchorPoint::Center);
    b.SetPivot(AnchorPoint(AnchorPoint::Right));
    c.SetPivotPosition(3, 4);
    for (GraphicsSettings* s : {&a, &b, &c}) {
        EXPECT_FALSE(s->GetLinkPivot());
        const AnchorPoint before = s->GetPivot();
        // BottomRight differs from the three pivots set above, so a pivot that still followed the
        // anchor would be noticed.
        s->SetAnchorKind(AnchorPoint::BottomRight);
        EXPECT_EQ(s->GetPivot(), before);
    }
    GraphicsSettings linked;
    linked.SetAnchorPosition(7, 8);
    EXPECT_EQ(linked.GetPivot(), AnchorPoint(7, 8));
}

// SetFlag returns the state from before the call, which is true for useAlpha because it is on by
// default. The second half covers who owns the clip quad after sharing, copying and resetting.
TEST(GraphicsSettingsTest, FlagsCopiesAndNodeQuad) {
    GraphicsSettings s;
    EXPECT_EQ(s.GetFlags(), 0x4c00u);
    EXPECT_TRUE(s.SetFlag(useAlpha, true));  // already set: reports the old state
    EXPECT_EQ(s.GetFlags(), 0x4c00u);
    EXPECT_FALSE(s.SetFlag(roundPos, true));
    EXPECT_TRUE(s.HasFlag(roundPos));

    auto shared = std::make_shared<Quad>(Rectf(0, 0, 5, 5));
    s.ShareClipQuad(shared);
    EXPECT_FALSE(s.IsClipQuadOwned());
    // Copying turns a shared clip quad into an owned one with equal bounds.
    GraphicsSettings copy(s);
    EXPECT_TRUE(copy.IsClipQuadOwned());
    EXPECT_NE(copy.GetClipQuad(), shared);
    EXPECT_EQ(copy.GetClipQuad()->GetBounds(), shared->GetBounds());
    // Changes the copy's own quad. If the copy still pointed at the shared one, the caller's quad
    // would change with it.
    copy.SetClipRect(Rectf(1, 2, 3, 4));
    EXPECT_EQ(shared->GetBounds(), Rectf(0, 0, 5, 5));
    copy.ResetSettings();
    EXPECT_EQ(copy.GetClipQuad(), nullptr);
    EXPECT_EQ(copy.GetFlags(), 0x4c00u);
}

// Gives each test its own Lua state and the two directions of the exchange: Eval makes a value
// from Lua text, Describe turns settings into a table.
class GraphicsSettingsLuaTest : public ::testing::Test {
protected:
    // The added return turns a bare expression, such as a table constructor, into a chunk that
    // yields its value.
    LuaVar Eval(const char* expression) { return lua.DoString(utf8string("return ") + utf8string(expression)); }
    LuaVar Describe(const GraphicsSettings& s) {
        // A new table each time, so a key that is absent was really not written by this call.
        LuaVar t = lua.NewTable();
        s.Describe(t);
        return t;
    }
    LuaState lua;
};

TEST_F(GraphicsSettingsLuaTest, DefaultDescribesOnlyShaderChildren) {
    GraphicsSettings s;
    const LuaVar t = Describe(s);
    EXPECT_EQ(t.CountEntries(), 1);
    // IsBoolean tells a stored false from a missing key.
    EXPECT_TRUE(t.Get("shaderChildren").IsBoolean());
    EXPECT_FALSE(t.Get("shaderChildren").ToBoolean());
}

// Scripts use degrees and the object radians. Describe converts back, so its table can be given to
// Setup again without changing the angle.
TEST_F(GraphicsSettingsLuaTest, RotationRoundTripsInDegrees) {
    GraphicsSettings s;
    s.Setup(Eval("{ rotation = 90 }"));
    EXPECT_FLOAT_EQ(s.GetRotation(), 1.5707963f);
    const LuaVar t = Describe(s);
    EXPECT_NEAR(t.Get("rotation").ToNumber(), 90.0, 1e-4);
    GraphicsSettings again;
    again.Setup(t);
    EXPECT_FLOAT_EQ(again.GetRotation(), s.GetRotation());
}

TEST_F(GraphicsSettingsLuaTest, FlipScaleBlendAndDraw) {
    GraphicsSettings s;
    s.Setup(Eval("{ flip = 'both', scale = { x = 2, y = 3 }, blendMode = 'screen', draw = 'lines' }"));
    EXPECT_EQ(s.GetFlip(), 3u);
    EXPECT_EQ(s.GetScale(), Pointf(2, 3));
    EXPECT_EQ(s.GetBlendMode(), eBlendScreen);
    EXPECT_EQ(s.GetDrawKind(), eDrawLines);
    LuaVar t = Describe(s);
    EXPECT_EQ(t.Get("flip").ToString(), utf8string("both"));
    // Unequal scales are written as two keys and the single scale key is left out; equal ones are
    // written the other way round, as checked further down.
    EXPECT_EQ(t.Get("scaleX").ToNumber(), 2.0);
    EXPECT_EQ(t.Get("scaleY").ToNumber(), 3.0);
    EXPECT_FALSE(t.Get("scale").HasValue());
    EXPECT_EQ(t.Get("blendMode").ToString(), utf8string("screen"));
    EXPECT_EQ(t.Get("draw").ToString(), utf8string("lines"));

    // Setup works on top of the present state. The unknown blend name is ignored, so screen
    // remains from the first call.
    s.Setup(Eval("{ flip = 'none', scale = 2, blendMode = 'nonsense' }"));
    EXPECT_EQ(s.GetFlip(), 0u);
    EXPECT_EQ(s.GetBlendMode(), eBlendScreen);
    t = Describe(s);
    EXPECT_EQ(t.Get("scale").ToNumber(), 2.0);
    EXPECT_FALSE(t.Get("flip").HasValue());
}

TEST_F(GraphicsSettingsLuaTest, ColoursFlagsAndAnchors) {
    GraphicsSettings s;
    s.Setup(
        Eval("{ color32 = '#80FF0000', color = { g = 0.5 }, useAlpha = false, colorChildren = true, "
             "anchor = { type = 'right', roundDown = false }, linkPivot = false, tileRect = { 0, 0, 2, 1 } }"));
    // The arguments run alpha, red, green, blue. The color table is applied over color32: green
    // becomes 0.5, and blue ends at 1 although color32 gave it 00. Alpha keeps its 0x80, which is
    // 128 / 255.
    EXPECT_EQ(s.GetColor(), Color(128.0f / 255.0f, 1.0f, 0.5f, 1.0f));
    EXPECT_FALSE(s.HasFlag(useAlpha));
    EXPECT_TRUE(s.HasFlag(colorChildren));
    EXPECT_EQ(s.GetAnchor().kind, AnchorPoint::Right);
    EXPECT_FALSE(s.GetAnchor().roundDown);
    EXPECT_EQ(s.GetTileRect(), Rectf(0, 0, 2, 1));
    const LuaVar t = Describe(s);
    EXPECT_FALSE(t.Get("useAlpha").ToBoolean());
    EXPECT_TRUE(t.Get("useAlpha").IsBoolean());
    EXPECT_TRUE(t.Get("colorChildren").ToBoolean());
    EXPECT_EQ(t.Get("color").Get("g").ToNumber(), 0.5);
    EXPECT_NEAR(t.Get("color").Get("a").ToNumber(), 128.0 / 255.0, 1e-6);
    const LuaVar anchor = t.Get("anchor");
    ASSERT_TRUE(anchor.IsTable());
    EXPECT_EQ(anchor.Get("type").ToString(), utf8string("right"));
    EXPECT_FALSE(anchor.Get("roundDown").ToBoolean());
    // A named anchor has no x and y entries. It needs a table here only because roundDown is off;
    // otherwise the bare name is written, as for 'bottom' below.
    EXPECT_EQ(anchor.CountEntries(), 2);
    EXPECT_FALSE(t.Get("linkPivot").ToBoolean());

    // With only the alpha changed, Describe writes the short alpha key in place of a color table.
    GraphicsSettings alphaOnly;
    alphaOnly.Setup(Eval("{ alpha = 0.25, anchor = 'bottom' }"));
    const LuaVar u = Describe(alphaOnly);
    EXPECT_EQ(u.Get("alpha").ToNumber(), 0.25);
    EXPECT_FALSE(u.Get("color").HasValue());
    EXPECT_EQ(u.Get("anchor").ToString(), utf8string("bottom"));
}

TEST_F(GraphicsSettingsLuaTest, AnchorAndRectangleForms) {
    struct Case {
        const char* lua;
        int kind;
        float x, y;
    };
    const Case cases[] = {
        {"'bottom'", AnchorPoint::Bottom, 0, 0},
        {"{ 10, 20 }", AnchorPoint::Custom, 10, 20},
        {"{ x = 10, y = 20 }", AnchorPoint::Custom, 10, 20},
        {"{ x = 10 }", AnchorPoint::TopLeft, 0, 0},
        {"'middle'", AnchorPoint::TopLeft, 0, 0},
        {"42", AnchorPoint::TopLeft, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting from Center shows that unusable input resets the anchor to TopLeft instead of
        // leaving it as it was. That covers a lone x, an unknown name and a plain number.
        AnchorPoint a(AnchorPoint::Center);
        a.ReadFromLua(Eval(c.lua));
        EXPECT_EQ(a.kind, c.kind) << c.lua;
        EXPECT_EQ(a.GetPoint(), Pointf(c.x, c.y)) << c.lua;
    }
    AnchorPoint custom(3, 4);
    LuaVar t = lua.NewTable();
    custom.WriteTableToLua(t);
    EXPECT_EQ(t.Get("x").ToNumber(), 3.0);
    EXPECT_TRUE(t.Get("roundDown").ToBoolean());

    Rectf r;
    // maxX wins over x and keeps the width: 300 - 100 = 200.
    r.ReadFromLua(Eval("{ x = 0, w = 100, maxX = 300 }"));
    EXPECT_EQ(r, Rectf(200, 0, 100, 0));
    Rectf p;
    p.ReadFromLua(Eval("{ 1, 2, 3, 4 }"));
    EXPECT_EQ(p, Rectf(1, 2, 3, 4));
    // With a negative width the smaller edge is x + w, so placing it at 50 needs x = 60.
    Rectf n(0, 0, -10, 5);
    n.ReadFromLua(Eval("{ minX = 50 }"));
    EXPECT_EQ(n.x, 60.0f);
}

namespace {

// A script-visible drawable: a Lua object that carries render state.
class Drawable : public BaseObject, public LuaObject, public GraphicsSettings {
public:
    // Binds by name, so RegisterLuaClass has to run on the state first, as the test below does.
    Drawable() { BindLuaClass("Drawable"); }
    static void RegisterLuaClass(LuaState* state) {
        LuaVar cls = DefineLuaClass<LuaObject>(state, "Drawable", "LuaObject");
        GraphicsSettings::RegisterLuaProperties(cls);
    }
};

}  // namespace

TEST(GraphicsSettingsPropertiesTest, RoundPosAndAspectRatioCorrectedFromLua) {
    KX::Test::ScriptTestState lua;
    Drawable::RegisterLuaClass(lua.State());
    Drawable d;
    // Called for its effect on the dirty flag, not its result: the flag must be clean here for the
    // last check to show that the script set it.
    d.HasTransform();
    lua.State()->GetGlobals()["d"] = d.GetTable();
    // rawget bypasses metamethods, so it finds roundPos only if the assignment stored a plain
    // field in the table.
    const LuaVar result = lua.Run(
        "d.roundPos = true\n"
        "local before = d.aspectRatioCorrected\n"
        "d.aspectRatioCorrected = true\n"
        "return { before = before, after = d.aspectRatioCorrected, roundPos = rawget(d, 'roundPos') }");
    ASSERT_TRUE(result.IsTable()) << lua.DebugText();
    EXPECT_FALSE(result.Get("before").ToBoolean());
    EXPECT_TRUE(result.Get("after").ToBoolean());
    EXPECT_FALSE(result.Get("roundPos").HasValue());  // a property, not a table field
    EXPECT_TRUE(d.HasFlag(roundPos));
    EXPECT_TRUE(d.IsAspectRatioCorrected());
    EXPECT_TRUE(d.IsTransformDirty());
}
