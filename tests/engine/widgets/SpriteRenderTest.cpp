// Sprites drawn for real (Mesa under Xvfb): a picture of four known colours,
// turned and scaled about its pivot, lands where the transform puts its
// corners; a sprite that skips screenshots is left out of the application
// renderer's screenshot pass and drawn in every other frame.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/framework/Application.h"
#include "engine/framework/GameNode.h"
#include "engine/framework/GameTree.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/Message.h"
#include "engine/framework/MessageTypes.h"
#include "engine/framework/TaskRender.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ImageDataOpenGLES2.h"
#include "engine/graphics/RenderState.h"
#include "engine/script/LuaState.h"
#include "engine/widgets/Sprite.h"
#include "tests/engine/framework/ApplicationTestSupport.h"
#include "tests/support/DisplayTurn.h"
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

// 100 x 50: red, green / blue, yellow quarters.
std::shared_ptr<Image> Quarters(Renderer& renderer) {
    auto data =
        renderer.CreateImageData("quarters", ImageDataOpenGLES2::kDroppableCopy, 100, 50, RGBA_32_8888, 0, true);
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

// A frame read back: RGBA rows, the top row first.
struct Shot {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;
};

Shot ReadBack(const std::shared_ptr<ImageData>& image) {
    Shot shot;
    shot.width = int(image->GetWidth());
    shot.height = int(image->GetHeight());
    EXPECT_TRUE(image->Lock(Lockable::kRead));
    for (int y = 0; y < shot.height; ++y) {
        const uint8_t* row = image->GetPixels() + size_t(y) * image->GetStride();
        shot.bytes.insert(shot.bytes.end(), row, row + size_t(shot.width) * 4);
    }
    image->Unlock();
    return shot;
}

// One frame of the tree as the render task draws it, read back before it is shown.
Shot Frame(TaskRender& task, Renderer& renderer) {
    renderer.BeginFrame();
    task.RenderOneFrame(renderer.GetBackBufferGraphics());
    Shot shot = ReadBack(renderer.Screenshot());
    renderer.EndFrame();
    return shot;
}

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

    std::shared_ptr<Image> Quarters() { return ::Quarters(*renderer); }

    Shot Draw() {
        TaskRender task(root, renderer.get());
        return Frame(task, *renderer);
    }
};

struct ProcessEnded {
    int code;
};

// Throws where a failed start would end the process.
class ShotApplication : public Application {
public:
    ShotApplication() : Application("script/Application.lua") {}
    [[noreturn]] void EndProcess(int exitCode) override { throw ProcessEnded{exitCode}; }
};

// The application with its renderer, node tree and frame tasks, made by its
// commands. It draws into the test's window: its own game window would end
// GLFW when it goes, unloading the driver before the leak check runs.
struct RunningApplication {
    GLWindow window{kSize, kSize};
    test::ContentFolder content;
    std::unique_ptr<ShotApplication> application;

    bool Open() {
        if (!window.IsOpen()) return false;
        content.WriteScript("");
        application = std::make_unique<ShotApplication>();
        if (!application->DetermineWorkingDirectory("script/Application.lua")) return false;
        application->InitScripting();
        for (const char* entry : {"{ name = 'Renderer' }", "{ name = 'GameTree' }"})
            application->ParseCommand(Lua().DoString(std::string("return ") + entry));
        application->StartTasks();
        if (!application->GetRenderer() || !application->GetRenderTask() || !application->GetTreeRoot()) return false;
        // The renderer's programs and buffers, as the resource command makes
        // them once the resource lists are read.
        application->GetRenderer()->Reset();
        return true;
    }

    LuaState& Lua() { return *application->GetLuaState(); }
    Renderer& GetRenderer() { return *application->GetRenderer(); }
    GameNode* Root() { return application->GetTreeRoot().Get(); }
};

void ExpectPixel(const Shot& shot, float fx, float fy, Rgb want, const char* what) {
    const int x = static_cast<int>(std::floor(fx));
    const int y = static_cast<int>(std::floor(fy));
    ASSERT_TRUE(x >= 0 && x < shot.width && y >= 0 && y < shot.height) << what;
    const uint8_t* p = &shot.bytes[(size_t(y) * shot.width + x) * 4];
    EXPECT_TRUE(std::abs(p[0] - want.r) <= 2 && std::abs(p[1] - want.g) <= 2 && std::abs(p[2] - want.b) <= 2)
        << what << " at (" << x << ", " << y << "): got " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
}

