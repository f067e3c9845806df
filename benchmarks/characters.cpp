// One frame of 30 characters walking in a started game on a 32 x 24 grid of
// 32-unit cells (the 1024 x 768 play area) with a band of slow cells: every
// character ticks its sprite and steps its walk, and a character that
// arrives is sent on to the next corner of its own round, so that the frame
// also pays for path searches and walk starts.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "source/cm/actors/Character.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/actors/WalkToTask.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/paths/Grid.h"
#include "source/cm/paths/GridNode.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

constexpr int kCharacters = 30;

// The four corners of character i's round.
KX::Pointf Corner(int character, int step) {
    const float left = 48.0f + static_cast<float>(character % 6) * 32.0f;
    const float top = 48.0f + static_cast<float>(character / 6) * 32.0f;
    const float right = 1024.0f - left;
    const float bottom = 768.0f - top;
    switch (step % 4) {
        case 0: return KX::Pointf(right, top);
        case 1: return KX::Pointf(right, bottom);
        case 2: return KX::Pointf(left, bottom);
        default: return KX::Pointf(left, top);
    }
}

void BM_FrameOfWalkingCharacters(benchmark::State& state) {
    ::setenv("KX_SOURCE_DIR", KX_SOURCE_DIR, 1);
    LevelTest::LevelWorld world;
    KX::Random::Get().SetSeed(11);
    Level* level = world.MakeLevel();
    level->CreateTaskSystem();
    level->CreateGrid(
        world.Run("return { class = 'Grid', cellWidth = 32, cellHeight = 32, "
                  "gridWidth = 32, gridHeight = 24 }"));
    for (int x = 0; x < 32; ++x) level->GetGrid()->GetNode(x, 12)->AddFlags(CellFlag::Slow);

    std::vector<KX::SmartPtr<Character>> characters;
    std::vector<std::shared_ptr<WalkToTask>> walks(kCharacters);
    std::vector<int> steps(kCharacters, 0);
    for (int i = 0; i < kCharacters; ++i) {
        KX::SmartPtr<Character> character(new Character());
        character->SetName(KX::utf8string("walker" + std::to_string(i)));
        level->GetGameLayer()->AddChild(character.Get());
        const KX::Pointf start = Corner(i, 3);
        character->SetLocation(start.x, start.y);
        characters.push_back(character);
    }
    int arrivals = 0;
    for (auto _ : state) {
        for (int i = 0; i < kCharacters; ++i) {
            if (walks[i] && !walks[i]->IsDoneFlag()) continue;
            if (walks[i]) ++arrivals;
            walks[i] = std::make_shared<WalkToTask>(Target(Corner(i, steps[i]++)));
            characters[i]->AddTask(walks[i]);
        }
        world.Tick(16);
    }
    state.counters["characters"] = kCharacters;
    state.counters["arrivals"] = arrivals;
    walks.clear();
    characters.clear();
}

}  // namespace

BENCHMARK(BM_FrameOfWalkingCharacters)->Unit(benchmark::kMicrosecond);
