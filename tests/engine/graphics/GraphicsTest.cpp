/*
 * Runs the drawing context through whole passes against a renderer that records what it is asked
 * to do. A test opens a pass with Begin, copies settings into the context and calls Draw, which
 * clips the shape on the processor and records a command with its geometry in the renderer's
 * vertex and index buffers. End joins commands where it may and hands them over, so the tests look
 * at commands before End and at the recorded draws after it. Passes may nest, and they then share
 * the same buffers. Transform, clip and colour stacks shape what is recorded while their entries
 * are pushed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/math/Clipping.h"
#include "tests/engine/graphics/GraphicsTestSupport.h"

using namespace KX;
using namespace KX::test;

namespace {

// Provides a 1024 by 768 target, its context, and two images with a frame for each. Both images
// have the same size and format, so sprites made from them differ only in texture.
class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        target = std::make_shared<RecordingTarget>(&renderer, 1024, 768);
        renderer.SetRenderTarget(target);
        // Taken after the target is set, since this is the context the tests use to draw to it.
        g = renderer.GetBackBufferGraphics();
        imageA = std::make_shared<RecordingImageData>(&renderer, "a.png", 64, 64, RGBA_32_8888);
        imageB = std::make_shared<RecordingImageData>(&renderer, "b.png", 64, 64, RGBA_32_8888);
        frameA = std::make_shared<ImageFrame>(imageA);
        frameB = std::make_shared<ImageFrame>(imageB);
    }

    // A sprite of the frame's size at (x, y).
    PositionedSettings Sprite(const std::shared_ptr<ImageFrame>& frame, float x, float y) {
        PositionedSettings s;
        s.SetImageFrame(frame);
        // The clip rectangle gives the sprite its extent. Tests that need another size replace it
        // afterwards.
        s.SetClipRect(
            Rectf(0, 0, static_cast<float>(frame->GetFullWidth()), static_cast<float>(frame->GetFullHeight())));
        s.x = x;
        s.y = y;
        return s;
    }

    // The context keeps the copied settings after drawing. The caller's object can therefore be
    // altered and drawn again, but the context still holds its image until other settings are
    // copied or it is reset.
    void DrawSprite(const GraphicsSettings& s) {
        g->CopySettings(s);
        g->Draw();
    }

    // Declared first so that it is destroyed last: the target and the images are built with a
    // pointer to it.
    RecordingRenderer renderer;
    std::shared_ptr<RecordingTarget> target;
    std::shared_ptr<Graphics> g;
    std::shared_ptr<RecordingImageData> imageA, imageB;
    std::shared_ptr<ImageFrame> frameA, frameB;
};

}  // namespace

TEST_F(GraphicsTest, SiblingsSharingATextureMergeIntoOneDraw) {
    ASSERT_TRUE(g->Begin());
    DrawSprite(Sprite(frameA, 0, 0));
    DrawSprite(Sprite(frameA, 100, 0));
    DrawSprite(Sprite(frameA, 200, 0));
    // Merging happens in End, so three commands are still listed here.
    EXPECT_EQ(g->GetCommandCount(), 3);
    EXPECT_TRUE(g->End());
    ASSERT_EQ(renderer.draws.size(), 1u);
    const RecordedDraw& d = renderer.draws[0];
    EXPECT_EQ(d.command.vertexCount, 12);
    EXPECT_EQ(d.command.indexCount, 18);
    EXPECT_EQ(d.command.texture.get(), imageA.get());
    // Each quad is two triangles sharing the diagonal from corner 0 to corner 2, and each further
    // quad starts four vertices later.
    const std::vector<uint16_t> expected = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 8, 9, 10, 8, 10, 11};
    EXPECT_EQ(d.indices, expected);
    EXPECT_FLOAT_EQ(d.vertices[4].x, 100.0f);
    // Vertex 10 is corner 2 of the third quad, the bottom right one: 200 + 64 = 264.
    EXPECT_FLOAT_EQ(d.vertices[10].x, 264.0f);
    EXPECT_FLOAT_EQ(d.vertices[10].y, 64.0f);
    EXPECT_EQ(d.vertices[0].color, 0xFFFFFFFFu);
    // Geometry is handed over once for each quad as it is recorded, regardless of how few draws
    // come out of it.
    EXPECT_EQ(renderer.uploads, 3);
}

// The three sprites lie apart and share a blend mode, yet the third is not brought forward past
// the second to join the first.
TEST_F(GraphicsTest, ADifferentTextureBetweenThemGivesThreeDraws) {
    ASSERT_TRUE(g->Begin());
    DrawSprite(Sprite(frameA, 0, 0));
    DrawSprite(Sprite(frameB, 100, 0));
    DrawSprite(Sprite(frameA, 200, 0));
    g->End();
    ASSERT_EQ(renderer.draws.size(), 3u);
    for (const RecordedDraw& d : renderer.draws) {
        EXPECT_EQ(d.command.vertexCount, 4);
        EXPECT_EQ(d.command.indexCount, 6);
    }
    EXPECT_EQ(renderer.draws[1].command.texture.get(), imageB.get());
}

TEST_F(GraphicsTest, CommandsDifferingOnlyInShadersMerge) {
    ASSERT_TRUE(g->Begin());
    PositionedSettings a = Sprite(frameA, 0, 0);
    PositionedSettings b = Sprite(frameA, 100, 0);
    // The shader object is the only difference in state between the two, and it does not keep them
    // apart.
    b.SetShader(std::make_shared<Interface>());
    DrawSprite(a);
    DrawSprite(b);
    g->End();
    ASSERT_EQ(renderer.draws.size(), 1u);
    EXPECT_EQ(renderer.draws[0].command.vertexCount, 8);
}

// Each row changes one property between two neighbours and checks first that the recorded commands
// differ in just that one, then that the difference alone splits the draw.
TEST_F(GraphicsTest, NeighboursDifferingInBlendingDrawApart) {
    auto opaque = std::make_shared<RecordingImageData>(&renderer, "o.png", 32, 32, RGBX_32_8888);
    auto opaqueFrame = std::make_shared<ImageFrame>(opaque);
    struct Look {
        int mode;
        bool useAlphaFlag;
    };
    struct Case {
        const char* what;
        std::shared_ptr<ImageFrame> frame;
        Look first, second;
        size_t draws;
    };
    // The flag row needs an opaque image and additive mode, because there useAlpha alone decides
    // whether the command blends. The mode row uses an image with alpha and keeps the flag on, so
    // both commands get the same blended value.
    const Case cases[] = {
        {"alike", opaqueFrame, {eBlendAdditive, true}, {eBlendAdditive, true}, 1},
        {"blended flag only", opaqueFrame, {eBlendAdditive, true}, {eBlendAdditive, false}, 2},
        {"blend mode only", frameA, {eBlendBlend, true}, {eBlendCopy, true}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The renderer is shared by the rows, so the draws of the previous one must go before
        // counting.
        renderer.ClearRecords();
        ASSERT_TRUE(g->Begin());
        float x = 0;
        for (const Look& look : {c.first, c.second}) {
            PositionedSettings s = Sprite(c.frame, x, 0);
            s.SetBlendMode(look.mode);
            s.SetFlag(useAlpha, look.useAlphaFlag);
            DrawSprite(s);
            x += 100;
        }
        ASSERT_EQ(g->GetCommandCount(), 2);
        const DrawCommand& a = g->GetCommand(0);
        const DrawCommand& b = g->GetCommand(1);
        // Only the property the case names tells the two apart.
        EXPECT_EQ(a.texture.get(), b.texture.get());
        // Comparing the two inequalities checks both ways: the commands differ here exactly when
        // the row's modes do.
        EXPECT_EQ(a.blendMode != b.blendMode, c.first.mode != c.second.mode);
        EXPECT_EQ(a.blended != b.blended, c.first.useAlphaFlag != c.second.useAlphaFlag);
        g->End();
        EXPECT_EQ(renderer.draws.size(), c.draws);
    }
}

// Even identical outlines stay separate. A line strip connects each vertex to the next, so joining
// two strips would draw a stray line between them.
TEST_F(GraphicsTest, OutlinesNeverMerge) {
    ASSERT_TRUE(g->Begin());
    PositionedSettings s = Sprite(frameA, 0, 0);
    s.SetDrawKind(eDrawLines);
    DrawSprite(s);
    DrawSprite(s);
    g->End();
    ASSERT_EQ(renderer.draws.size(), 2u);
    const RecordedDraw& d = renderer.draws[0];
    EXPECT_EQ(d.command.kind, ePrimitiveLines);
    EXPECT_EQ(d.command.strip, ePrimitiveStrip);
    // Four corners and the first one again. The strip is drawn from its vertices in order and
    // needs no indices.
    EXPECT_EQ(d.command.vertexCount, 5);
    EXPECT_EQ(d.command.indexCount, 0);
    // Pulled in on the right and bottom edges, and closed.
    EXPECT_FLOAT_EQ(d.vertices[1].x, 63.0f);
    EXPECT_FLOAT_EQ(d.vertices[2].y, 63.0f);
    EXPECT_FLOAT_EQ(d.vertices[4].x, d.vertices[0].x);
    EXPECT_EQ(renderer.uploads, 0);  // line vertices are read where they are
}

TEST_F(GraphicsTest, FullBuffersAreDrawnAndStartedAgain) {
    ASSERT_TRUE(g->Begin());
    // Moving the used counts by hand brings the buffers to their limits without drawing thousands
    // of quads.
    VertexBuffer& vb = *renderer.GetVertexBuffer();
    IndexBuffer& ib = *renderer.GetIndexBuffer();
    DrawSprite(Sprite(frameA, 0, 0));
    // Exactly 6 indices left: an index range must end before the capacity.
    vb.SetUsed(vb.GetCapacity() - 4);
    ib.SetUsed(ib.GetCapacity() - 6);
    // The four vertices would fit exactly, but the six indices would end at the capacity, which is
    // not allowed. The index buffer alone forces the early draw.
    DrawSprite(Sprite(frameB, 100, 0));
    // What the buffers held was drawn, and the new quad starts them again.
    ASSERT_EQ(renderer.draws.size(), 1u);
    EXPECT_EQ(renderer.draws[0].command.texture.get(), imageA.get());
    ASSERT_EQ(g->GetCommandCount(), 1);
    EXPECT_EQ(g->GetCommand(0).firstVertex, 0);
    EXPECT_EQ(g->GetCommand(0).firstIndex, 0);
    // The used counts cover just the new quad, which shows that both buffers were started again
    // together.
    EXPECT_EQ(vb.GetUsed(), 4);
    EXPECT_EQ(ib.GetUsed(), 6);

    // With 7 free it fits where it is, and a vertex range may end exactly at the capacity.
    vb.SetUsed(vb.GetCapacity() - 4);
    ib.SetUsed(ib.GetCapacity() - 7);
    DrawSprite(Sprite(frameA, 0, 0));
    EXPECT_EQ(g->GetCommandCount(), 2);
    EXPECT_EQ(vb.GetUsed(), vb.GetCapacity());
    EXPECT_EQ(g->GetCommand(1).firstVertex, vb.GetCapacity() - 4);
    g->End();
    // One draw came from the full buffers and two from End, where the remaining commands have
    // different textures.
    EXPECT_EQ(renderer.draws.size(), 3u);
}

TEST_F(GraphicsTest, AQuadThatEmptyBuffersCannotTakeIsRefusedAndWritesNothing) {
    // A quad needs four vertices, so with room for three even drawing and restarting the buffers
    // cannot help. Reset follows so that the new count takes effect.
    renderer.SetVertexCount(3);
    renderer.Reset();
    ASSERT_TRUE(g->Begin());
    VertexBuffer& vb = *renderer.GetVertexBuffer();
    IndexBuffer& ib = *renderer.GetIndexBuffer();
    // Fills both buffers with a known byte, so that a partly written quad would show even though
    // the used counts stay at zero.
    std::memset(vb.GetData(), 0xAB, static_cast<size_t>(vb.GetCapacity()) * sizeof(PackedVertex));
    std::memset(ib.GetData(), 0xAB, static_cast<size_t>(ib.GetCapacity()) * sizeof(uint16_t));
    DrawSprite(Sprite(frameA, 0, 0));
    EXPECT_EQ(g->GetCommandCount(), 0);
    EXPECT_EQ(vb.GetUsed(), 0);
    EXPECT_EQ(ib.GetUsed(), 0);
    const auto* bytes = static_cast<const unsigned char*>(vb.GetData());
    for (size_t i = 0; i < static_cast<size_t>(vb.GetCapacity()) * sizeof(PackedVertex); ++i)
        ASSERT_EQ(bytes[i], 0xAB) << i;
    const auto* ibytes = static_cast<const unsigned char*>(ib.GetData());
    for (size_t i = 0; i < static_cast<size_t>(ib.GetCapacity()) * sizeof(uint16_t); ++i)
        ASSERT_EQ(ibytes[i], 0xAB) << i;
    g->End();
    EXPECT_TRUE(renderer.draws.empty());
}

// A busy pass: every one of 20,000 squares of its own colour reaches the
// draw calls, whether the buffers hold all of them or a quarter.
TEST_F(GraphicsTest, EveryQuadOfABusyPassIsDrawn) {
    // 20,000 squares need 80,000 vertices, more than either buffer size below, so the buffers have
    // to be drawn and restarted during the pass.
    constexpr int kSquares = 20000;
    constexpr int kColumns = 200;
    // 65536 is the number of vertices that a 16-bit index can address.
    for (int vertices : {40000, 65536}) {
        SCOPED_TRACE(vertices);
        renderer.SetVertexCount(vertices);
        renderer.Reset();
        renderer.ClearRecords();
        ASSERT_TRUE(g->Begin());
        for (int i = 0; i < kSquares; ++i) {
            PositionedSettings s;
            s.SetDrawKind(eDrawColor);
            // The colour carries the square's number. Square 1000 has red 232 and green 3, and 3 *
            // 256 + 232 gives 1000 again.
            s.SetColor(Color(1.0f, float(i % 256) / 255.0f, float(i / 256) / 255.0f, 0.0f));
            s.SetClipRect(Rectf(0, 0, 4, 4));
            // A step of 5 for squares of 4 leaves gaps, so no two overlap. Square 1000 stands in
            // column 0 of row 5, at (0, 25).
            s.x = float(i % kColumns) * 5.0f;
            s.y = float(i / kColumns) * 5.0f;
            DrawSprite(s);
        }
        g->End();
        std::vector<bool> seen(kSquares, false);
        int quads = 0;
        for (const RecordedDraw& d : renderer.draws) {
            ASSERT_EQ(d.command.vertexCount % 4, 0);
            ASSERT_EQ(d.command.indexCount, d.command.vertexCount / 4 * 6);
            // Indices count from the start of the buffer, not of the command, so each one must
            // fall within the command's own vertex range.
            for (uint16_t index : d.indices) {
                ASSERT_GE(index, d.command.firstVertex);
                ASSERT_LT(index, d.command.firstVertex + d.command.vertexCount);
            }
            for (int q = 0; q < d.command.vertexCount / 4; ++q) {
                // The first corner is the top left one, so its position can be compared directly
                // with the square's place in the grid.
                const PackedVertex& corner = d.vertices[size_t(q) * 4];
                // The packed word is 0xAARRGGBB: red counts the squares, green the hundreds of 256.
                const int i = int((corner.color >> 16) & 0xFF) + 256 * int((corner.color >> 8) & 0xFF);
                ASSERT_LT(i, kSquares);
                // Finding no number twice, together with the total checked below, proves that each
                // square was drawn exactly once.
                EXPECT_FALSE(seen[size_t(i)]) << i;
                seen[size_t(i)] = true;
                EXPECT_FLOAT_EQ(corner.x, float(i % kColumns) * 5.0f) << i;
                EXPECT_FLOAT_EQ(corner.y, float(i / kColumns) * 5.0f) << i;
                ++quads;
            }
        }
        EXPECT_EQ(quads, kSquares);
        // Guards the test itself: with a single draw the restarting of the buffers would not have
        // been exercised.
        EXPECT_GT(renderer.draws.size(), 1u) << "the buffers never filled up";
    }
}

TEST_F(GraphicsTest, BlendingFollowsAlphaModeAndImage) {
    auto opaque = std::make_shared<RecordingImageData>(&renderer, "o.png", 32, 32, RGBX_32_8888);
    auto opaqueFrame = std::make_shared<ImageFrame>(opaque);
    // Inputs first, then what is expected. The blended value has no meaning in a row that expects
    // no command.
    struct Case {
        std::shared_ptr<ImageFrame> frame;
        float alpha;
        int mode;
        bool useAlphaFlag;
        int commands;
        bool blended;
    };
    const Case cases[] = {
        {opaqueFrame, 0.0f, eBlendBlend, true, 0, false},  // invisible: nothing issued
        {opaqueFrame, 0.5f, eBlendBlend, true, 1, true},   // half alpha blends even an opaque image
        {opaqueFrame, 1.0f, eBlendBlend, true, 1, false},
        {frameA, 1.0f, eBlendBlend, true, 1, true},          // the image has alpha
        {frameA, 1.0f, eBlendCopyColor, true, 1, false},     // never
        {opaqueFrame, 1.0f, eBlendAdditive, true, 1, true},  // useAlpha decides
        {opaqueFrame, 1.0f, eBlendAdditive, false, 1, false},
    };
    for (const Case& c : cases) {
        renderer.ClearRecords();
        ASSERT_TRUE(g->Begin());
        PositionedSettings s = Sprite(c.frame, 10, 10);
        s.SetAlpha(c.alpha);
        s.SetBlendMode(c.mode);
        s.SetFlag(useAlpha, c.useAlphaFlag);
        DrawSprite(s);
        ASSERT_EQ(g->GetCommandCount(), c.commands) << c.alpha << " " << c.mode;
        // With nothing recorded there is no command 0 to ask for.
        if (c.commands) {
            EXPECT_EQ(g->GetCommand(0).blended, c.blended) << c.alpha << " " << c.mode;
        }
        g->End();
    }
}

TEST_F(GraphicsTest, ClipRectanglesCutQuadsOnTheProcessor) {
    // The three sprites cover the three outcomes of clipping: dropped without a command, kept
    // whole, and cut.
    ASSERT_TRUE(g->Begin());
    g->PushClipRect(Rectf(0, 0, 100, 100));
    DrawSprite(Sprite(frameA, 200, 0));  // entirely outside
    EXPECT_EQ(g->GetCommandCount(), 0);
    DrawSprite(Sprite(frameA, 10, 10));  // entirely inside
    ASSERT_EQ(g->GetCommandCount(), 1);
    DrawSprite(Sprite(frameA, 68, 0));  // crosses x = 100 at its middle
    ASSERT_EQ(g->GetCommandCount(), 2);
    g->PopClipShape();
    g->End();
    ASSERT_EQ(renderer.draws.size(), 1u);  // same texture, contiguous: one call
    const RecordedDraw& d = renderer.draws[0];
    ASSERT_EQ(d.vertices.size(), 8u);
    // The second sprite spans 68 to 132 and is cut at 100. Half its width remains, 32 of 64, so u
    // must end at 0.5 or the picture would be squeezed. Its height is untouched, so v still
    // reaches 1.
    EXPECT_FLOAT_EQ(d.vertices[5].x, 100.0f);
    EXPECT_FLOAT_EQ(d.vertices[4].u, 0.0f);
    EXPECT_FLOAT_EQ(d.vertices[5].u, 0.5f);
    EXPECT_FLOAT_EQ(d.vertices[6].v, 1.0f);
}

TEST_F(GraphicsTest, RotatedClipShapeGivesFans) {
    ASSERT_TRUE(g->Begin());
    // The square (0, 0, 100, 100) turned a quarter about its centre: the
    // diamond |x - 50| + |y - 50| <= 50 * sqrt(2).
    Matrix3x3 rot;
    rot.SetLocalTransform(0, 0, Pointf(50, 50), static_cast<float>(M_PI / 4), 1, 1, 0, 0);
    g->PushTransform(rot);
    // The clip takes the transform in force when it is pushed. It therefore keeps its diamond
    // shape after the transform is popped, and the sprite is drawn unturned.
    g->PushClipRect(Rectf(0, 0, 100, 100));
    g->PopTransform();
    // The sprite covers (60..124)^2; inside the diamond only the corner
    // triangle u + v <= 50 * sqrt(2) with u, v >= 10 (u = x - 50, v = y - 50).
    DrawSprite(Sprite(frameA, 60, 60));
    ASSERT_EQ(g->GetCommandCount(), 1);
    g->End();
    ASSERT_EQ(renderer.draws.size(), 1u);
    const RecordedDraw& d = renderer.draws[0];
    ASSERT_GT(d.indices.size(), 0u);
    // Clipping against a slanted shape can leave a polygon other than a quad, so whole triangles
    // are checked instead of groups of four corners.
    ASSERT_EQ(d.indices.size() % 3, 0u);
    const float reach = 50.0f * std::sqrt(2.0f);
    // Checks that no vertex lies outside the diamond or the sprite. The small margin allows for
    // rounding.
    for (const PackedVertex& v : d.vertices) {
        EXPECT_LE(std::fabs(v.x - 50) + std::fabs(v.y - 50), reach + 0.01f) << v.x << "," << v.y;
        EXPECT_GE(v.x, 60.0f - 0.01f);
        EXPECT_GE(v.y, 60.0f - 0.01f);
    }
    float area = 0;
    for (size_t i = 0; i < d.indices.size(); i += 3) {
        // The recorded vertices begin at the command's first one while the indices count from the
        // start of the buffer, so the difference is taken off.
        const int first = d.command.firstVertex;
        const PackedVertex& p = d.vertices.at(d.indices[i] - first);
        const PackedVertex& q = d.vertices.at(d.indices[i + 1] - first);
        const PackedVertex& r = d.vertices.at(d.indices[i + 2] - first);
        // Half the absolute cross product of two sides is the triangle's area, whichever way it
        // winds.
        area += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
    }
    // With u and v both at least 10, each leg runs from 10 to reach - 10, about 70.71 - 20 =
    // 50.71. The area is then about 1286. Comparing the sum finds missing or overlapping
    // triangles, which the bounds above would let through.
    const float leg = reach - 20.0f;
    EXPECT_NEAR(area, leg * leg / 2, 0.5f);
}

TEST_F(GraphicsTest, BottomClipEntryAndNestedClips) {
    ASSERT_TRUE(g->Begin());
    // Only the bottom entry: 1024 units around the area.
    EXPECT_EQ(g->GetClipStack().Count(), 1);
    EXPECT_EQ(*g->GetClipStack()[0]->whole, Rectf(-1024, -1024, 2427 + 2048, 768 + 2048));
    // A quad reaching far to the left is cut 1024 units outside the area.
    PositionedSettings wide = Sprite(frameA, -3000, 0);
    // Runs from -3000 to 100, crossing only the left edge of the bottom entry, so the right edge
    // must come out unchanged.
    wide.SetClipRect(Rectf(0, 0, 3100, 10));
    DrawSprite(wide);
    ASSERT_EQ(g->GetCommandCount(), 1);
    const PackedVertex* v = g->GetCommand(0).GetVertexData();
    EXPECT_FLOAT_EQ(v[0].x, -1024.0f);
    EXPECT_FLOAT_EQ(v[1].x, 100.0f);

    Matrix3x3 t;
    t.SetTranslation(5, 5);
    g->PushTransform(t);
    // The bottom entry does not cut this rectangle; the translation by (5, 5) is the only change
    // to it.
    g->PushClipRect(Rectf(0, 0, 50, 50));  // used as it is, only moved
    EXPECT_EQ(*g->GetClipStack()[1]->whole, Rectf(5, 5, 50, 50));
    // Moved, it runs from 25 to 125 on both axes. The entry below ends at 55, which leaves 30 by
    // 30 from (25, 25).
    g->PushClipRect(Rectf(20, 20, 100, 100));  // intersected with the first
    EXPECT_EQ(*g->GetClipStack()[2]->whole, Rectf(25, 25, 30, 30));
    // Clips and transforms are popped in the reverse order of their pushes, which leaves only the
    // bottom entry.
    g->PopClipShape();
    g->PopClipShape();
    g->PopTransform();
    g->End();
}

TEST_F(GraphicsTest, AreaIsAtLeast2427Wide) {
    // The window is made smaller than the target. The area still takes its height of 768 from the
    // target, not 600 from the framebuffer, and its width is raised to 2427.
    renderer.window.framebufferWidth = 800;
    renderer.window.framebufferHeight = 600;
    renderer.window.scaleFactor = 2.0f;
    ASSERT_TRUE(g->Begin());
    EXPECT_EQ(g->GetArea(), Rectf(0, 0, 2427, 768));
    // The scaled area is the area times the window's factor of 2: 2427 * 2 = 4854 and 768 * 2 =
    // 1536.
    EXPECT_EQ(g->GetScaledArea(), Rectf(0, 0, 4854, 1536));
    g->End();
}

TEST_F(GraphicsTest, RoundPosRoundsHalvesDown) {
    ASSERT_TRUE(g->Begin());
    PositionedSettings s = Sprite(frameA, 10.5f, 0);
    s.SetRoundPos(true);
    DrawSprite(s);
    // 10.5 goes down to 10, where the usual rounding of halves would give 11; just above the half
    // it goes up to 11.
    s.x = 10.6f;
    DrawSprite(s);
    g->End();
    ASSERT_EQ(renderer.draws.size(), 1u);
    EXPECT_FLOAT_EQ(renderer.draws[0].vertices[0].x, 10.0f);
    EXPECT_FLOAT_EQ(renderer.draws[0].vertices[4].x, 11.0f);
}

TEST_F(GraphicsTest, ColourStackAndIgnoreParentsAlpha) {
    ASSERT_TRUE(g->Begin());
    // The pushed alpha multiplies the sprite's own as its vertices are coloured. The flagged
    // sprite skips that step and stays opaque.
    g->PushAlpha(0.5f);
    PositionedSettings s = Sprite(frameA, 0, 0);
    DrawSprite(s);
    s.SetFlag(ignoreParentsAlpha, true);
    DrawSprite(s);
    g->PopColor();
    g->End();
    // Colour is stored in the vertices, so sprites of different alpha can still share a draw.
    ASSERT_EQ(renderer.draws.size(), 1u);
    // The top byte of the packed colour is alpha, and half of 255 rounds up to 128, or 0x80.
    EXPECT_EQ(renderer.draws[0].vertices[0].color >> 24, 0x80u);
    EXPECT_EQ(renderer.draws[0].vertices[4].color >> 24, 0xFFu);

    g->PushRGB(1, 0, 0);
    g->PushColor(Color(1.0f, 0.5f, 1.0f, 1.0f));
    // An entry holds the product of the pushed colour and the one beneath: red 1 * 0.5, green and
    // blue 0 * 1. Index 1 is right only because the earlier PopColor emptied the stack.
    EXPECT_EQ(g->GetColorStack()[1], Color(1.0f, 0.5f, 0.0f, 0.0f));
}

TEST_F(GraphicsTest, AnchorCenteredSpriteRotatesAboutItsCentre) {
    auto frame = std::make_shared<ImageFrame>(utf8string("f"), 0, 0, 100, 50, 100, 50, 0, 0, 100, 50);
    auto data = std::make_shared<RecordingImageData>(&renderer, "c.png", 100, 50);
    frame->SetImageData(data);
    // With its centre at (200, 100), a frame of 100 by 50 spans 150 to 250 across and starts at 75
    // down.
    PositionedSettings s = Sprite(frame, 200, 100);
    s.SetAnchorKind(AnchorPoint::Center);
    ASSERT_TRUE(g->Begin());
    DrawSprite(s);
    s.SetRotation(3.14159265f);
    DrawSprite(s);
    g->End();
    // The turned sprite joins the straight one because positions are transformed before they are
    // stored, so the rotation is no state of the command.
    ASSERT_EQ(renderer.draws.size(), 1u);
    const auto& v = renderer.draws[0].vertices;
    EXPECT_FLOAT_EQ(v[0].x, 150.0f);
    EXPECT_FLOAT_EQ(v[0].y, 75.0f);
    EXPECT_FLOAT_EQ(v[2].x, 250.0f);
    // Turned half way round the centre: the quad covers the same area.
    float minX = 1e9f, maxX = -1e9f;
    // Vertices 4 to 7 belong to the turned sprite. The half turn exchanges opposite corners, so
    // the extent is compared instead of single corners.
    for (int k = 4; k < 8; ++k) {
        minX = std::min(minX, v[k].x);
        maxX = std::max(maxX, v[k].x);
    }
    EXPECT_NEAR(minX, 150.0f, 1e-3f);
    EXPECT_NEAR(maxX, 250.0f, 1e-3f);
}

TEST_F(GraphicsTest, TrimmedFramesAreNarrowedAndMapped) {
    // 40x20 pixels drawn at offset (10, 5) inside a 64x32 full size, from a
    // 128x64 texture at (64, 32).
    auto data = std::make_shared<RecordingImageData>(&renderer, "t.png", 128, 64);
    auto frame = std::make_shared<ImageFrame>(data, 64, 32, 40, 20, 40, 20, 10, 5, 64, 32);
    // The settings give the full 64 by 32 size, and drawing narrows the quad to the 40 by 20 part
    // that has pixels, from (10, 5) to (50, 25).
    PositionedSettings s = Sprite(frame, 0, 0);
    ASSERT_TRUE(g->Begin());
    DrawSprite(s);
    g->End();
    ASSERT_EQ(renderer.draws.size(), 1u);
    const auto& v = renderer.draws[0].vertices;
    EXPECT_FLOAT_EQ(v[0].x, 10.0f);
    EXPECT_FLOAT_EQ(v[0].y, 5.0f);
    EXPECT_FLOAT_EQ(v[2].x, 50.0f);
    EXPECT_FLOAT_EQ(v[2].y, 25.0f);
    // Texture coordinates follow the part inside the texture: u runs from 64 / 128 to (64 + 40) /
    // 128, and v ends at (32 + 20) / 64.
    EXPECT_FLOAT_EQ(v[0].u, 0.5f);
    EXPECT_FLOAT_EQ(v[2].u, 104.0f / 128.0f);
    EXPECT_FLOAT_EQ(v[2].v, 52.0f / 64.0f);
}

// A fan of n points makes n - 2 triangles around its first point, so five points give three
// triangles and nine indices.
TEST_F(GraphicsTest, FanSetOfFivePoints) {
    ASSERT_TRUE(g->Begin());
    VertexFans fans;
    VertexFans::Fan& fan = fans.AddFan();
    const float pts[5][2] = {{0, 0}, {10, 0}, {15, 5}, {10, 10}, {0, 10}};
    for (const auto& p : pts) {
        Vertex v;
        v.x = p[0];
        v.y = p[1];
        fan.PushBack(v);
    }
    fans.AddFan();  // an empty fan reserves two vertices and draws nothing
    g->SubmitFans(fans, nullptr, true);
    ASSERT_EQ(g->GetCommandCount(), 1);
    // Room is reserved as the number of triangles plus two vertices for each fan: five for the
    // first and two for the empty one.
    EXPECT_EQ(g->GetCommand(0).vertexCount, 3 + 2 * 2);
    g->End();
    ASSERT_EQ(renderer.draws.size(), 1u);
    EXPECT_EQ(renderer.draws[0].command.indexCount, 9);
    const std::vector<uint16_t> expected = {0, 1, 2, 0, 2, 3, 0, 3, 4};
    EXPECT_EQ(renderer.draws[0].indices, expected);
}

// An inner pass is begun, drawn and ended while the outer one is still recording. Both place
// geometry in the same buffers.
TEST_F(GraphicsTest, PassProtocolAndNestedContexts) {
    auto inner = std::make_shared<RecordingTarget>(&renderer, 64, 64);
    auto innerG = inner->CreateGraphics();
    ASSERT_TRUE(g->Begin());
    DrawSprite(Sprite(frameA, 0, 0));
    // A nested pass reserves its geometry between the outer pass's commands.
    ASSERT_TRUE(innerG->Begin());
    EXPECT_EQ(Graphics::GetActiveContexts().Count(), 2);
    innerG->CopySettings(Sprite(frameA, 0, 0));
    innerG->Draw();
    // Forgets the calls made so far, so that the list below holds only what the inner End does, in
    // order.
    renderer.calls.clear();
    EXPECT_TRUE(innerG->End());
    const std::vector<std::string> innerCalls = {"SetActiveTarget", "SetClipRect", "SetupViewport", "DrawCommand"};
    EXPECT_EQ(renderer.calls, innerCalls);
    EXPECT_EQ(inner->binds, 1);
    EXPECT_EQ(inner->unbinds, 1);
    // The buffer must still be open after the inner End, because the outer pass has more to write.
    EXPECT_EQ(renderer.GetVertexBuffer()->GetLockCount(), 1);  // reopened for the outer pass
    // Lands at vertex 8: the first outer quad took 0 to 3 and the inner one 4 to 7.
    DrawSprite(Sprite(frameA, 100, 0));
    // Drops the inner pass's draw, leaving only what the outer End sends.
    renderer.ClearRecords();
    EXPECT_TRUE(g->End());
    // The outer commands are not contiguous any more: two calls, each its own quad.
    ASSERT_EQ(renderer.draws.size(), 2u);
    EXPECT_EQ(renderer.draws[0].command.firstVertex, 0);
    EXPECT_EQ(renderer.draws[1].command.firstVertex, 8);
    // Indices are absolute positions in the buffer, so the second quad's start at 8 although its
    // draw holds just four vertices.
    EXPECT_EQ(renderer.draws[1].indices[0], 8);
    EXPECT_EQ(renderer.calls.back(), "ClearClipRect");  // back on the main target
    EXPECT_EQ(renderer.GetActiveTarget(), renderer.GetMainTarget());
    EXPECT_EQ(Graphics::GetActiveContexts().Count(), 0);
    EXPECT_EQ(renderer.GetVertexBuffer()->GetLockCount(), 0);
}

TEST_F(GraphicsTest, EndedPassKeepsNoTextureAlive) {
    // A weak pointer does not keep the image alive, so it expires only if the ended pass, like the
    // owners released below, no longer holds it.
    std::weak_ptr<ImageData> watch = imageB;
    ASSERT_TRUE(g->Begin());
    DrawSprite(Sprite(frameB, 0, 0));
    g->End();
    renderer.ClearRecords();  // the recorder's own copies
    g->ResetSettings();       // the settings copied from the sprite
    frameB.reset();
    imageB.reset();
    EXPECT_TRUE(watch.expired());
}

TEST_F(GraphicsTest, WithoutBuffersNothingIsRecorded) {
    renderer.ReleaseResources();  // drops the buffers
    auto t = std::make_shared<RecordingTarget>(&renderer, 100, 100);
    auto ctx = t->CreateGraphics();
    // Begin reports the failure, yet a caller that ignores it can go on: Draw records nothing and
    // End still returns true.
    EXPECT_FALSE(ctx->Begin());
    ctx->CopySettings(Sprite(frameA, 0, 0));
    ctx->Draw();
    EXPECT_EQ(ctx->GetCommandCount(), 0);
    EXPECT_TRUE(ctx->End());
    EXPECT_TRUE(renderer.draws.empty());
}

TEST_F(GraphicsTest, ContextWithoutTargetLogsAndNeverDraws) {
    // In place before the context is built, because the message comes from the constructor.
    LogCapture capture;
    Graphics orphan(&renderer, nullptr);
    EXPECT_NE(capture.Text().find("No rendertarget given."), std::string::npos);
    EXPECT_NE(capture.Text().find("[KX::Graphics::Graphics]"), std::string::npos) << capture.Text();
    // Unlike the context without buffers, this one does open a pass; it is the missing target that
    // leaves nothing drawn at End.
    ASSERT_TRUE(orphan.Begin());
    orphan.CopySettings(Sprite(frameA, 0, 0));
    orphan.Draw();
    EXPECT_TRUE(orphan.End());
    EXPECT_TRUE(renderer.draws.empty());
}

TEST_F(GraphicsTest, ColorKindFillsAndClips) {
    ASSERT_TRUE(g->Begin());
    PositionedSettings s;
    s.SetClipRect(Rectf(0, 0, 20, 20));
    s.SetDrawKind(eDrawColor);
    s.SetColor(Color(0.5f, 1.0f, 0.0f, 0.0f));
    g->PushClipRect(Rectf(0, 0, 10, 100));
    DrawSprite(s);
    // Joins the draw of the sprite before it: both are untextured fills, and the context still has
    // that sprite's settings.
    g->FillRectangle(Rectf(0, 0, 5, 5));
    g->PopClipShape();
    g->End();
    ASSERT_EQ(renderer.draws.size(), 1u);
    const RecordedDraw& d = renderer.draws[0];
    EXPECT_EQ(d.command.texture, nullptr);
    // There is no image to bring alpha in, so the blending comes from the colour's alpha of 0.5.
    EXPECT_TRUE(d.command.blended);
    // The square of 20 is cut by the clip rectangle, which is only 10 wide.
    EXPECT_FLOAT_EQ(d.vertices[1].x, 10.0f);
    EXPECT_EQ(d.vertices[0].color, Color(0.5f, 1.0f, 0.0f, 0.0f).packed);
}

TEST_F(GraphicsTest, DeclinedGeometryWritesNoIndices) {
    renderer.declinesGeometry = true;
    ASSERT_TRUE(g->Begin());
    uint16_t* indices = static_cast<uint16_t*>(renderer.GetIndexBuffer()->GetData());
    // A marker where the first index of the quad would go. It survives only if the indices are
    // left unwritten once the renderer declines the vertices.
    indices[0] = 0xBEEF;
    DrawSprite(Sprite(frameA, 0, 0));
    EXPECT_EQ(indices[0], 0xBEEF);
    // The quad was offered to the renderer once and not tried again.
    EXPECT_EQ(renderer.uploads, 1);
    g->End();
}

// Sprites with multiplied shadows beside them, apart from each other: the
// sprites are drawn in one call and the shadows in another, each command's
// vertices and indices moved with it and handed to the renderer again.
TEST_F(GraphicsTest, ApartCommandsOfOneBlendModeAreDrawnTogether) {
    ASSERT_TRUE(g->Begin());
    for (float x : {0.0f, 200.0f}) {
        DrawSprite(Sprite(frameA, x, 0));
        PositionedSettings shadow = Sprite(frameB, x + 100, 0);
        shadow.SetBlendMode(eBlendMultiply);
        DrawSprite(shadow);
    }
    EXPECT_EQ(renderer.uploads, 4);
    g->End();
    ASSERT_EQ(renderer.draws.size(), 2u);
    const RecordedDraw& sprites = renderer.draws[0];
    const RecordedDraw& shadows = renderer.draws[1];
    EXPECT_EQ(sprites.command.texture.get(), imageA.get());
    EXPECT_EQ(shadows.command.blendMode, eBlendMultiply);
    // Recorded order was sprite, shadow, sprite, shadow. The second sprite moves from vertices 8
    // to 11 down to 4 to 7 and trades places with the first shadow, so the shadows start after two
    // quads: 8 vertices and 12 indices.
    EXPECT_EQ(shadows.command.firstVertex, 8);
    EXPECT_EQ(shadows.command.firstIndex, 12);
    const std::vector<uint16_t> sprite = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    const std::vector<uint16_t> shadow = {8, 9, 10, 8, 10, 11, 12, 13, 14, 12, 14, 15};
    EXPECT_EQ(sprites.indices, sprite);
    EXPECT_EQ(shadows.indices, shadow);
    const float left[4] = {0.0f, 200.0f, 100.0f, 300.0f};
    // Quads 0 and 1 are the sprites and 2 and 3 the shadows, matching the order of the left edges.
    // Corner 2 lies one sprite width further right.
    for (int quad = 0; quad < 4; ++quad) {
        const std::vector<PackedVertex>& v = quad < 2 ? sprites.vertices : shadows.vertices;
        EXPECT_FLOAT_EQ(v[size_t(quad % 2) * 4].x, left[quad]) << quad;
        EXPECT_FLOAT_EQ(v[size_t(quad % 2) * 4 + 2].x, left[quad] + 64.0f) << quad;
    }
    // The two that moved are handed over again at their new places.
    EXPECT_EQ(renderer.uploads, 6);
}

// A sprite over the shadow before it, and a line between two sprites: the
// commands stay in the order they were recorded.
TEST_F(GraphicsTest, NoCommandPassesOneItOverlapsOrALine) {
    struct Case {
        const char* what;
        bool line;
        float lastX;
    };
    // The shadow spans 100 to 164, so a sprite at 120 covers part of it and would end up beneath
    // if drawn earlier. At 300 it touches nothing, and the line, which is also clear of it, is
    // what holds it back.
    const Case cases[] = {{"over the shadow", false, 120.0f}, {"past a line", true, 300.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        renderer.ClearRecords();
        ASSERT_TRUE(g->Begin());
        DrawSprite(Sprite(frameA, 0, 0));
        PositionedSettings shadow = Sprite(frameB, 100, 0);
        shadow.SetBlendMode(eBlendMultiply);
        DrawSprite(shadow);
        if (c.line) {
            // Clears the shadow's image and multiply mode from the context, so the line is drawn
            // plainly.
            g->ResetSettings();
            g->DrawLine(500, 500, 510, 500);
        }
        DrawSprite(Sprite(frameA, c.lastX, 0));
        g->End();
        // Nothing joins: two sprites and a shadow, with the line as a fourth draw in the second
        // row.
        ASSERT_EQ(renderer.draws.size(), c.line ? 4u : 3u);
        EXPECT_EQ(renderer.draws[1].command.blendMode, eBlendMultiply);
        EXPECT_FLOAT_EQ(renderer.draws.back().vertices[0].x, c.lastX);
        // The three sprites are handed over once each. A moved command would be handed over again,
        // and a line's vertices are not uploaded.
        EXPECT_EQ(renderer.uploads, 3);
    }
}
