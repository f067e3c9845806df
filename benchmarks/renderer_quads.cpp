// Frames per second of the OpenGL back end at 1024 x 768 with the frame cap
// off (swap interval 0): 1,000 and 10,000 textured 32 x 32 quads from 4
// textures, each with its own position, rotation and colour, drawn through the
// drawing context into RendererOpenGLES2 and presented. Run it under a virtual
// display (xvfb-run -a -s "-screen 0 1280x1024x24"); with llvmpipe this is
// the software rasteriser's speed on this machine.
//
// A busy frame: 20,000 untextured 4 x 4 squares, each of its own colour on a
// grid, with the default "vertices" of 40,000, so that the buffers fill and
// start again several times a frame; its CPU time, draw calls per frame and
// how many squares show are recorded.

#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/Lockable.h"
#include "engine/graphics/DrawCommand.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/ImageData.h"
#include "engine/graphics/ImageFrame.h"
#include "engine/math/Rand.h"
#include "tests/support/GLWindow.h"
#include "tests/support/PositionedSettings.h"
#include "tests/support/WindowRenderer.h"

namespace {

using namespace KX;
using TestSupport::GLWindow;
using TestSupport::WindowRenderer;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kTextures = 4;

// A quad at its own place, as a sprite hands it to the drawing context.
using Sprite = test::PositionedSettings;

struct Scene {
    GLWindow window{kWidth, kHeight, true};
    std::unique_ptr<WindowRenderer> renderer;
    std::vector<std::shared_ptr<ImageData>> images;
    std::vector<std::shared_ptr<ImageFrame>> frames;
    std::vector<Sprite> sprites;

    explicit Scene(int quads) {
        renderer = WindowRenderer::StartUncapped(window);
        if (!renderer) return;
        for (int t = 0; t < kTextures; ++t) {
            // A 64 x 64 sheet per texture; each quad shows one 32 x 32 cell.
            auto data = renderer->CreateImageData("sheet", 1, 64, 64, RGBA_32_8888, 0, true);
            data->Lock(Lockable::kWrite);
            for (uint32_t i = 0; i < data->GetPixelsSize(); i += 4) {
                const uint8_t px[4] = {uint8_t(60 * t), uint8_t(i), uint8_t(255 - 60 * t), uint8_t(128 + t * 40)};
                std::memcpy(data->GetPixels() + i, px, 4);
            }
            data->Unlock();
            images.push_back(data);
            frames.push_back(std::make_shared<ImageFrame>(data, 16, 16, 32, 32, 0, 0, 0, 0, 0, 0));
        }
        Rand rand(7);
        sprites.resize(size_t(quads));
        for (int i = 0; i < quads; ++i) {
            Sprite& s = sprites[size_t(i)];
            s.SetImageFrame(frames[size_t(i * kTextures / quads)]);
            s.SetClipRect(Rectf(0, 0, 32, 32));
            s.x = rand.NextFloat() * float(kWidth - 32);
            s.y = rand.NextFloat() * float(kHeight - 32);
            s.SetAnchorKind(AnchorPoint::Center);
            s.SetRotation(rand.NextFloat() * 6.28f);
            s.SetColor(Color(0.5f + 0.5f * rand.NextFloat(), rand.NextFloat(), rand.NextFloat(), 1.0f));
        }
    }

    ~Scene() {
        sprites.clear();
        frames.clear();
        images.clear();
        renderer.reset();
    }

    bool Ready() const { return renderer != nullptr; }

    void Frame(bool present = true) {
        Graphics& g = *renderer->GetBackBufferGraphics();
        g.Begin();
        for (Sprite& s : sprites) {
            g.CopySettings(s);
            g.Draw();
        }
        if (g.End() && present) renderer->EndFrame();
    }
};

void BM_RendererQuads(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    if (!scene.Ready()) {
        state.SkipWithError("no OpenGL window (run under xvfb-run)");
        return;
    }
    scene.Frame();  // textures uploaded, programs made current
    glFinish();
    for (auto _ : state) scene.Frame();
    glFinish();
    // What share of the window the quads cover, as a check that they were drawn.
    scene.Frame(false);
    std::shared_ptr<ImageData> shot = scene.renderer->Screenshot();
    size_t covered = 0;
    if (shot->Lock(Lockable::kRead)) {
        const uint8_t* p = shot->GetPixels();
        for (size_t i = 0; i < size_t(kWidth) * kHeight; ++i) covered += (p[i * 4] | p[i * 4 + 1] | p[i * 4 + 2]) != 0;
        shot->Unlock();
    }
    state.counters["covered_pct"] = 100.0 * double(covered) / double(kWidth * kHeight);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["quads"] = double(state.range(0));
}
BENCHMARK(BM_RendererQuads)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The window's renderer, counting its draw calls.
class CountingRenderer : public WindowRenderer {
public:
    using WindowRenderer::WindowRenderer;
    void DrawCommand(const KX::DrawCommand& command) override {
        ++drawCalls;
        WindowRenderer::DrawCommand(command);
    }
    int drawCalls = 0;
};

void BM_RendererBusyFrame(benchmark::State& state) {
    constexpr int kSquares = 20000;
    constexpr int kColumns = 200;
    GLWindow window{kColumns * 5, kSquares / kColumns * 5, true};
    if (!window.IsOpen()) {
        state.SkipWithError("no OpenGL window (run under xvfb-run)");
        return;
    }
    window.SetSwapInterval(0);
    CountingRenderer renderer(window);
    renderer.SetPixelMetrics(window.GetWidth(), window.GetHeight());
    renderer.Initialize();
    renderer.Reset();
    std::vector<Sprite> squares(kSquares);
    for (int i = 0; i < kSquares; ++i) {
        Sprite& s = squares[size_t(i)];
        s.SetDrawKind(eDrawColor);
        s.SetColor(Color(1.0f, float(i % 256) / 255.0f, float(i / 256) / 255.0f, 0.5f));
        s.SetClipRect(Rectf(0, 0, 4, 4));
        s.x = float(i % kColumns) * 5.0f;
        s.y = float(i / kColumns) * 5.0f;
    }
    const auto frame = [&](bool present) {
        Graphics& g = *renderer.GetBackBufferGraphics();
        g.Begin();
        for (Sprite& s : squares) {
            g.CopySettings(s);
            g.Draw();
        }
        if (g.End() && present) renderer.EndFrame();
    };
    frame(true);
    glFinish();
    renderer.drawCalls = 0;
    for (auto _ : state) frame(true);
    glFinish();
    const double callsPerFrame = double(renderer.drawCalls) / double(std::max<int64_t>(1, state.iterations()));
    // Every square must show: its middle pixel carries its colour.
    frame(false);
    std::shared_ptr<ImageData> shot = renderer.Screenshot();
    int shown = 0;
    if (shot->Lock(Lockable::kRead)) {
        for (int i = 0; i < kSquares; ++i) {
            const uint8_t* p = shot->GetPixels() + size_t((i / kColumns) * 5 + 2) * shot->GetStride() +
                               size_t((i % kColumns) * 5 + 2) * 4;
            shown += p[0] == i % 256 && p[1] == i / 256 && p[2] >= 127 && p[2] <= 129;
        }
        shot->Unlock();
    }
    state.counters["squares_shown"] = shown;
    state.counters["draw_calls_per_frame"] = callsPerFrame;
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RendererBusyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
