// One frame of a busy shift: 40 groups of one to three patients sit at their
// tables and wait for their orders, and every group ticks once: it prunes
// its members, runs its state's update, its mood step and its hearts, and
// retries nothing. The groups were seated the way their table queue seats
// them.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "benchmarks/ShiftLevel.h"
#include "engine/core/RefCount.h"
#include "engine/script/LuaState.h"
#include "source/cm/LevelLayer.h"
#include "source/cm/TaskSystem.h"
#include "source/game/Chair.h"
#include "source/game/Customer.h"
#include "source/game/CustomerGroup.h"
#include "source/game/CustomerGroupStates.h"
#include "source/game/Table.h"
#include "source/game/TableQueue.h"
#include "source/game/mazlevel/MazLevel.h"
#include "tests/source/cm/LevelTestSupport.h"

namespace {

constexpr int kGroups = 40;

void BM_FrameOfSeatedGroups(benchmark::State& state) {
    ::setenv("KX_SOURCE_DIR", KX_SOURCE_DIR, 1);
    LevelTest::LevelWorld world;
    MazLevel* shift = bench::StartShiftLevel(world);
    // The benchmark plays far more frames than a shift has: a heart every
    // 10 s would send every group home within the first runs, so hearts last
    // a day here and the mood step still runs each frame.
    world.Run("levelDesc = { metadifficultyMoodMultiplier = 1 } level.values = { moodDropTime = 86400000 }");

    auto add = [&](const std::string& description) {
        return shift->GetGameLayer()->AddChildFromDescription(world.Run("return " + description));
    };
    auto* queue = dynamic_cast<TableQueue*>(add(
        "{ class = 'TableQueue', name = 'table', queueDesc = { class = 'Queue', positions = { { {0, 0}, {10, 0} } } } }"));
    queue->OnLevelInitialized();

    std::vector<KX::SmartPtr<CustomerGroup>> groups;
    int customers = 0;
    for (int i = 0; i < kGroups; ++i) {
        const std::string name = "t" + std::to_string(i);
        const float x = static_cast<float>(i % 8) * 120.0f;
        const float y = static_cast<float>(i / 8) * 140.0f;
        auto* table = dynamic_cast<Table*>(add("{ class = 'Table', name = '" + name + "', x = " + std::to_string(x) +
                                               ", y = " + std::to_string(y) + " }"));
        for (int chair = 1; chair <= 3; ++chair)
            add("{ class = 'Chair', name = '" + name + "_chair" + std::to_string(chair) + "', x = " +
                std::to_string(x) + ", y = " + std::to_string(y) + " }");
        table->OnLevelInitialized();

        KX::SmartPtr<CustomerGroup> group(new CustomerGroup());
        shift->GetGameLayer()->AddChild(group.Get());
        for (int member = 0; member <= i % 3; ++member, ++customers) {
            KX::SmartPtr<Customer> customer(new Customer());
            customer->SetLocation(x, y);
            shift->GetGameLayer()->AddChild(customer.Get());
            group->AddCustomer(customer.Get());
        }
        group->ResolveHandler();
        group->AssignTable(table);
        queue->SeatGroup(group.Get());
        groups.push_back(group);
    }

    for (auto _ : state)
        for (const KX::SmartPtr<CustomerGroup>& group : groups) group->Tick(16);

    int waiting = 0;
    for (const KX::SmartPtr<CustomerGroup>& group : groups)
        waiting += group->GetState() == CustomerGroupState::Ordering && group->HasTable();
    state.counters["groups"] = kGroups;
    state.counters["customers"] = customers;
    state.counters["waitingAtTables"] = waiting;
    groups.clear();
}

}  // namespace

BENCHMARK(BM_FrameOfSeatedGroups)->Unit(benchmark::kMicrosecond);
