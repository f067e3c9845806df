// The pressed ingredient button drawn for real (Mesa under Xvfb): it shrinks
// towards its centre for the draw and keeps its own place and scale.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/framework/TaskRender.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ImageDataOpenGLES2.h"
#include "source/game/IngredientButton.h"
#include "tests/source/cm/ObjectTestSupport.h"
#include "tests/support/GLWindow.h"
#include "tests/support/WindowRenderer.h"

namespace {

using KX::TestSupport::GLWindow;
using KX::TestSupport::WindowRenderer;

constexpr int kSize = 64;

class IngredientButtonRenderTest : public CmTest::ObjectFixture {};

// A 20 x 20 picture of one opaque colour.
std::shared_ptr<KX::Image> Plain(KX::Renderer& renderer, uint8_t r, uint8_t g, uint8_t b) {
    auto data = renderer.CreateImageData("plain", KX::ImageDataOpenGLES2::kDroppableCopy, 20, 20, KX::RGBA_32_8888, 0,
                                         true);
    EXPECT_TRUE(data->Lock(KX::Lockable::kWrite));
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const uint8_t px[4] = {r, g, b, 255};
            std::memcpy(data->GetPixels() + y * data->GetStride() + x * 4, px, 4);
        }
    }
    data->Unlock();
    return std::make_shared<KX::Image>(data, 1, 1);
}

// The red of the pixels at (x, y) of one frame of the tree, one per point.
template <size_t N>
std::array<int, N> RedsOfFrame(WindowRenderer& renderer, KX::GameNode* root, const std::array<KX::Pointf, N>& points) {
    KX::TaskRender task(KX::SmartPtr<KX::GameNode>(root), &renderer);
    renderer.BeginFrame();
    task.RenderOneFrame(renderer.GetBackBufferGraphics());
    const std::shared_ptr<KX::ImageData> shot = renderer.Screenshot();
    std::array<int, N> reds{};
    EXPECT_TRUE(shot->Lock(KX::Lockable::kRead));
    for (size_t i = 0; i < N; ++i)
        reds[i] = shot->GetPixels()[size_t(points[i].y) * shot->GetStride() + size_t(points[i].x) * 4];
    shot->Unlock();
    renderer.EndFrame();
    return reds;
}

TEST_F(IngredientButtonRenderTest, APressedButtonShrinksTowardsItsCentreForTheDrawOnly) {
    GLWindow window(kSize, kSize);
    if (!window.IsOpen()) GTEST_SKIP() << "no GL window";
    WindowRenderer renderer(window);
    renderer.SetPixelMetrics(kSize, kSize);
    ASSERT_EQ(renderer.Initialize(), 0);
    ASSERT_EQ(renderer.Reset(), 0);

    KX::SmartPtr<KX::GameNode> root(new KX::GameNode("root"));
    KX::SmartPtr<IngredientButton> button(new IngredientButton());
    button->SetImage(Plain(renderer, 200, 0, 0));
    button->SetLocation(10.0f, 10.0f);
    button->SetMouseDownScale(0.5f);
    root->AddChild(button.Get());

    // A corner of the picture, its centre, and just inside the shrunk square.
    const std::array<KX::Pointf, 3> points{KX::Pointf(12, 12), KX::Pointf(20, 20), KX::Pointf(16, 16)};
    const std::array<int, 3> up = RedsOfFrame(renderer, root.Get(), points);
    EXPECT_GT(up[0], 150);
    EXPECT_GT(up[1], 150);
    button->SetMouseState(Object::MouseStatePressed);
    const std::array<int, 3> down = RedsOfFrame(renderer, root.Get(), points);
    EXPECT_LT(down[0], 50);
    EXPECT_GT(down[1], 150);
    EXPECT_GT(down[2], 150);
    EXPECT_FLOAT_EQ(button->GetX(), 10.0f);
    EXPECT_FLOAT_EQ(button->GetScaleX(), 1.0f);
    root = nullptr;
}

}  // namespace
