// One mouse move over a level of 300 clickable objects in a started game:
// the level walks its game layer for the hit sprite of highest priority and
// moves the hover from object to object as the pointer sweeps the ward.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/framework/MouseMessageData.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/objects/Object.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

constexpr int kObjects = 300;
constexpr int kColumns = 30;
constexpr float kPitch = 40.0f;

void BM_MouseMoveOverObjects(benchmark::State& state) {
    ::setenv("KX_SOURCE_DIR", KX_SOURCE_DIR, 1);
    LevelTest::LevelWorld world;
    Level* level = world.MakeLevel();
    level->CreateTaskSystem();
    for (int i = 0; i < kObjects; ++i) {
        const std::string description =
            "return { class = 'Object', name = 'o" + std::to_string(i) + "', x = " + std::to_string(i % kColumns * 40) +
            ", y = " + std::to_string(i / kColumns * 40) + ", clickable = true, useLargeClickArea = true }";
        Object* object = dynamic_cast<Object*>(level->GetGameLayer()->AddChildFromDescription(world.Run(description)));
        // Every fifth object is a small one, which the hit test favours.
        const float size = i % 5 == 0 ? 30.0f : 60.0f;
        if (object) object->SetSize(size, size);
    }
    // The pointer sweeps the rows in steps of 7 units.
    float x = 0.0f;
    float y = 0.0f;
    int hovered = 0;
    for (auto _ : state) {
        x += 7.0f;
        if (x > kColumns * kPitch) {
            x = 0.0f;
            y += 13.0f;
            if (y > kObjects / kColumns * kPitch) y = 0.0f;
        }
        level->OnMouseMove(KX::MouseMessageData(x, y, 0));
        if (level->GetMouseOverObject()) ++hovered;
    }
    state.counters["objects"] = kObjects;
    state.counters["hoveredShare"] = static_cast<double>(hovered) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_MouseMoveOverObjects)->Unit(benchmark::kMicrosecond);