TEST(SpriteRender, TurnedAndScaledAboutItsPivotTheCornersLandWhereComputed) {
    Scene s;
    if (!s.Open()) FAIL() << "no OpenGL window: " << s.window.GetError();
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
    const Shot shot = s.Draw();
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
    RunningApplication a;
    if (!a.window.IsOpen()) FAIL() << "no OpenGL window: " << a.window.GetError();
    ASSERT_TRUE(a.Open());
    auto picture = Quarters(a.GetRenderer());
    SmartPtr<Sprite> shown(new Sprite(10.0f, 10.0f, picture));
    SmartPtr<Sprite> hidden(new Sprite(120.0f, 120.0f, picture));
    hidden->Setup(a.Lua().DoString("return { SkipScreenshot = true }"));
    EXPECT_EQ(hidden->GetRenderMaskBits() & Sprite::kScreenshotBit, 0u);
    a.Root()->AddChild(shown.Get());
    a.Root()->AddChild(hidden.Get());
    TaskRender& task = *a.application->GetRenderTask();

    const Shot frame = Frame(task, a.GetRenderer());
    ExpectPixel(frame, 15.0f, 15.0f, kRed, "ordinary frame, first sprite");
    ExpectPixel(frame, 125.0f, 125.0f, kRed, "ordinary frame, flagged sprite");

    // The screenshot pass draws the tree again with the mask and reads it back.
    const Shot screenshot = ReadBack(a.GetRenderer().RenderScreenshot(Sprite::kScreenshotBit));
    EXPECT_EQ(screenshot.width, frame.width);
    EXPECT_EQ(screenshot.height, frame.height);
    ExpectPixel(screenshot, 15.0f, 15.0f, kRed, "screenshot, first sprite");
    ExpectPixel(screenshot, 125.0f, 125.0f, kBlack, "screenshot, flagged sprite");
    ExpectPixel(screenshot, 215.0f, 165.0f, kBlack, "screenshot, flagged sprite's far corner");
    EXPECT_EQ(TaskRender::GetGlobalRenderMask(), 0u);

    // The mask was only for that pass.
    const Shot next = Frame(task, a.GetRenderer());
    ExpectPixel(next, 125.0f, 125.0f, kRed, "next frame, flagged sprite");
    EXPECT_TRUE(GLWindow::DrainGLErrors().empty());
}

// The window and the renderer alone, with no resource lists: the first frame
// draws, and the reset that a full-screen switch asks for draws the same.
TEST(SpriteRender, AWindowAndARendererDrawTheFirstFrameAndTheSameAfterAReset) {
    KX::Test::DisplayTurn turn;  // its window opens on the shared display
    test::ContentFolder content;
    content.WriteScript("");
    test::GameWindowKeeper window;
    ShotApplication application;
    ASSERT_TRUE(application.DetermineWorkingDirectory("script/Application.lua"));
    application.InitScripting();
    LuaState& lua = *application.GetLuaState();
    for (const char* entry :
         {"{ name = 'GameWindow', width = 320, height = 240, unitWidth = 320, unitHeight = 240, fullScreen = false }",
          "{ name = 'Renderer' }", "{ name = 'GameTree' }"})
        application.ParseCommand(lua.DoString(std::string("return ") + entry));
    if (!application.GetGameWindow()) FAIL() << "no window on this display";
    window.Keep(application.GetGameWindow());
    ASSERT_TRUE(application.GetRenderer());
    application.StartTasks();
    ASSERT_TRUE(application.GetRenderTask());
    SmartPtr<Sprite> box(new Sprite(40.0f, 30.0f, 100.0f, 50.0f));
    box->SetDrawKind(eDrawColor);
    box->SetColor(Color(1.0f, 1.0f, 0.0f, 1.0f));
    application.GetTreeRoot()->AddChild(box.Get());
    const Rgb kMagenta{255, 0, 255};

    // The window may be made larger to suit the screen; units scale with it.
    const auto expectBox = [&](const Shot& shot, const char* when) {
        SCOPED_TRACE(when);
        const float s = float(shot.width) / 320.0f;
        EXPECT_EQ(shot.height * 320, shot.width * 240);
        ExpectPixel(shot, 42.0f * s, 32.0f * s, kMagenta, "top-left inside");
        ExpectPixel(shot, 137.0f * s, 77.0f * s, kMagenta, "bottom-right inside");
        ExpectPixel(shot, 90.0f * s, 55.0f * s, kMagenta, "middle");
        ExpectPixel(shot, 38.0f * s, 55.0f * s, kBlack, "left of it");
        ExpectPixel(shot, 90.0f * s, 82.0f * s, kBlack, "below it");
    };
    const Shot first = Frame(*application.GetRenderTask(), *application.GetRenderer());
    expectBox(first, "first frame");
    application.SendMessage(Message(eMsgFullscreenChanged), nullptr);
    const Shot afterReset = Frame(*application.GetRenderTask(), *application.GetRenderer());
    expectBox(afterReset, "after the reset");
    EXPECT_EQ(first.bytes, afterReset.bytes);
    GameNode::Detach(box.Get());
}

}  // namespace
