// Frame time of 5,000 live particles: one emitter holding that many (5,000 a
// second living 1 s each) is moved, updated and drawn every frame.
//   BM_ParticlesUpdate:       the kit's move and update alone;
//   BM_ParticlesUpdateDraw:   plus drawing through the particle device into a
//                             recording renderer (the processor's whole share);
//   BM_ParticlesFrameOpenGL:  plus OpenGL at 1024 x 768 with the frame cap off,
//                             presented each frame (under xvfb-run, Mesa's
//                             software rasteriser does the pixels).

#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <png.h>

#include <cstring>
#include <memory>

#include "engine/graphics/Graphics.h"
#include "engine/particles/ParticleLibrary.h"
#include "engine/particles/ParticleManager.h"
#include "engine/particles/kit/PyroFileWriter.h"
#include "engine/particles/kit/PyroLayout.h"
#include "engine/particles/kit/PyroMemoryIO.h"
#include "tests/support/GLWindow.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/WindowRenderer.h"

namespace {

using namespace KX;
using namespace PyroParticles;

// Effect::Step keeps the emitter at 512, 384, the middle of this area, so a change of size here
// needs the same change there.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// Simulated time advances by this fixed step however long a real frame takes, so the particle load
// does not depend on the machine's speed.
constexpr float kStep = 1.0f / 60.0f;

// A white 8 x 8 picture as a PNG file.
std::vector<uint8_t> DotPng() {
    std::vector<uint8_t> rgba(8 * 8 * 4, 255);
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = image.height = 8;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t bytes = 0;
    // With no buffer given, libpng only works out the encoded size and stores it in bytes; the
    // second call then writes into a vector of that size.
    png_image_write_to_memory(&image, nullptr, &bytes, 0, rgba.data(), 0, nullptr);
    std::vector<uint8_t> png(bytes);
    png_image_write_to_memory(&image, png.data(), &bytes, 0, rgba.data(), 0, nullptr);
    return png;
}

// Builds the effect in memory as a file image, so that the benchmark goes through the normal
// loader without needing an asset on disk. The layer finds its picture through shapeId, which must
// equal the id of the shape added above it, and the emitter's name must match the one Effect asks
// for.
std::vector<uint8_t> FiveThousand() {
    FileData f;
    Shape dot;
    dot.id = 1;
    dot.frames.push_back({DotPng(), {0, 0}});
    f.shapes.push_back(dot);
    EmitterRecord e = DefaultEmitter("busy");
    LayerRecord layer = DefaultLayer();
    layer.hasShape = true;
    layer.shapeId = 1;
    // Rate times life sets the load: 5,000 a second living 1 s each gives 5,000 alive. Changing
    // either curve changes the count that the benchmarks report as "particles".
    layer.curves9[kLayerRate] = Curve::Constant(5000.0f);
    layer.curves9[kLayerLife] = Curve::Constant(1.0f);
    layer.curves9[kLayerSpeed] = Curve::Constant(150.0f);
    layer.curves9[kLayerDirectionSpread] = Curve::Constant(180.0f);
    layer.curves9[kLayerSize] = Curve::Constant(8.0f);
    layer.curves9[kLayerGravityY] = Curve::Constant(100.0f);
    layer.curves9[kLayerSpin] = Curve::Constant(90.0f);
    layer.curves9[kLayerAlpha] = Curve::Keys({{0.0f, 1.0f}, {1.0f, 0.0f}});
    layer.curves9[kLayerSizeOverLife] = Curve::Keys({{0.0f, 1.0f}, {1.0f, 0.5f}}, true);
    e.layers.push_back(layer);
    f.emitters.push_back(e);
    return PyroFileWriter::Write(f);
}

// The effect loaded through a manager over the given renderer, warmed up to
// its steady 5,000 particles.
struct Effect {
    std::shared_ptr<ParticleManager> manager = std::make_shared<ParticleManager>(nullptr);
    std::unique_ptr<IPyroFile> file;
    std::unique_ptr<IPyroParticleEmitter> emitter;
    float time = 0.0f;

