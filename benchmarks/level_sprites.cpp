// One frame of a busy level at 1024 x 768: 500 level sprites walk about the
// game layer, each with its multiplying drop shadow, so that every frame
// re-sorts a thousand nodes by their world floor one move at a time, then
// ticks, draws and purges the tree as the game's frame tasks do. Goal on the
// reference machine: at most 3 ms of main-thread CPU per frame (the CPU
// column). Run it under a virtual display (xvfb-run -a -s "-screen 0
// 1280x1024x24").

#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "benchmarks/FrameTasks.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ImageData.h"
#include "engine/math/Rand.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/objects/SpriteExt.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kSprites = 500;
constexpr int kFrameMs = 16;

struct Walker {
    KX::SmartPtr<SpriteExt> sprite;
    float x, y, phase, speed;
};

struct LevelScene {
    bench::FrameTasks frame{kWidth, kHeight};
    KX::SmartPtr<Level> level;
    std::vector<Walker> walkers;
    KX::WidgetServices saved = KX::GetWidgetServices();
    int now = 0;

    std::shared_ptr<KX::Image> Solid(uint8_t r, uint8_t g, uint8_t b, int w, int h) {
        auto data = frame.renderer->CreateImageData("solid", 1, w, h, KX::RGBA_32_8888, 0, true);
        data->Lock(KX::Lockable::kWrite);
        for (uint32_t i = 0; i < data->GetPixelsSize(); i += 4) {
            const uint8_t px[4] = {r, g, b, 255};
            std::memcpy(data->GetPixels() + i, px, 4);
        }
        data->Unlock();
        return std::make_shared<KX::Image>(data, 1, 1);
    }

    LevelScene() {
        if (!frame.Ready()) return;
        KX::WidgetServices services = saved;
        services.resourceExists = [](const KX::utf8string& name, const KX::utf8string&) {
            return name == "walker_shadow";
        };
        KX::SetWidgetServices(services);

        level = KX::SmartPtr<Level>(new Level());
        level->CreateLayers(Level::kLayerCount);
        level->SetGameLayer(level->GetLayer(0));
        frame.root->AddChild(level.Get());

        const std::shared_ptr<KX::Image> body = Solid(200, 80, 40, 24, 48);
        const std::shared_ptr<KX::Image> shade = Solid(128, 128, 128, 32, 12);
        KX::Rand rand(11);
        for (int i = 0; i < kSprites; ++i) {
            Walker w;
            w.x = rand.NextFloat() * float(kWidth - 48) + 24.0f;
            w.y = rand.NextFloat() * float(kHeight - 96) + 48.0f;
            w.phase = rand.NextFloat() * 6.2831855f;
            w.speed = 0.001f + rand.NextFloat() * 0.003f;
            w.sprite = KX::SmartPtr<SpriteExt>(new SpriteExt(w.x, w.y, body));
            w.sprite->SetAnchorKind(KX::AnchorPoint::Bottom);
            level->AddNode(KX::SmartPtr<KX::GameNode>(w.sprite.Get()));
            w.sprite->SetShadowBlendMode("multiply");
            w.sprite->SetShadowResource("walker_shadow");
            if (w.sprite->GetShadow()) w.sprite->GetShadow()->SetImage(shade);
            w.sprite->CalcSpriteShadow();
            walkers.push_back(w);
        }
        frame.StartTasks();
    }

    ~LevelScene() {
        walkers.clear();
        if (level) ReleaseLevel(level);
        level = nullptr;
        frame.Stop();
        KX::SetWidgetServices(saved);
    }

    bool Ready() const { return frame.Ready() && level; }

    // Every walker takes a step along its own ellipse.
    void Walk() {
        now += kFrameMs;
        for (Walker& w : walkers) {
            const float a = w.phase + float(now) * w.speed;
            w.sprite->SetX(w.x + 30.0f * std::cos(a));
            w.sprite->SetY(w.y + 20.0f * std::sin(a));
        }
    }

    void Update() {
        frame.update->Update(kFrameMs);
        frame.purge->Update(kFrameMs);
    }

    void Draw() { frame.render->Update(kFrameMs); }

    void Frame() {
        Walk();
        Update();
        Draw();
    }
};

bool Skipped(const LevelScene& scene, benchmark::State& state) {
    if (scene.Ready()) return false;
    state.SkipWithError("no OpenGL window (run under xvfb-run)");
    return true;
}

bool Sorted(Level& level) {
    float previous = -1e30f;
    for (KX::GameNode::ChildIterator it(level.GetGameLayer()); it; ++it) {
        auto* sprite = dynamic_cast<SpriteExt*>(*it);
        if (!sprite || it->IsObsolete()) continue;
        if (sprite->GetWorldFloor() < previous) return false;
        previous = sprite->GetWorldFloor();
    }
    return true;
}

// The whole frame: walking (and re-sorting), update, draw and present, purge.
void BM_LevelSpritesFrame(benchmark::State& state) {
    LevelScene scene;
    if (Skipped(scene, state)) return;
    scene.Frame();  // textures uploaded, programs made current
    glFinish();
    for (auto _ : state) scene.Frame();
    glFinish();
    if (!Sorted(*scene.level)) state.SkipWithError("the game layer lost its order");
    state.counters["sprites"] = double(kSprites);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LevelSpritesFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The walk alone: 500 sprites and their shadows moved and re-sorted.
void BM_LevelSpritesWalk(benchmark::State& state) {
    LevelScene scene;
    if (Skipped(scene, state)) return;
    for (auto _ : state) scene.Walk();
    state.counters["sprites"] = double(kSprites);
}
BENCHMARK(BM_LevelSpritesWalk)->Unit(benchmark::kMillisecond);

// The update and purge tasks alone.
void BM_LevelSpritesUpdate(benchmark::State& state) {
    LevelScene scene;
    if (Skipped(scene, state)) return;
    for (auto _ : state) scene.Update();
}
BENCHMARK(BM_LevelSpritesUpdate)->Unit(benchmark::kMillisecond);

// The render task alone: a thousand nodes drawn and presented.
void BM_LevelSpritesDraw(benchmark::State& state) {
    LevelScene scene;
    if (Skipped(scene, state)) return;
    scene.Draw();
    glFinish();
    for (auto _ : state) scene.Draw();
    glFinish();
}
BENCHMARK(BM_LevelSpritesDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
