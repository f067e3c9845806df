// One frame of 50 idle actors, each with 5 waiting tasks and a Lua
// acceptsTask that turns every task down, so that every actor searches the
// waiting list and asks its script about each of its tasks: the costliest
// frame the per-actor step can have.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/ObjectFactory.h"
#include "engine/script/LuaState.h"
#include "source/cm/actors/Actor.h"
#include "source/cm/actors/Task.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/Timer.h"
#include "source/cm/paths/Target.h"

namespace {

constexpr int kActors = 50;
constexpr int kTasksEach = 5;

class BenchActor : public KX::GameNode, public Actor {
public:
    BenchActor() { BindLuaClass("BenchActor"); }
    KX::LuaVar GetLuaTable() override { return GetTable(); }
    KX::LuaVar GetLuaTable() const override { return GetTable(); }
    Target GetTarget() override { return Target(KX::Pointf{0.0f, 0.0f}); }
    KX::Pointf GetPosition() override { return {0.0f, 0.0f}; }
};

void BM_FrameOfIdleActors(benchmark::State& state) {
    KX::LuaState lua;
    lua.DoString("dofile('content/engine/core.lua')");
    if (!lua.GetGlobals().Get("setupMetatable").IsFunction()) lua.DoString("dofile('../content/engine/core.lua')");
    if (!lua.GetGlobals().Get("setupMetatable").IsFunction()) lua.DoString("dofile('../../content/engine/core.lua')");
    KX::ObjectFactory factory(&lua);
    Timer::RegisterLuaClass(&lua);
    Task::RegisterLuaClass(&lua);
    TaskSystem::RegisterLuaClass(&lua);
    KX::LuaVar actorClass = KX::DefineLuaClass<KX::GameNode>(&lua, "BenchActor", "GameNode");
    Actor::RegisterLuaMethods(actorClass);
    lua.DoString("getClass('BenchActor').acceptsTask = function(self, task) return task.duration < 0 end");

    KX::SmartPtr<Level> level(new Level());
    level->CreateTaskSystem();
    std::vector<KX::SmartPtr<BenchActor>> actors;
    for (int a = 0; a < kActors; ++a) {
        actors.emplace_back(new BenchActor());
        for (int t = 0; t < kTasksEach; ++t) actors.back()->AddTask(std::make_shared<Task>(int32_t{100}));
    }
    for (auto _ : state) {
        for (const auto& actor : actors) actor->UpdateTasks(16);
    }
    state.counters["waiting"] = level->GetTaskSystem()->GetWaitingTasks().Count();
    actors.clear();
    ReleaseLevel(level);
}
BENCHMARK(BM_FrameOfIdleActors)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace
