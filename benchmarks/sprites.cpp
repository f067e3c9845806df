// One frame of 2,000 animated sprites at 1024 x 768: each plays its image's
// frames, moves back and forth and fades in and out. The frame is what the
// game's frame tasks do: the update task (node walk and animation tree), the
// render task (the tree drawn into the back buffer and presented) and the
// purge task. Separate runs time the update alone and the drawing alone.
// Run it under a virtual display (xvfb-run -a -s "-screen 0 1280x1024x24");
// with llvmpipe the wall time includes the software rasteriser's threads, the
// CPU column is the main thread's own work per frame.

#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <cstring>
#include <memory>
#include <vector>

#include "benchmarks/FrameTasks.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ImageData.h"
#include "engine/math/Rand.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierFrame.h"
#include "engine/modifiers/ModifierLocationLine.h"
#include "engine/widgets/Sprite.h"

namespace {

using namespace KX;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kSprites = 2000;
constexpr int kFrameMs = 16;

struct Scene {
    bench::FrameTasks frame{kWidth, kHeight};
    std::shared_ptr<Image> strip;

    Scene() {
        if (!frame.Ready()) return;

        // Eight 32 x 32 frames on one 128 x 64 sheet.
        auto data = frame.renderer->CreateImageData("strip", 1, 128, 64, RGBA_32_8888, 0, true);
        data->Lock(Lockable::kWrite);
        for (uint32_t i = 0; i < data->GetPixelsSize(); i += 4) {
            const uint8_t px[4] = {uint8_t(i * 3), uint8_t(i >> 5), uint8_t(255 - (i >> 7)), 255};
            std::memcpy(data->GetPixels() + i, px, 4);
        }
        data->Unlock();
        strip = std::make_shared<Image>(data, 8, 4);

        Rand rand(7);
        for (int i = 0; i < kSprites; ++i) {
            const float x = rand.NextFloat() * float(kWidth - 32) + 16.0f;
            const float y = rand.NextFloat() * float(kHeight - 32) + 16.0f;
            Sprite* s = new Sprite(x, y, strip);
            s->SetAnchorKind(AnchorPoint::Center);
            frame.root->AddChild(s);
            Animate(s, int(rand.NextBits(8)));
        }
        frame.StartTasks();
    }

    // Frames, a move there and back, a fade out and in: all without end.
    void Animate(Sprite* s, int phase) {
        auto frames = ModifierFrame::Create(s, 60 + phase % 40, -1, ModifierFrame::kForward, ModifierFrame::kLoop);
        auto move = std::make_shared<ModifierLocationLine>(float(40 + phase % 60), float(phase % 30), 900 + phase * 4,
                                                           true, Easing(1));
        move->SetRepeatCount(0);
        move->SetAlternate(true);
        auto fade = std::make_shared<ModifierAlpha>(1.0f, 0.2f, 700 + phase * 3);
        fade->SetRepeatCount(0);
        fade->SetAlternate(true);
        for (const Modifier::Ptr& m : {Modifier::Ptr(frames), Modifier::Ptr(move), Modifier::Ptr(fade)}) {
            m->SetClient(s);
            frame.tree->AtEnd(m);
        }
    }

    ~Scene() {
        strip.reset();
        frame.Stop();
    }

    bool Ready() const { return frame.Ready(); }

    void Update() {
        frame.update->Update(kFrameMs);
        frame.purge->Update(kFrameMs);
    }

    // The window takes its events as it presents.
    void Draw() { frame.render->Update(kFrameMs); }
};

void Report(benchmark::State& state) {
    state.counters["sprites"] = double(kSprites);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The whole frame: update, draw and present, purge.
void BM_SpritesFrame(benchmark::State& state) {
    Scene scene;
    if (!scene.Ready()) {
        state.SkipWithError("no OpenGL window (run under xvfb-run)");
        return;
    }
    scene.Update();
    scene.Draw();  // textures uploaded, programs made current
    glFinish();
    for (auto _ : state) {
        scene.Update();
        scene.Draw();
    }
    glFinish();
    Report(state);
}
BENCHMARK(BM_SpritesFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The update and purge tasks alone: node walk, 6,000 modifiers, purge.
void BM_SpritesUpdate(benchmark::State& state) {
    Scene scene;
    if (!scene.Ready()) {
        state.SkipWithError("no OpenGL window (run under xvfb-run)");
        return;
    }
    for (auto _ : state) scene.Update();
    Report(state);
}
BENCHMARK(BM_SpritesUpdate)->Unit(benchmark::kMillisecond);

// The render task alone: the tree drawn into the back buffer and presented.
void BM_SpritesDraw(benchmark::State& state) {
    Scene scene;
    if (!scene.Ready()) {
        state.SkipWithError("no OpenGL window (run under xvfb-run)");
        return;
    }
    scene.Update();
    scene.Draw();
    glFinish();
    for (auto _ : state) scene.Draw();
    glFinish();
    Report(state);
}
BENCHMARK(BM_SpritesDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
