// The update walk of the frame: 10,000 plain nodes, and 10,000 nodes whose
// Lua onTick replaces their tick. Goals on the reference machine: at most
// 1 ms and 5 ms per frame.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/framework/GameNode.h"
#include "engine/framework/TaskTickUpdate.h"
#include "engine/script/LuaState.h"

namespace {

// Builds a tree of 10,000 leaf nodes under 100 layers and times TaskTickUpdate::TickTree over it,
// once with the nodes as built and once with a Lua function set on each leaf. Both benchmarks get
// their tree from BuildTree before the timed loop, so only the walk is measured. The Lua one also
// counts its calls in a Lua global and reports an error if the total is off.
constexpr int kLayers = 100;
constexpr int kNodesPerLayer = 100;  // 10,000 nodes below the layers

KX::SmartPtr<KX::GameNode> BuildTree() {
    KX::SmartPtr<KX::GameNode> root(new KX::GameNode("root"));
    for (int layer = 0; layer < kLayers; ++layer) {
        auto* parent = new KX::GameNode("layer");
        root->AddChild(parent);
        for (int i = 0; i < kNodesPerLayer; ++i) {
            auto* node = new KX::GameNode("node");
            node->SetLocation(static_cast<float>(i), static_cast<float>(layer));
            parent->AddChild(node);
        }
    }
    return root;
}

void BM_UpdateWalkPlainNodes(benchmark::State& state) {
    KX::SmartPtr<KX::GameNode> root = BuildTree();
    for (auto _ : state) KX::TaskTickUpdate::TickTree(root.Get(), 16);
    // Only the 10,000 leaves count as items; the root and the 100 layers are left out of the rate.
    state.SetItemsProcessed(state.iterations() * kLayers * kNodesPerLayer);
}
BENCHMARK(BM_UpdateWalkPlainNodes)->Unit(benchmark::kMillisecond);

void BM_UpdateWalkLuaOnTick(benchmark::State& state) {
    KX::LuaState lua;
    const char* root = std::getenv("KX_SOURCE_DIR");
    // Without KX_SOURCE_DIR in the environment, the script is looked up from the current
    // directory.
    lua.DoFile(KX::utf8string((std::string(root ? root : ".") + "/content/engine/core.lua").c_str()));
    KX::GameNode::RegisterLuaClass(&lua);
    lua.DoString("ticks = 0; function countTick(self, ms) ticks = ticks + 1 end");
    KX::LuaVar onTick = lua.GetGlobals().Get("countTick");
    {
        KX::SmartPtr<KX::GameNode> tree = BuildTree();
        for (KX::GameNode* n = tree.Get(); n; n = n->GetNext(tree.Get()))
            if (n->GetName() == "node") n->SetOnTick(onTick);
        for (auto _ : state) KX::TaskTickUpdate::TickTree(tree.Get(), 16);
        const double ticks = lua.GetGlobals().Get("ticks").ToNumber();
        // Each leaf must be called once per walk, so 3 iterations must leave ticks at 30,000. The
        // Lua state is new in every run, so the count starts from 0.
        if (ticks != static_cast<double>(state.iterations()) * kLayers * kNodesPerLayer)
            state.SkipWithError("onTick was not called for every node");
    }
    state.SetItemsProcessed(state.iterations() * kLayers * kNodesPerLayer);
}
BENCHMARK(BM_UpdateWalkLuaOnTick)->Unit(benchmark::kMillisecond);

}  // namespace
