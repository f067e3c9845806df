// Sprites drawn for real (Mesa under Xvfb): a picture of four known colours,
// turned and scaled about its pivot, lands where the transform puts its
// corners; a sprite that skips screenshots is left out of the screenshot pass.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/framework/GameNode.h"
#include "engine/framework/TaskRender.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ImageDataOpenGLES2.h"
#include "engine/widgets/Sprite.h"
#include "tests/engine/widgets/SpriteTestSupport.h"
#include "tests/support/GLWindow.h"
#include "tests/support/WindowRenderer.h"

namespace {

using namespace KX;
using TestSupport::GLWindow;
using TestSupport::WindowRenderer;

constexpr int kSize = 256;

struct Rgb {
    uint8_t r, g, b;
};
constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0}, kBlack{0, 0, 0};

struct Scene {
    GLWindow window{kSize, kSize};
    std::unique_ptr<WindowRenderer> renderer;
    SmartPtr<GameNode> root{new GameNode("root")};

    bool Open() {
        if (!window.IsOpen()) return false;
        renderer = std::make_unique<WindowRenderer>(window);
        renderer->SetPixelMetrics(kSize, kSize);
        EXPECT_EQ(renderer->Initialize(), 0);
        EXPECT_EQ(renderer->Reset(), 0);
        return true;
    }

    // 100 x 50: red, green / blue, yellow quarters.
    std::shared_ptr<Image> Quarters() {
        auto data = renderer->CreateImageData("quarters", ImageDataOpenGLES2::kDroppableCopy, 100, 50, RGBA_32_8888,
                                              0, true);
        EXPECT_TRUE(data->Lock(Lockable::kWrite));
        for (int y = 0; y < 50; ++y) {
            for (int x = 0; x < 100; ++x) {
                const Rgb c = y < 25 ? (x < 50 ? kRed : kGreen) : (x < 50 ? kBlue : kYellow);
                const uint8_t px[4] = {c.r, c.g, c.b, 255};
                std::memcpy(data->GetPixels() + y * data->GetStride() + x * 4, px, 4);
            }
        }
        data->Unlock();
        return std::make_shared<Image>(data, 1, 1);
    }

    // One frame of the tree with the given global render mask, read back.
    std::vector<uint8_t> Shot(uint32_t mask) {
        TaskRender task(root, renderer.get());
        TaskRender::SetGlobalRenderMask(mask);
        renderer->BeginFrame();
        task.RenderOneFrame(renderer->GetBackBufferGraphics());
        TaskRender::SetGlobalRenderMask(0);
        auto shot = renderer->Screenshot();
        EXPECT_TRUE(shot->Lock(Lockable::kRead));
        std::vector<uint8_t> bytes(shot->GetPixels(), shot->GetPixels() + kSize * kSize * 4);
        shot->Unlock();
        renderer->EndFrame();
        return bytes;
    }
};

void ExpectPixel(const std::vector<uint8_t>& shot, float fx, float fy, Rgb want, const char* what) {
    const int x = static_cast<int>(std::floor(fx));
    const int y = static_cast<int>(std::floor(fy));
    ASSERT_TRUE(x >= 0 && x < kSize && y >= 0 && y < kSize) << what;
    const uint8_t* p = &shot[(size_t(y) * kSize + x) * 4];
    EXPECT_TRUE(std::abs(p[0] - want.r) <= 2 && std::abs(p[1] - want.g) <= 2 && std::abs(p[2] - want.b) <= 2)
        << what << " at (" << x << ", " << y << "): got " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
}

TEST(SpriteRender, TurnedAndScaledAboutItsPivotTheCornersLandWhereComputed) {
    Scene s;
    if (!s.Open()) GTEST_SKIP() << "no OpenGL window: " << s.window.GetError();
    SmartPtr<Sprite> sprite(new Sprite(100.0f, 60.0f, s.Quarters()));
    s.root->AddChild(sprite.Get());
    ASSERT_EQ(sprite->GetSize(), Pointf(100.0f, 50.0f));
    sprite->SetPivotKind(AnchorPoint::Center);
    sprite->SetRotation(1.5707964f);
    sprite->SetUniformScale(1.5f);

    // A picture point q goes to R(90) S(1.5) (q - pivot) + pivot + position.
    auto expected = [](float qx, float qy) {
        const float px = (qx - 50.0f) * 1.5f;
        const float py = (qy - 25.0f) * 1.5f;
        return Pointf(-py + 50.0f + 100.0f, px + 25.0f + 60.0f);
    };
    struct Corner {
        float qx, qy;
        Rgb color;
        const char* what;
    };
    const Corner corners[] = {
        {5.0f, 5.0f, kRed, "top-left"},
        {95.0f, 5.0f, kGreen, "top-right"},
        {5.0f, 45.0f, kBlue, "bottom-left"},
        {95.0f, 45.0f, kYellow, "bottom-right"},
    };
    const std::vector<uint8_t> shot = s.Shot(0);
    for (const Corner& c : corners) {
        const Pointf p = expected(c.qx, c.qy);
        const Pointf engine = sprite->LocalToGlobal(c.qx, c.qy, true);
        EXPECT_NEAR(engine.x, p.x, 1e-3) << c.what;
        EXPECT_NEAR(engine.y, p.y, 1e-3) << c.what;
        ExpectPixel(shot, p.x, p.y, c.color, c.what);
    }
    // Just outside the turned picture, and where it was before turning.
    ExpectPixel(shot, expected(-5.0f, 25.0f).x, expected(-5.0f, 25.0f).y, kBlack, "left of the picture");
    ExpectPixel(shot, 105.0f, 65.0f, kBlack, "where the unturned corner was");
    EXPECT_TRUE(GLWindow::DrainGLErrors().empty());
}

TEST(SpriteRender, SpriteThatSkipsScreenshotsIsMissingFromTheScreenshotPass) {
    Scene s;
    if (!s.Open()) GTEST_SKIP() << "no OpenGL window: " << s.window.GetError();
    KXTest::SpriteWorld w;
    auto picture = s.Quarters();
    w.Expose("picture", picture);
    Sprite* shown = w.Make("{ class = 'Sprite', x = 10, y = 10, image = picture }");
    Sprite* hidden = w.Make("{ class = 'Sprite', x = 120, y = 120, image = picture, SkipScreenshot = true }");
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->GetRenderMaskBits() & Sprite::kScreenshotBit, 0u);
    s.root->AddChild(shown);
    s.root->AddChild(hidden);

    const std::vector<uint8_t> frame = s.Shot(0);
    ExpectPixel(frame, 15.0f, 15.0f, kRed, "ordinary frame, first sprite");
    ExpectPixel(frame, 125.0f, 125.0f, kRed, "ordinary frame, flagged sprite");

    const std::vector<uint8_t> screenshot = s.Shot(Sprite::kScreenshotBit);
    ExpectPixel(screenshot, 15.0f, 15.0f, kRed, "screenshot, first sprite");
    ExpectPixel(screenshot, 125.0f, 125.0f, kBlack, "screenshot, flagged sprite");
    ExpectPixel(screenshot, 215.0f, 165.0f, kBlack, "screenshot, flagged sprite's far corner");
}

}  // namespace
