// The nine-slice border sprite: grid positions and texture coordinates of the
// nine pieces in both layouts, merged into one draw, clipping, and the
// description keys and Lua setters.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ImageFrame.h"
#include "engine/widgets/BorderSprite.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/ScriptTestState.h"

using namespace KX;
using namespace KX::test;

namespace {

// Checks where a bordered sprite puts its nine pieces and what part of the texture each one
// samples, using a renderer that records draws instead of showing them. The fixture wires a
// target, a Graphics and a four-frame image to that renderer. A test builds a panel, renders it
// between Begin and End, and then compares the recorded vertices with grid lines worked out by
// hand. Commands are counted before End, merged draws are read after it. The Lua test at the end
// needs no renderer and checks only the sprite's properties.
class BorderSpriteTest : public ::testing::Test {
protected:
    BorderSpriteTest() {
        target = std::make_shared<RecordingTarget>(&renderer, 1024, 768);
        renderer.SetRenderTarget(target);
        g = renderer.GetBackBufferGraphics();
        data = std::make_shared<RecordingImageData>(&renderer, "panel.png", 64, 64);
        // Four 32 x 32 frames, two a row; frame 1 samples u 0.5 to 1, v 0 to 0.5.
        image = std::make_shared<Image>(data, 4, 2);
    }

    // A 100 x 60 panel at (10, 20) showing frame 1 with borders 8, 4, 6, 10.
    SmartPtr<BorderSprite> Panel() {
        SmartPtr<BorderSprite> panel(new BorderSprite(10.0f, 20.0f, image));
        panel->SetFrame(1);
        panel->SetSize(100.0f, 60.0f);
        // The order is left, right, top, bottom. All four differ, so a swapped pair shows up in
        // the expected grid lines.
        panel->SetBorders(8.0f, 4.0f, 6.0f, 10.0f);
        return panel;
    }

    // The number of commands the sprite recorded.
    int Draw(BorderSprite& sprite) {
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // be used in a function that returns int.
        EXPECT_TRUE(g->Begin());
        sprite.Render(*g);
        // Read before End, so this counts the pieces before merging: nine for a full panel,
        // although they end up in a single recorded draw.
        const int commands = g->GetCommandCount();
        g->End();
        return commands;
    }

    // Every piece as four vertices (top-left, top-right, bottom-right,
    // bottom-left) of a grid with the given lines.
    void ExpectPieces(const RecordedDraw& draw, const float xs[4], const float ys[4], const float us[4],
                      const float vs[4]) {
        // Nine pieces of four vertices. On a mismatch this leaves only the helper, which keeps the
        // loops from reading past the vector; the calling test goes on.
        ASSERT_EQ(draw.vertices.size(), 36u);
        const int corner[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};  // (row, column) steps
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                for (int k = 0; k < 4; ++k) {
                    const PackedVertex& v = draw.vertices[size_t((r * 3 + c) * 4 + k)];
                    const int row = r + corner[k][0];
                    const int column = c + corner[k][1];
                    EXPECT_FLOAT_EQ(v.x, xs[column]) << "piece " << r << "," << c << " vertex " << k;
                    EXPECT_FLOAT_EQ(v.y, ys[row]) << "piece " << r << "," << c << " vertex " << k;
                    EXPECT_FLOAT_EQ(v.u, us[column]) << "piece " << r << "," << c << " vertex " << k;
                    EXPECT_FLOAT_EQ(v.v, vs[row]) << "piece " << r << "," << c << " vertex " << k;
                    EXPECT_EQ(v.color, 0xFFFFFFFFu);
                }
            }
        }
    }

    // Declared first so that it is destroyed last: the target and the image data are both built
    // with a raw pointer to it.
    RecordingRenderer renderer;
    std::shared_ptr<RecordingTarget> target;
    std::shared_ptr<Graphics> g;
    std::shared_ptr<RecordingImageData> data;
    std::shared_ptr<Image> image;
};

}  // namespace

