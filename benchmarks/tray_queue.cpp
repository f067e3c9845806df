// One frame of the hero's tray while 20 work tasks wait at ingredient
// stations: every station readies its icon name, then the hero's queue asks
// each station's script for its ingredient, works out the ten products they
// will make against 40 products on offer and places their previews.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "benchmarks/ShiftLevel.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/actors/WorkTask.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/objects/Object.h"
#include "source/game/products/Tray.h"
#include "source/game/shift/level/MazLevel.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

constexpr int kPendingTasks = 20;
constexpr int kOtherProducts = 38;

void BM_TrayFrameWithPendingWork(benchmark::State& state) {
    ::setenv("KX_SOURCE_DIR", KX_SOURCE_DIR, 1);
    LevelTest::LevelWorld world;
    const KX::WidgetServices saved = KX::GetWidgetServices();
    KX::WidgetServices services = saved;
    // Every product has its picture; the pictures themselves are not drawn here.
    services.resourceExists = [](const KX::utf8string& name, const KX::utf8string&) {
        return name.StartsWith(KX::utf8string("product"));
    };
    KX::SetWidgetServices(services);

    MazLevel* shift = bench::StartShiftLevel(world);
    world.Run("level.resourceSection = 'ward'");
    for (int i = 0; i < kOtherProducts; ++i)
        shift->AddPossibleProduct(KX::utf8string(("P" + std::to_string(i) + "#Q").c_str()));
    shift->AddPossibleProduct(KX::utf8string("X#Y"));
    shift->AddPossibleProduct(KX::utf8string("X#Y#Z"));

    auto add = [&](const std::string& description) {
        return dynamic_cast<Object*>(
            shift->GetGameLayer()->AddChildFromDescription(world.Run("return " + description)));
    };
    auto* tray = dynamic_cast<Tray*>(add("{ class = 'Tray', name = 'tray' }"));
    tray->SetMaxSize(5);
    Object* hero = add("{ class = 'Object', name = 'hero' }");
    std::vector<Object*> stations;
    for (const char* ingredient : {"X", "#Y"}) {
        Object* station = add("{ class = 'Object' }");
        world.State()->GetGlobals()["station"] = station->GetTable();
        world.Run(std::string("station.ingredient = '") + ingredient + "'\n" + R"(
            function station:getIngredientNameForLogic() return self.ingredient end
            function station:getIngredientNameForTrayIcon() return self.ingredient end
            function station:prepareGetIngredientForTrayLoop() self.ready = true end
        )");
        stations.push_back(station);
    }
    for (int i = 0; i < kPendingTasks; ++i) {
        auto task = std::make_shared<WorkTask>();
        task->SetWorkObject(stations[i % 2]);
        task->SetActor(hero);
        shift->GetTaskSystem()->AddTask(task);
    }
    tray->GetQueue(hero);

    for (auto _ : state) tray->Tick(16);
    state.counters["pendingTasks"] = kPendingTasks;
    state.counters["previews"] = tray->GetQueue(hero)->GetPreviewNodes().Count();
    KX::SetWidgetServices(saved);
}

}  // namespace

BENCHMARK(BM_TrayFrameWithPendingWork)->Unit(benchmark::kMicrosecond);
