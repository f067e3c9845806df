// Frames of rotating, alpha-blended 32 x 32 sprites at 1024 x 768, drawn from
// four textures in alternation, so every sprite switches texture and the
// driver works per sprite. Two variants of the same scene, each with 1,000
// and 10,000 sprites:
// - scripted: one Lua onTick moves and turns every sprite through its Lua
//   properties, as game content does;
// - modifiers: each sprite turns and moves back and forth by its own
//   modifiers, with no Lua in the frame.
// Each frame is the game's update, render (presented) and purge tasks.
// Run it under a virtual display (xvfb-run -a -s "-screen 0 1280x1024x24");
// the CPU column is the main thread's own time per frame.

#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <cstring>
#include <memory>
#include <vector>

#include "benchmarks/FrameTasks.h"
#include "engine/core/ObjectFactory.h"
#include "engine/framework/GameNode.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ImageData.h"
#include "engine/math/Rand.h"
#include "engine/modifiers/ModifierLocationLine.h"
#include "engine/modifiers/ModifierRotation.h"
#include "engine/widgets/Sprite.h"
#include "tests/support/ScriptTestState.h"

namespace {

using namespace KX;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kSize = 32;
constexpr int kTextures = 4;
constexpr int kFrameMs = 16;

// Moves each sprite round its own small circle and turns it, from Lua.
constexpr char kMoverScript[] = R"(
local time = 0
function moveSprites(self, ms)
    time = time + ms
    local t = time / 1000
    for i = 1, #sprites do
        local s = sprites[i]
        local home = homes[i]
        s.x = home[1] + 20 * math.cos(t + i)
        s.y = home[2] + 20 * math.sin(t + i)
        s.rotation = (t * 90 + i) % 360
    end
end
)";

struct Scene {
    Test::ScriptTestState script;
    ObjectFactory factory{script.State()};
    bench::FrameTasks frame{kWidth, kHeight};
    std::vector<std::shared_ptr<Image>> images;

    Scene(int count, bool scripted) {
        if (!frame.Ready()) return;
        ObjectFactory::SetMain(&factory);
        factory.RegisterFactory("GameNode", std::make_shared<GameNode::GameNodeFactory>());
        factory.RegisterFactory("Sprite", std::make_shared<Sprite::SpriteFactory>());
        for (int t = 0; t < kTextures; ++t) images.push_back(MakeTexture(t));

        LuaVar globals = script.State()->GetGlobals();
        LuaVar sprites = script.Run("sprites = {}; homes = {}; return sprites");
        LuaVar homes = globals.Get("homes");
        Rand rand(11);
        for (int i = 0; i < count; ++i) {
            const float x = rand.NextFloat() * float(kWidth - 2 * kSize) + float(kSize);
            const float y = rand.NextFloat() * float(kHeight - 2 * kSize) + float(kSize);
            Sprite* s = new Sprite(x, y, images[i % kTextures]);
            s->SetAnchorKind(AnchorPoint::Center);
            s->SetAlpha(0.8f);
            frame.root->AddChild(s);
            if (scripted) {
                sprites[i + 1] = s->GetTable();
                homes[i + 1] = script.Run("return {" + std::to_string(x) + ", " + std::to_string(y) + "}");
            } else {
                Animate(s, int(rand.NextBits(8)));
            }
        }
        if (scripted) {
            script.Run(kMoverScript);
            GameNode* mover = new GameNode("mover");
            frame.root->AddChild(mover);
            mover->SetOnTick(globals.Get("moveSprites"));
        }
        frame.StartTasks();
    }

    // A 32 x 32 picture of its own texture: a disc of the texture's colour
    // whose edge fades out, so blending matters.
    std::shared_ptr<Image> MakeTexture(int index) {
        auto data =
            frame.renderer->CreateImageData("sprite" + std::to_string(index), 1, kSize, kSize, RGBA_32_8888, 0, true);
        data->Lock(Lockable::kWrite);
        uint8_t* pixels = data->GetPixels();
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const int dx = x - kSize / 2;
                const int dy = y - kSize / 2;
                const int d = dx * dx + dy * dy;
                const uint8_t alpha = d < 144 ? 255 : d < 256 ? uint8_t(255 - (d - 144) * 2) : 0;
                const uint8_t px[4] = {uint8_t(64 * index + 40), uint8_t(200 - 40 * index), uint8_t(x * 8), alpha};
                std::memcpy(pixels + 4 * (y * kSize + x), px, 4);
            }
        }
        data->Unlock();
        return std::make_shared<Image>(data, 1, 1);
    }

    // A turn without end and a move there and back without end.
    void Animate(Sprite* s, int phase) {
        auto turn = std::make_shared<ModifierRotation>(1500 + phase * 8, phase % 2 == 0, 0.0f, Easing());
        auto move = std::make_shared<ModifierLocationLine>(float(20 + phase % 40), float(phase % 25), 900 + phase * 4,
                                                           true, Easing(1));
        move->SetRepeatCount(0);
        move->SetAlternate(true);
        for (const Modifier::Ptr& m : {Modifier::Ptr(turn), Modifier::Ptr(move)}) {
            m->SetClient(s);
            frame.tree->AtEnd(m);
        }
    }

    ~Scene() {
        images.clear();
        frame.Stop();
        ObjectFactory::SetMain(nullptr);
    }

    bool Ready() const { return frame.Ready(); }

    void Frame() {
        frame.update->Update(kFrameMs);
        frame.render->Update(kFrameMs);
        frame.purge->Update(kFrameMs);
    }
};

void RunFrames(benchmark::State& state, bool scripted) {
    const int count = int(state.range(0));
    Scene scene(count, scripted);
    if (!scene.Ready()) {
        state.SkipWithError("no OpenGL window (run under xvfb-run)");
        return;
    }
    scene.Frame();  // textures uploaded, programs made current
    glFinish();
    for (auto _ : state) scene.Frame();
    glFinish();
    state.counters["sprites"] = double(count);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ScriptedSprites(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_ScriptedSprites)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ModifierSprites(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_ModifierSprites)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