TEST_F(BorderSpriteTest, NinePiecesAtTheGridMergeIntoOneDraw) {
    SmartPtr<BorderSprite> panel = Panel();
    ASSERT_EQ(Draw(*panel), 9);
    ASSERT_EQ(renderer.draws.size(), 1u);
    const RecordedDraw& draw = renderer.draws[0];
    EXPECT_EQ(draw.command.texture.get(), data.get());
    EXPECT_TRUE(draw.command.blended);
    // Two triangles a piece: 9 * 6 = 54 indices.
    EXPECT_EQ(draw.indices.size(), 54u);
    // The outer lines are the panel's edges, the inner ones lie a border's width inside: 10 + 8 =
    // 18 and 110 - 4 = 106. The rows follow likewise with 20 + 6 = 26 and 80 - 10 = 70.
    const float xs[4] = {10.0f, 18.0f, 106.0f, 110.0f};
    const float ys[4] = {20.0f, 26.0f, 70.0f, 80.0f};
    // Borders are measured in frame pixels, then scaled to the half of the texture the frame
    // covers: 8 of 32 pixels gives 0.5 + 0.5 * 0.25 = 0.625, and 4 from the right gives 0.9375.
    const float us[4] = {0.5f, 0.5f + 0.5f * 8.0f / 32.0f, 0.5f + 0.5f * (1.0f - 4.0f / 32.0f), 1.0f};
    const float vs[4] = {0.0f, 0.5f * 6.0f / 32.0f, 0.5f * (1.0f - 10.0f / 32.0f), 0.5f};
    ExpectPieces(draw, xs, ys, us, vs);
}

TEST_F(BorderSpriteTest, OutsideLayoutKeepsTheMiddleAtItsNaturalSize) {
    SmartPtr<BorderSprite> panel = Panel();
    panel->SetStretchOutside(true);
    panel->SetCenterOffset(Pointf(2.0f, 0.0f));
    // The natural size is that of one frame, not of the 64-pixel texture.
    EXPECT_FLOAT_EQ(panel->GetNaturalWidth(), 32.0f);
    Draw(*panel);
    ASSERT_EQ(renderer.draws.size(), 1u);
    // Middle column 32 - 12 = 20 wide, centred at (8 + 10) / 32 of 100, plus 2.
    const float cx = 18.0f / 32.0f * 100.0f + 2.0f;
    // Middle row 32 - 16 = 16 high, centred at (6 + 8) / 32 of 60.
    const float cy = 14.0f / 32.0f * 60.0f;
    // With cx = 58.25 the inner columns fall at 58.25 and 78.25, so the outer columns take up the
    // stretch. The rows, with cy = 26.25, fall at 38.25 and 54.25.
    const float xs[4] = {10.0f, 10.0f + cx - 10.0f, 10.0f + cx + 10.0f, 110.0f};
    const float ys[4] = {20.0f, 20.0f + cy - 8.0f, 20.0f + cy + 8.0f, 80.0f};
    // The layout moves only the positions; the texture is cut at the same border lines as in the
    // normal layout.
    const float us[4] = {0.5f, 0.625f, 0.9375f, 1.0f};
    const float vs[4] = {0.0f, 0.09375f, 0.34375f, 0.5f};
    ExpectPieces(renderer.draws[0], xs, ys, us, vs);
}

TEST_F(BorderSpriteTest, NaturalSizeOfZeroTakesTheNormalLayout) {
    // Only a frame through the render state: no image, so no natural size.
    SmartPtr<BorderSprite> panel(new BorderSprite(10.0f, 20.0f));
    // The frame alone supplies a texture and its coordinates, so there is something to draw even
    // though the natural size stays 0.
    panel->SetImageFrame(image->GetFrame(1));
    panel->SetSize(100.0f, 60.0f);
    panel->SetBorders(8.0f, 4.0f, 6.0f, 10.0f);
    panel->SetStretchOutside(true);
    EXPECT_FLOAT_EQ(panel->GetNaturalWidth(), 0.0f);
    Draw(*panel);
    ASSERT_EQ(renderer.draws.size(), 1u);
    // The outside layout places its middle by a fraction of the natural size, and a division by
    // zero there would show up as infinities or NaNs.
    for (const PackedVertex& v : renderer.draws[0].vertices) {
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    }
    const float xs[4] = {10.0f, 18.0f, 106.0f, 110.0f};
    const float ys[4] = {20.0f, 26.0f, 70.0f, 80.0f};
    const float us[4] = {0.5f, 0.625f, 0.9375f, 1.0f};
    const float vs[4] = {0.0f, 0.09375f, 0.34375f, 0.5f};
    ExpectPieces(renderer.draws[0], xs, ys, us, vs);
}