    // The renderer may be null, as in the update-only benchmark, which never calls Draw. The
    // manager has to be initialised before its library loads the file, and the emitter is made
    // from the loaded file.
    explicit Effect(Renderer* renderer) {
        manager->Initialize(renderer);
        const std::vector<uint8_t> bytes = FiveThousand();
        PyroMemoryIO io(bytes);
        file.reset(manager->GetPyroLibrary()->LoadPyroFile(&io));
        file->CreateTextures("bench");
        emitter.reset(file->CreateEmitter("busy"));
        // 90 steps of 1/60 s are 1.5 s, longer than the 1 s life, so by then particles die as fast
        // as they are born, about 83 a step.
        for (int i = 0; i < 90; ++i) Step();
    }
    // Releases in reverse order of creation: the emitter before the file it came from, and both
    // before the manager, which goes afterwards as a member.
    ~Effect() {
        emitter.reset();
        file.reset();
    }
    // Both calls get the same running time, already advanced by this step, and the emitter is
    // moved before its particles are updated.
    void Step() {
        time += kStep;
        emitter->Move(time, kStep, 512.0f, 384.0f, 0.0f, true);
        emitter->Update(time, kStep);
    }
    // The manager holds the drawing context only while the emitter renders. The caller must wrap
    // this in Begin and End on the same context.
    void Draw(const std::shared_ptr<Graphics>& g) {
        g->ResetSettings();
        manager->SetGraphics(g);
        emitter->Render();
        manager->SetGraphics(nullptr);
    }
};

void BM_ParticlesUpdate(benchmark::State& state) {
    Effect effect(nullptr);
    for (auto _ : state) effect.Step();
    state.counters["particles"] = double(effect.emitter->GetNumParticles());
}
BENCHMARK(BM_ParticlesUpdate)->Unit(benchmark::kMicrosecond);

void BM_ParticlesUpdateDraw(benchmark::State& state) {
    test::RecordingRenderer renderer;
    renderer.recordGeometry = false;
    renderer.recordCalls = false;
    auto target = std::make_shared<test::RecordingTarget>(&renderer, kWidth, kHeight);
    auto graphics = std::make_shared<Graphics>(&renderer, target);
    // Declared after the renderer and the graphics, so it is destroyed before them.
    Effect effect(&renderer);
    for (auto _ : state) {
        effect.Step();
        graphics->Begin();
        effect.Draw(graphics);
        graphics->End();
    }
    state.counters["particles"] = double(effect.emitter->GetNumParticles());
    // Warming up only steps the effect and draws nothing, so the total comes from the timed frames
    // alone: 200 calls over 100 iterations would give 2.
    state.counters["draw_calls_per_frame"] = double(renderer.drawCalls) / double(state.iterations());
}
BENCHMARK(BM_ParticlesUpdateDraw)->Unit(benchmark::kMicrosecond);

void BM_ParticlesFrameOpenGL(benchmark::State& state) {
    TestSupport::GLWindow window(kWidth, kHeight, true);
    std::unique_ptr<TestSupport::WindowRenderer> renderer = TestSupport::WindowRenderer::StartUncapped(window);
    if (!renderer) {
        state.SkipWithError("no OpenGL window (run under xvfb-run)");
        return;
    }
    Effect effect(renderer.get());
    auto frame = [&] {
        effect.Step();
        const std::shared_ptr<Graphics>& g = renderer->GetBackBufferGraphics();
        g->Begin();
        effect.Draw(g);
        // The frame is presented only when End reports success.
        if (g->End()) renderer->EndFrame();
    };
    // One frame is drawn ahead of the loop, and glFinish waits for its OpenGL work to complete, so
    // first-frame costs stay out of the timing.
    frame();
    glFinish();
    for (auto _ : state) frame();
    glFinish();
    state.counters["particles"] = double(effect.emitter->GetNumParticles());
    // The rate counter divides the frames by the elapsed time: 120 frames in 2 s show as 60.
    // UseRealTime below makes that wall-clock time, which includes waiting for work done outside
    // this thread.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParticlesFrameOpenGL)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
