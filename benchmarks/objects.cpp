// One frame of 300 clickable level objects in a started game: every object
// ticks its sprite, its actor's tasks, its highlight (a third of them hovered
// or selected at any time, so their glow keeps fading) and its idle
// animations (due every 100 to 300 ms of idle time).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "source/cm/actors/TaskSystem.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/objects/Object.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

constexpr int kObjects = 300;

void BM_FrameOfObjects(benchmark::State& state) {
    ::setenv("KX_SOURCE_DIR", KX_SOURCE_DIR, 1);
    LevelTest::LevelWorld world;
    Level* level = world.MakeLevel();
    level->CreateTaskSystem();
    level->CreateBlinkModifier();
    level->GetTable()["values"] = world.Run("return { idleAnimTimeoutMin = 100, idleAnimTimeoutMax = 300 }");
    std::vector<Object*> objects;
    for (int i = 0; i < kObjects; ++i) {
        const std::string description =
            "return { class = 'Object', name = 'o" + std::to_string(i) + "', x = " + std::to_string(i % 30 * 40) +
            ", y = " + std::to_string(i / 30 * 40) +
            ", clickable = true, playIdleAnimations = true, idleAnimations = { { a = 'wave' }, { a = 'nod' } } }";
        objects.push_back(
            dynamic_cast<Object*>(level->GetGameLayer()->AddChildFromDescription(world.Run(description))));
    }
    int frame = 0;
    for (auto _ : state) {
        // Every 20 frames another third is hovered, selected or left alone.
        if (frame % 20 == 0) {
            for (int i = 0; i < kObjects; ++i) {
                const int role = (i + frame / 20) % 3;
                objects[i]->SetMouseState(role == 0 ? Object::MouseStateHighlighted : Object::MouseStateNone);
                objects[i]->SetSelected(role == 1);
            }
        }
        world.Tick(16);
        ++frame;
    }
    state.counters["objects"] = kObjects;
}

}  // namespace

BENCHMARK(BM_FrameOfObjects)->Unit(benchmark::kMicrosecond);