TEST_F(BorderSpriteTest, NarrowSpriteKeepsFullBorders) {
    SmartPtr<BorderSprite> panel = Panel();
    // The borders need 8 + 4 = 12 but the sprite is only 10 wide, so its edge is at 20 while the
    // right column runs from 18 to 22.
    panel->SetSize(10.0f, 60.0f);
    Draw(*panel);
    ASSERT_EQ(renderer.draws.size(), 1u);
    // The middle column is 0 wide; the right column starts at 8 and reaches past the edge.
    const RecordedDraw& draw = renderer.draws[0];
    EXPECT_FLOAT_EQ(draw.vertices[4].x, 18.0f);  // piece (0, 1) top-left
    EXPECT_FLOAT_EQ(draw.vertices[5].x, 18.0f);  // its top-right
    EXPECT_FLOAT_EQ(draw.vertices[9].x, 22.0f);  // piece (0, 2) top-right
}

TEST_F(BorderSpriteTest, WithoutBordersItIsAPlainSprite) {
    SmartPtr<BorderSprite> panel = Panel();
    panel->SetBorders(0.0f, 0.0f, 0.0f, 0.0f);
    Draw(*panel);
    ASSERT_EQ(renderer.draws.size(), 1u);
    // One quad instead of nine, so a sprite with no borders does not pay for empty pieces.
    EXPECT_EQ(renderer.draws[0].vertices.size(), 4u);
}

TEST_F(BorderSpriteTest, ClippingCutsPiecesAndHidesWhatIsOutside) {
    SmartPtr<BorderSprite> panel = Panel();
    ASSERT_TRUE(g->Begin());
    // The clip ends at (60, 50), inside the panel's span of (10, 20) to (110, 80), so it cuts
    // through the middle piece.
    g->PushClipRect(Rectf(0.0f, 0.0f, 60.0f, 50.0f));
    panel->Render(*g);
    g->PopClipShape();
    g->PushClipRect(Rectf(500.0f, 500.0f, 50.0f, 50.0f));
    // The first render has already added commands, so the hidden one is judged by the count not
    // growing.
    const int before = g->GetCommandCount();
    panel->Render(*g);
    EXPECT_EQ(g->GetCommandCount(), before);
    g->PopClipShape();
    g->End();
    // Without this the loop below would pass on an empty list.
    ASSERT_FALSE(renderer.draws.empty());
    for (const RecordedDraw& draw : renderer.draws) {
        for (const PackedVertex& v : draw.vertices) {
            EXPECT_LE(v.x, 60.0f + 1e-3f);
            EXPECT_LE(v.y, 50.0f + 1e-3f);
        }
    }
}

