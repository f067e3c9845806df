// The highlight pass drawn for real (Mesa under Xvfb): the object is drawn a
// second time, added onto itself at the highlight's strength.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/framework/TaskRender.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ImageDataOpenGLES2.h"
#include "source/cm/objects/Object.h"
#include "tests/source/cm/objects/ObjectTestSupport.h"
#include "tests/support/GLWindow.h"
#include "tests/support/WindowRenderer.h"

namespace {

using KX::TestSupport::GLWindow;
using KX::TestSupport::WindowRenderer;

// Draws an object into a real GL window and reads one pixel back to measure the highlight pass.
// One helper builds a plain coloured image; the other renders a single frame of a node tree and
// samples it. The test compares the same pixel without a highlight, at half strength, and with
// highlighting turned off.
constexpr int kSize = 64;

class ObjectRenderTest : public CmTest::ObjectFixture {};

// A 20 x 20 picture of one opaque colour.
std::shared_ptr<KX::Image> Plain(KX::Renderer& renderer, uint8_t r, uint8_t g, uint8_t b) {
    auto data =
        renderer.CreateImageData("plain", KX::ImageDataOpenGLES2::kDroppableCopy, 20, 20, KX::RGBA_32_8888, 0, true);
    EXPECT_TRUE(data->Lock(KX::Lockable::kWrite));
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const uint8_t px[4] = {r, g, b, 255};
            // Rows are placed by the stride and not by 20 * 4 bytes, because a row may be padded.
            std::memcpy(data->GetPixels() + y * data->GetStride() + x * 4, px, 4);
        }
    }
    data->Unlock();
    return std::make_shared<KX::Image>(data, 1, 1);
}

// The red, green and blue of the pixel at (x, y) of one frame of the tree.
std::array<int, 3> PixelOfFrame(WindowRenderer& renderer, KX::GameNode* root, int x, int y) {
    KX::TaskRender task(KX::SmartPtr<KX::GameNode>(root), &renderer);
    renderer.BeginFrame();
    task.RenderOneFrame(renderer.GetBackBufferGraphics());
    // The shot is taken before EndFrame, so it shows the frame that was just drawn.
    const std::shared_ptr<KX::ImageData> shot = renderer.Screenshot();
    std::array<int, 3> rgb{};
    EXPECT_TRUE(shot->Lock(KX::Lockable::kRead));
    const uint8_t* px = shot->GetPixels() + size_t(y) * shot->GetStride() + size_t(x) * 4;
    rgb = {px[0], px[1], px[2]};
    shot->Unlock();
    renderer.EndFrame();
    return rgb;
}

TEST_F(ObjectRenderTest, TheHighlightAddsTheObjectOntoItselfAtItsStrength) {
    GLWindow window(kSize, kSize);
    // A machine without a display fails this test; it is not skipped.
    if (!window.IsOpen()) FAIL() << "no GL window";
    WindowRenderer renderer(window);
    renderer.SetPixelMetrics(kSize, kSize);
    ASSERT_EQ(renderer.Initialize(), 0);
    ASSERT_EQ(renderer.Reset(), 0);

    KX::SmartPtr<KX::GameNode> root(new KX::GameNode("root"));
    KX::SmartPtr<Object> lamp(new Object());
    lamp->SetImage(Plain(renderer, 80, 40, 20));
    lamp->SetLocation(10.0f, 10.0f);
    root->AddChild(lamp.Get());
    world.State()->GetGlobals()["lamp"] = lamp->GetTable();

    auto near = [](std::array<int, 3> got, std::array<int, 3> want) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(got[i] - want[i]) > 3) return false;
        return true;
    };
    // The lamp covers 10 to 30 on both axes, so (20, 20) is its middle, well away from the edges.
    EXPECT_TRUE(near(PixelOfFrame(renderer, root.Get(), 20, 20), {80, 40, 20}));
    world.Run("lamp.highlightCurrentAlpha = 0.5");
    // At strength 0.5 half of each channel is added: 80 + 40 = 120, 40 + 20 = 60 and 20 + 10 = 30.
    EXPECT_TRUE(near(PixelOfFrame(renderer, root.Get(), 20, 20), {120, 60, 30}));
    // The second drawing needs another alpha and blend mode; both must be back at their old values
    // afterwards, or the next frame's normal pass would be drawn with them.
    EXPECT_FLOAT_EQ(lamp->GetColor().alpha, 1.0f);
    EXPECT_EQ(lamp->GetBlendMode(), 0);
    // The strength is still 0.5, so this flag alone must suppress the second drawing.
    world.Run("lamp.doHighlight = false");
    EXPECT_TRUE(near(PixelOfFrame(renderer, root.Get(), 20, 20), {80, 40, 20}));
    root = nullptr;
}

}  // namespace
