// Particles drawn for real: OpenGL (Mesa) in a window under Xvfb, an emitter
// run for 30 frames through the manager's device, read back from the screen.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Lockable.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/ImageData.h"
#include "engine/particles/ParticleLibrary.h"
#include "engine/particles/ParticleManager.h"
#include "engine/particles/kit/PyroFileWriter.h"
#include "engine/particles/kit/PyroLayout.h"
#include "tests/engine/particles/PyroFixtures.h"
#include "tests/support/GLWindow.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/WindowRenderer.h"

namespace {

using namespace KX;
using TestSupport::GLWindow;
using TestSupport::WindowRenderer;

// Serves as width and height of the window and as the row length when the pixels are read back.
constexpr int kSize = 128;

// Covers the whole path: the effect data is written to a file, loaded by the library, drawn
// through the manager's device and judged by the pixels of the last frame.
TEST(ParticleDrawing, AnEmitterLightsPixelsAroundItsPointAndNowhereElse) {
    GLWindow window(kSize, kSize);
    // A machine without OpenGL fails the test instead of skipping it, and FAIL leaves the function
    // before the renderer is built.
    if (!window.IsOpen()) FAIL() << "no OpenGL window: " << window.GetError();
    WindowRenderer renderer(window);
    renderer.SetPixelMetrics(kSize, kSize);
    ASSERT_EQ(renderer.Initialize(), 0);
    ASSERT_EQ(renderer.Reset(), 0);

    using namespace PyroParticles;
    // 300 particles a second living 0.5 s: the 30 frames of 1/60 s below also add up to 0.5 s, so
    // about 150 are born by the time of the shot.
    FileData data = ParticleTest::SteadyFixture(300.0f, 0.5f, 4.0f);
    LayerRecord& layer = data.emitters[0].layers[0];
    layer.curves9[kLayerSpeed] = Curve::Constant(16.0f);
    layer.curves9[kLayerDirectionSpread] = Curve::Constant(180.0f);
    // With green and blue at zero only red is left, so swapped colour bytes would show up as
    // pixels that are not red.
    layer.curves9[kLayerGreen] = Curve::Constant(0.0f);
    layer.curves9[kLayerBlue] = Curve::Constant(0.0f);
    const std::string folder = TestSupport::MakeTempFolder("particle-drawing");
    const std::string path = folder + "/red.pyro";
    ASSERT_TRUE(TestSupport::WriteFile(path, PyroFileWriter::Write(data)));

    auto manager = std::make_shared<ParticleManager>(nullptr);
    ASSERT_EQ(manager->Initialize(&renderer), 0);
    auto library = std::make_shared<ParticleLibrary>(manager);
    ASSERT_EQ(library->Load(utf8string(path)), 0);
    auto emitter = library->CreateEmitter("steady");
    ASSERT_TRUE(emitter);

    const float cx = 64.0f, cy = 64.0f, dt = 1.0f / 60.0f;
    float time = 0.0f;
    std::shared_ptr<ImageData> shot;
    for (int frame = 1; frame <= 30; ++frame) {
        time += dt;
        // The emitter is moved before it is updated, and both calls get the same, already advanced
        // time.
        emitter->Move(time, dt, cx, cy, 0.0f, true);
        emitter->Update(time, dt);
        const std::shared_ptr<Graphics>& g = renderer.GetBackBufferGraphics();
        ASSERT_TRUE(g->Begin());
        g->ResetSettings();
        // The manager holds the context only while the emitter renders inside the pass, and lets
        // go of it before End.
        manager->SetGraphics(g);
        emitter->Render();
        manager->SetGraphics(nullptr);
        const bool drew = g->End();
        // The last frame is read back in place of EndFrame, so the shot holds what was just drawn.
        if (frame == 30)
            shot = renderer.Screenshot();
        else if (drew)
            renderer.EndFrame();
    }
    ASSERT_TRUE(shot);
    ASSERT_TRUE(shot->Lock(Lockable::kRead));
    int lit = 0, stray = 0, notRed = 0;
    const uint8_t* p = shot->GetPixels();
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Rows are read as tightly packed, four bytes to a pixel.
            const uint8_t* px = p + (size_t(y) * kSize + x) * 4;
            if (px[0] == 0 && px[1] == 0 && px[2] == 0) continue;
            ++lit;
            // 0.5 s at 16 units a second is 8 units, plus half a particle.
            if (std::hypot(x + 0.5f - cx, y + 0.5f - cy) > 14.0f) ++stray;
            // Green and blue may reach a quarter of red: with red 200, up to 50 passes.
            if (px[1] > px[0] / 4 || px[2] > px[0] / 4) ++notRed;
        }
    shot->Unlock();
    EXPECT_GT(lit, 100) << "the particles cover the area around the point";
    EXPECT_EQ(stray, 0) << "nothing is drawn away from the point";
    EXPECT_EQ(notRed, 0) << "the layer's colour arrives in the right bytes";
    EXPECT_TRUE(GLWindow::DrainGLErrors().empty());
}

}  // namespace