TEST_F(BorderSpriteTest, NothingWithoutAFrameOrAnArea) {
    SmartPtr<BorderSprite> bare(new BorderSprite(0.0f, 0.0f));
    bare->SetSize(50.0f, 50.0f);
    // Size and borders are both set, leaving the missing frame as the sole reason for drawing
    // nothing.
    bare->SetBorders(1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(Draw(*bare), 0);
    SmartPtr<BorderSprite> empty = Panel();
    // The borders stay at 8, 4, 6, 10. Since a narrow sprite keeps full borders, they alone would
    // span 12 x 16, so an empty area has to be caught separately.
    empty->SetSize(0.0f, 0.0f);
    EXPECT_EQ(Draw(*empty), 0);
}

TEST_F(BorderSpriteTest, ImageSetsTheNaturalSizeAndCopiesKeepEverything) {
    SmartPtr<BorderSprite> panel = Panel();
    panel->SetStretchOutside(true);
    panel->SetCenterOffset(Pointf(1.0f, 2.0f));
    // Copied before the image is replaced below, so the copy's natural height comes from the
    // original 32-pixel frame.
    BorderSprite copy(*panel);
    EXPECT_FLOAT_EQ(copy.GetBorderLeft(), 8.0f);
    EXPECT_FLOAT_EQ(copy.GetBorderBottom(), 10.0f);
    EXPECT_TRUE(copy.IsStretchOutside());
    EXPECT_FLOAT_EQ(copy.GetCenterOffset().y, 2.0f);
    EXPECT_FLOAT_EQ(copy.GetNaturalHeight(), 32.0f);
    panel->SetImage(nullptr);
    EXPECT_FLOAT_EQ(panel->GetNaturalWidth(), 0.0f);
    // A single frame covers the whole texture, so the natural width becomes 64.
    panel->SetImage(std::make_shared<Image>(data, 1, 1));
    EXPECT_FLOAT_EQ(panel->GetNaturalWidth(), 64.0f);
}

TEST(BorderSpriteLua, DescriptionKeysAndSetters) {
    KX::Test::ScriptTestState lua;
    BorderSprite::RegisterLuaClass(lua.State());
    SmartPtr<BorderSprite> panel(new BorderSprite());

    panel->SetBorders(1.0f, 2.0f, 3.0f, 4.0f);
    // One border number in a description replaces all four: the keys left out become 0, turning 1,
    // 2, 3, 4 into 0, 0, 5, 0.
    panel->Setup(lua.Run("return { borderTop = 5, stretch = 'outside', centerOffset = {3, 4} }"));
    EXPECT_FLOAT_EQ(panel->GetBorderLeft(), 0.0f);
    EXPECT_FLOAT_EQ(panel->GetBorderRight(), 0.0f);
    EXPECT_FLOAT_EQ(panel->GetBorderTop(), 5.0f);
    EXPECT_FLOAT_EQ(panel->GetBorderBottom(), 0.0f);
    EXPECT_TRUE(panel->IsStretchOutside());
    EXPECT_FLOAT_EQ(panel->GetCenterOffset().x, 3.0f);
    EXPECT_FLOAT_EQ(panel->GetCenterOffset().y, 4.0f);

    // No border number leaves the borders; other strings are the normal
    // layout; a value that is not a point is (0, 0).
    panel->Setup(lua.Run("return { borderLeft = 'wide', stretch = 'Outside', centerOffset = 'middle' }"));
    EXPECT_FLOAT_EQ(panel->GetBorderTop(), 5.0f);
    EXPECT_FALSE(panel->IsStretchOutside());
    EXPECT_FLOAT_EQ(panel->GetCenterOffset().x, 0.0f);
    panel->Setup(lua.Run("return { stretch = 1 }"));
    EXPECT_FALSE(panel->IsStretchOutside());

    LuaVar self = panel->GetTable();
    // Assigning a key on the sprite's table acts on the sprite at once. Unlike a description,
    // setting one border this way leaves the others: left is still 7 after the right one is set.
    self["borderLeft"] = 7;
    self["stretch"] = "outside";
    // A point may have named fields as well as the list form used above.
    self["centerOffset"] = lua.Run("return { x = 1, y = 2 }");
    lua.Run("return function(s) s:borderRight(2) end").Call(self);
    EXPECT_FLOAT_EQ(panel->GetBorderLeft(), 7.0f);
    EXPECT_FLOAT_EQ(panel->GetBorderRight(), 2.0f);
    EXPECT_TRUE(panel->IsStretchOutside());
    EXPECT_FLOAT_EQ(panel->GetCenterOffset().y, 2.0f);

    // The borders are neither reset nor described.
    panel->Reset();
    EXPECT_FLOAT_EQ(panel->GetBorderLeft(), 7.0f);
    LuaVar description = lua.Run("return {}");
    panel->Describe(description);
    EXPECT_TRUE(description.Get("borderLeft").IsNil());
}
