// The floaters of a busy moment: a frame of the floater layer with 60
// active floaters in ten columns that rise, stack and push each other
// apart, and the 200 ms in which the shown score counts up a 10,000-point
// payment as its coin lands.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "benchmarks/ShiftLevel.h"
#include "engine/framework/AnimTree.h"
#include "engine/modifiers/ModifierGroup.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/feedback/BonusFloater.h"
#include "source/cm/feedback/FloaterLayer.h"
#include "source/cm/feedback/FloaterSequence.h"

namespace {

constexpr int kColumns = 10;
constexpr int kPerColumn = 6;
constexpr int kCatchUpPoints = 10000;

MazLevel* StartFloaterShift(LevelTest::LevelWorld& world) {
    MazLevel* shift = bench::StartShiftLevel(world);
    shift->SetFloaterLayer(dynamic_cast<FloaterLayer*>(shift->GetLayer(10)));
    if (std::shared_ptr<KX::AnimTree> tree = KX::AnimTree::GetGlobal()) tree->AtEnd(shift->GetAnimationRoot());
    return shift;
}

void BM_FloaterLayerFrame(benchmark::State& state) {
    ::setenv("KX_SOURCE_DIR", KX_SOURCE_DIR, 1);
    LevelTest::LevelWorld world;
    MazLevel* shift = StartFloaterShift(world);
    FloaterLayer* layer = shift->GetFloaterLayer();
    KX::SmartPtr<FloaterSequence> sequence = shift->StartFloaterSequence();
    const KX::LuaVar description = world.Run("return { text = '+%s', doScale = false, target = 'none' }");
    const std::shared_ptr<KX::Modifier> root = shift->GetAnimationRoot();
    for (int i = 0; i < kColumns * kPerColumn; ++i) {
        KX::SmartPtr<BonusFloater> floater(new BonusFloater());
        floater->BuildSequence(description, root, root, i, KX::KXVector<int>(), nullptr, -1, -1, 0);
        sequence->AddFloater(floater, i % kColumns);
        floater->SetSize(120.0f, 40.0f);
        // Columns 60 units apart, so neighbours overlap and push.
        floater->SetLocation(200.0f + static_cast<float>(i % kColumns) * 60.0f,
                             600.0f + static_cast<float>(i / kColumns) * 10.0f);
    }
    layer->AddSequence(sequence);
    KX::AnimTree::GetGlobal()->Advance(16);
    for (auto _ : state) {
        // Back down where they started, so the layer keeps its work.
        for (const KX::WeakPtr<BonusFloater>& weak : sequence->GetFloaters())
            if (KX::SmartPtr<BonusFloater> floater = weak.Lock()) floater->SetY(floater->GetY() + 1.44f);
        layer->Tick(16);
    }
    state.counters["floaters"] = kColumns * kPerColumn;
}

void BM_ScoreCatchUp(benchmark::State& state) {
    ::setenv("KX_SOURCE_DIR", KX_SOURCE_DIR, 1);
    LevelTest::LevelWorld world;
    MazLevel* shift = StartFloaterShift(world);
    world.Run("isPhone = true");
    const KX::LuaVar description = world.Run(
        "return { text = '%s', score = " + std::to_string(kCatchUpPoints) +
        ", coinJump = { delay = 0, setup = { duration = 100, scaleUpDuration = 10, scaleDownDuration = 10 } } }");
    const std::shared_ptr<KX::AnimTree> tree = KX::AnimTree::GetGlobal();
    for (auto _ : state) {
        state.PauseTiming();
        KX::SmartPtr<FloaterSequence> batch = shift->CreateFloater(description);
        tree->Advance(16);
        state.ResumeTiming();
        // From the launch to the last point shown.
        const int target = shift->GetScore().GetValue();
        while (shift->GetScore().GetDisplayedValue() < target) tree->Advance(16);
    }
    state.counters["points"] = kCatchUpPoints;
}

}  // namespace

BENCHMARK(BM_FloaterLayerFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScoreCatchUp)->Unit(benchmark::kMicrosecond);
