// The Lua class "Sprite": a script makes sprites through the factory, runs
// frames and reads them back; the hand-written setters ignore what they do
// not understand.

#include <gtest/gtest.h>

#include "engine/widgets/Sprite.h"
#include "tests/engine/widgets/SpriteTestSupport.h"

namespace {

using KXTest::SizedImage;
using KXTest::SpriteWorld;

// The three helpers put "return" in front, so they take a single expression; statements go through
// Run.
double Number(SpriteWorld& w, const std::string& expression) { return w.Run("return " + expression).ToNumber(); }
std::string Text(SpriteWorld& w, const std::string& expression) {
    return w.Run("return " + expression).ToString().c_str();
}
bool Truth(SpriteWorld& w, const std::string& expression) { return w.Run("return " + expression).ToBoolean(); }

// Scripts give and read the rotation in degrees while the sprite holds radians, hence the small
// tolerance. The anchor is the middle of one frame, 100 / 2 = 50.
TEST(SpriteLua, ScriptMakesAnAnimatedSpriteAndReadsItBack) {
    SpriteWorld w;
    w.Expose("strip", SizedImage(4, 100, 50));
    w.Run("s = Sprite{ image = strip, anchor = 'center', rotation = 90, frameTime = 100 }");
    ASSERT_TRUE(Truth(w, "s ~= nil"));
    EXPECT_NEAR(Number(w, "s.rotation"), 90.0, 1e-3);
    EXPECT_EQ(Number(w, "s.frameCount"), 4);
    EXPECT_EQ(Number(w, "s.width"), 100);
    EXPECT_EQ(Number(w, "s:getAnchor().x"), 50);
    // One frame of 100 ms per step; after frame 3 the animation starts again at 0.
    for (int frame : {1, 2, 3, 0, 1}) {
        w.Frame(100);
        EXPECT_EQ(Number(w, "s.frame"), frame);
    }
    w.Run("s.rotation = 45; s.frame = 3");
    EXPECT_NEAR(Number(w, "s:getRotation()"), 45.0, 1e-3);
    EXPECT_EQ(Number(w, "s:getFrame()"), 3);
}

// An anchor set by name reports that name and the point it stands for, 50 and 25 in a sprite of
// 100 x 50. One set by coordinates has no type. Setting nil keeps the last anchor.
TEST(SpriteLua, AnchorsAndPivotsAsTables) {
    SpriteWorld w;
    w.Run("s = Sprite{ width = 100, height = 50 }");
    w.Run("s:setAnchor('center'); a = s:getAnchor()");
    EXPECT_TRUE(Truth(w, "a.roundDown == true and a.type == 'center' and a.x == 50 and a.y == 25"));
    w.Run("s:setAnchor({ x = 3, y = 4 }); a = s.anchor");
    EXPECT_TRUE(Truth(w, "a.roundDown == true and a.type == nil and a.x == 3 and a.y == 4"));
    w.Run("s:setAnchor(nil); a = s.anchor");
    EXPECT_TRUE(Truth(w, "a.x == 3"));
    w.Run("s.pivot = 'bottomRight'; p = s.pivot");
    EXPECT_TRUE(Truth(w, "p.type == 'bottomRight' and p.x == 100 and p.y == 50"));
}

TEST(SpriteLua, SettersIgnoreValuesTheyDoNotUnderstand) {
    SpriteWorld w;
    auto image = SizedImage(2, 10, 10);
    w.Expose("picture", image);
    w.Run("s = Sprite{ image = picture }");
    // Borrowed: the Lua global s keeps the sprite alive while the pointer is used.
    KX::Sprite* s = nullptr;
    ASSERT_TRUE(w.Run("return s").TryToObject(s));

    // Scale: a number or a table; anything else changes nothing.
    w.Run("s.scale = 2; s:setScale({ y = 3 }); s:setScale('big')");
    EXPECT_TRUE(Truth(w, "s.scaleX == 2 and s.scaleY == 3"));
    // Skew: only a table, or 0.
    w.Run("s.skew = { 0.25, 0.5 }; s:setSkew(0.75)");
    EXPECT_TRUE(Truth(w, "s.skewX == 0.25 and s.skewY == 0.5"));
    w.Run("s:setSkew(0)");
    EXPECT_TRUE(Truth(w, "s.skewX == 0 and s.skewY == 0"));
    // Blend modes and draw styles by name only.
    w.Run("s.blendMode = 'additive'; s.blendMode = 3; s.blendMode = 'nonsense'; s.drawStyle = 'lines'");
    EXPECT_EQ(Text(w, "s.blendMode"), "additive");
    EXPECT_EQ(Text(w, "s:getDrawStyle()"), "lines");
    // Colours: nil leaves it; a table overwrites what it gives.
    w.Run("s.color = nil; s:setColor({ r = 0.5 })");
    EXPECT_TRUE(Truth(w, "s.color.r == 0.5 and s.color.a == nil"));
    w.Run("s.color = 'white'");
    EXPECT_TRUE(Truth(w, "next(s:getColor()) == nil"));
    // Images: numbers and tables leave it; nil clears it.
    w.Run("s.image = 42; s:setImage({})");
    EXPECT_EQ(s->GetImage(), image);
    EXPECT_TRUE(Truth(w, "s.image == picture"));
    w.Run("s.imageFrame = 7");
    EXPECT_NE(s->GetImageFrame(), nullptr);
    // Unlike for the anchor and the colour, nil has a meaning here: it takes the image away, and
    // the frame count falls back to 1.
    w.Run("s:setImage(nil)");
    EXPECT_EQ(s->GetImage(), nullptr);
    EXPECT_TRUE(Truth(w, "s.image == nil and s.frameCount == 1"));
    // Clip rectangles need a table.
    w.Run("s.clipRect = 5");
    EXPECT_EQ(s->GetClipShape(), nullptr);
    w.Run("s.clipRect = { x = 1, y = 2, w = 3, h = 4 }");
    ASSERT_NE(s->GetClipShape(), nullptr);
    w.Run("s:removeClipShape()");
    EXPECT_EQ(s->GetClipShape(), nullptr);
    // Without an image the last frame is frame 0.
    w.Run("s.frame = 5; s:showLastFrame()");
    EXPECT_EQ(Number(w, "s.frame"), 0);
}

TEST(SpriteLua, SeamsTooltipsAndRenderMask) {
    SpriteWorld w;
    w.Run("s = Sprite{ width = 10, height = 20 }");
    KX::Sprite* s = nullptr;
    ASSERT_TRUE(w.Run("return s").TryToObject(s));
    // With the property off, the texture coordinates are drawn in by half a unit of the sprite's
    // size: 0.5 / 10 = 0.05 across and 0.5 / 20 = 0.025 down.
    w.Run("s.fixSeamsWithUVOffset = false");
    EXPECT_FLOAT_EQ(s->GetClipQuad()->GetVertex(0).u, 0.05f);
    EXPECT_FLOAT_EQ(s->GetClipQuad()->GetVertex(2).v, 1.0f - 0.025f);
    w.Run("s.tooltip = 'hint'");
    EXPECT_EQ(Text(w, "s.tooltip"), "hint");
    w.Run("s:setTooltip('')");
    EXPECT_EQ(Text(w, "s:getTooltip()"), "");
    w.Run("s.renderMask = 6");
    EXPECT_EQ(Number(w, "s.renderMask"), 6);
}

// Calling with a dot instead of a colon lets the script pass a foreign object, or none, as self.
// Most of these calls return nil, but getRotation still returns the number 0.
TEST(SpriteLua, MethodsWithoutASpriteDoNothing) {
    SpriteWorld w;
    w.Run("s = Sprite{}; other = KX.animTree");
    // Called on the wrong object or on nothing: no error, no result, rotation 0.
    EXPECT_TRUE(Truth(w, "s.setScale(other, 3) == nil"));
    EXPECT_TRUE(Truth(w, "s.getAnchor(other) == nil"));
    EXPECT_EQ(Number(w, "s.getRotation(other)"), 0);
    EXPECT_EQ(Number(w, "s.getRotation()"), 0);
    // There is no result to compare; the call only has to come back without bringing the test
    // down.
    w.Run("s.setImage()");
}

// Without an image or a given size a layer is 0 x 0, so not even its own origin is inside. With a
// size it can be hit, and it has the methods of Sprite, such as setScale, under its own class
// name.
TEST(SpriteLua, LayerIsASpriteWithoutImage) {
    SpriteWorld w;
    w.Run("l = Layer{}");
    EXPECT_TRUE(Truth(w, "l.x == 0 and l.width == 0 and l.image == nil"));
    EXPECT_TRUE(Truth(w, "not l:isInside(0, 0)"));
    EXPECT_EQ(Text(w, "getmetatable(l).__className"), "Layer");
    w.Run("sized = Layer{ width = 40, height = 30 }");
    EXPECT_TRUE(Truth(w, "sized:isInside(10, 10) and not sized:isInside(41, 10)"));
    EXPECT_TRUE(Truth(w, "sized.setScale ~= nil"));
}

}  // namespace
