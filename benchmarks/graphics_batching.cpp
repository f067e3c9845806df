// One frame of 10,000 textured quads from 4 textures, each with its own
// position, rotation, scale and colour, drawn through the drawing context into
// the recording renderer: the processor-side cost of a busy frame (building,
// transforming, tinting, culling, writing the shared buffers, merging).
// Goal: at most 2 ms per frame and at most 8 draw calls.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/math/Rand.h"
#include "tests/support/PositionedSettings.h"
#include "tests/support/RecordingRenderer.h"

namespace {

using namespace KX;
using namespace KX::test;

// A quad at its own place, as a sprite hands it to the drawing context.
using Sprite = PositionedSettings;

constexpr int kQuads = 10000;
constexpr int kTextures = 4;

struct Scene {
    RecordingRenderer renderer{Renderer::kMaxVertexCount};
    std::shared_ptr<RecordingTarget> target;
    std::vector<std::shared_ptr<ImageData>> images;
    std::vector<std::shared_ptr<ImageFrame>> frames;
    std::vector<Sprite> sprites;

    Scene() {
        renderer.recordGeometry = false;
        renderer.recordCalls = false;
        renderer.window.framebufferWidth = 1024;
        renderer.window.framebufferHeight = 768;
        target = std::make_shared<RecordingTarget>(&renderer, 1024, 768);
        renderer.SetRenderTarget(target);
        for (int t = 0; t < kTextures; ++t) {
            images.push_back(std::make_shared<RecordingImageData>(&renderer, "sheet.png", 256, 256));
            // A 32x32 cell of the sheet.
            frames.push_back(std::make_shared<ImageFrame>(images.back(), 32 * t, 0, 32, 32, 0, 0, 0, 0, 0, 0));
        }
        Rand rand(7);
        sprites.resize(kQuads);
        for (int i = 0; i < kQuads; ++i) {
            Sprite& s = sprites[i];
            // Layers of one sheet each, as scenes are built.
            s.SetImageFrame(frames[i * kTextures / kQuads]);
            s.SetClipRect(Rectf(0, 0, 32, 32));
            s.x = rand.NextFloat() * 1000.0f;
            s.y = rand.NextFloat() * 740.0f;
            s.SetAnchorKind(AnchorPoint::Center);
            s.SetRotation(rand.NextFloat() * 6.28f);
            s.SetUniformScale(0.5f + rand.NextFloat());
            s.SetColor(Color(0.5f + 0.5f * rand.NextFloat(), rand.NextFloat(), rand.NextFloat(), 1.0f));
        }
    }

    // Every sprite turns a little, so every transform is rebuilt.
    void Animate() {
        for (Sprite& s : sprites) s.SetRotation(s.GetRotation() + 0.01f);
    }

    void Frame() {
        Graphics& g = *renderer.GetBackBufferGraphics();
        g.Begin();
        for (int layer = 0; layer < kTextures; ++layer) {
            // Each layer moves and fades its children, as the render walk does.
            Matrix3x3 m;
            m.SetTranslation(2.0f * static_cast<float>(layer), 1.0f);
            g.PushTransform(m);
            g.PushAlpha(0.9f);
            const int first = layer * kQuads / kTextures;
            const int last = (layer + 1) * kQuads / kTextures;
            for (int i = first; i < last; ++i) {
                // The render walk settles each node's transform as it passes.
                sprites[i].HasTransform();
                g.CopySettings(sprites[i]);
                g.Draw();
            }
            g.PopColor();
            g.PopTransform();
        }
        g.End();
    }
};

void RunFrames(benchmark::State& state, bool animate) {
    Scene scene;
    int commands = 0;
    for (auto _ : state) {
        if (animate) {
            state.PauseTiming();
            scene.Animate();
            state.ResumeTiming();
        }
        scene.renderer.drawCalls = 0;
        scene.Frame();
        commands = scene.renderer.drawCalls;
    }
    state.counters["draw_calls"] = commands;
    state.counters["quads"] = kQuads;
    state.counters["quads_recorded"] = scene.renderer.GetVertexBuffer()->GetUsed() / 4;
}

// Placed, turned, scaled and tinted sprites that keep still.
void BM_TexturedQuadFrame(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_TexturedQuadFrame)->Unit(benchmark::kMillisecond);

// The same with every sprite turning each frame.
void BM_TexturedQuadFrameAllMoving(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_TexturedQuadFrameAllMoving)->Unit(benchmark::kMillisecond);

}  // namespace
