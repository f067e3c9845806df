// The cost of one frame of the animation tree with 10,000 running fraction
// modifiers (the clock every fading, moving and scaling modifier uses).
// Goal: at most 2 ms per frame.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/framework/AnimTree.h"
#include "engine/modifiers/ModifierFraction.h"
#include "engine/modifiers/ModifierGroup.h"

namespace {

constexpr int kModifiers = 10000;

std::shared_ptr<KX::ModifierFraction> Endless(int i) {
    // Repeat count 0 never ends, so every frame ticks all of them.
    auto m = std::make_shared<KX::ModifierFraction>(500 + i % 700, 0, KX::Easing(i % 9));
    m->SetAlternate(i % 2 == 0);
    return m;
}

// Frames of 16 ms on a global tree that `build` fills: the update alone, or
// (argument 1) the update followed by the purge as the frame tasks run them.
template <class Build>
void RunFrames(benchmark::State& state, Build build) {
    auto tree = std::make_shared<KX::AnimTree>(nullptr);
    KX::AnimTree::SetGlobal(tree);
    build(*tree);
    const bool purge = state.range(0) != 0;
    for (auto _ : state) {
        tree->Advance(16);
        if (purge) KX::AnimTree::Cleanup(tree);
    }
    tree->SetDone(true);
    KX::AnimTree::SetGlobal(nullptr);
}

// All modifiers side by side under the tree.
void BM_AdvanceFlat(benchmark::State& state) {
    RunFrames(state, [](KX::AnimTree& tree) {
        for (int i = 0; i < kModifiers; ++i) tree.AtEnd(Endless(i));
    });
}
BENCHMARK(BM_AdvanceFlat)->Arg(0)->Arg(1)->ArgName("purge")->Unit(benchmark::kMicrosecond);

// The shape scripts build: named groups of five running modifiers, each with
// a follower queued after it (waiting, so not ticked).
void BM_AdvanceGroups(benchmark::State& state) {
    RunFrames(state, [](KX::AnimTree& tree) {
        for (int g = 0; g < kModifiers / 5; ++g) {
            auto group = tree.AddGroup("animation");
            for (int i = 0; i < 5; ++i) group->AtEnd(Endless(g * 5 + i))->AtEndNow(Endless(i));
        }
    });
}
BENCHMARK(BM_AdvanceGroups)->Arg(0)->Arg(1)->ArgName("purge")->Unit(benchmark::kMicrosecond);

}  // namespace
