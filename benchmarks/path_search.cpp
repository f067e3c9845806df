// Corner-to-corner searches on a 256 x 192 walk grid with 30 % of its cells
// blocked, one finder per search as the game's callers make them. The mean
// is the benchmark's time per iteration; the worst single search is reported
// as the counter worst_ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "engine/math/Random.h"
#include "engine/script/LuaState.h"
#include "source/cm/level/Level.h"
#include "source/cm/paths/Grid.h"
#include "source/cm/paths/GridNode.h"
#include "source/cm/paths/Path.h"
#include "source/cm/paths/PathFinderAStar.h"

namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 192;

// The level's grid, set without the application's object factory.
class BenchLevel : public Level {
public:
    void UseGrid(const KX::SmartPtr<Grid>& grid) { m_Grid = grid; }
};

void BM_CornerToCornerSearch(benchmark::State& state) {
    KX::LuaState lua;
    lua.DoString("dofile('content/engine/core.lua')");
    if (!lua.GetGlobals().Get("setupMetatable").IsFunction()) lua.DoString("dofile('../content/engine/core.lua')");
    if (!lua.GetGlobals().Get("setupMetatable").IsFunction()) lua.DoString("dofile('../../content/engine/core.lua')");
    KX::SmartPtr<BenchLevel> level(new BenchLevel());
    KX::SmartPtr<Grid> grid(new Grid());
    grid->Setup(lua.DoString("return { cellWidth = 10, cellHeight = 10, gridWidth = 256, gridHeight = 192 }"));
    level->UseGrid(grid);
    KX::Rand maze(1234);
    const int lastCell = grid->GetCount() - 1;
    for (int i = 1; i < lastCell; ++i) {  // the two corners stay open
        if (maze.NextFloat() < 0.3f) grid->GetNodeByIndex(i)->AddFlags(CellFlag::Blocked);
    }
    GridNode* start = grid->GetNode(0, 0);
    GridNode* end = grid->GetNode(kWidth - 1, kHeight - 1);
    KX::Random::Seed(42);
    double worst = 0;
    int found = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        PathFinderAStar finder(10);
        Path path;
        found += finder.Search(level.Get(), start, end, path, 1) ? 1 : 0;
        benchmark::DoNotOptimize(path.Count());
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        worst = std::max(worst, ms);
    }
    state.counters["worst_ms"] = worst;
    state.counters["found"] = found;
    ReleaseLevel(level);
}
BENCHMARK(BM_CornerToCornerSearch)->Iterations(1000)->Unit(benchmark::kMillisecond);

}  // namespace
