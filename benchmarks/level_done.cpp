// Frame time of the level-done card while it counts the score up: each
// frame ticks the scene (the card's count-up, which adds a sparkle node to
// the bar, and every particle effect it has made so far) and advances the
// animations, with the demo's particle effects loaded. One iteration is one
// 16 ms frame of a count of 2,000 ms over a score of 5,000; a new card is
// shown (outside the timing) whenever the count has ended.
//   counters: frames of one count-up and the nodes the bar holds at its end.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/framework/AnimTree.h"
#include "engine/framework/Scene.h"
#include "engine/framework/TaskTickUpdate.h"
#include "engine/io/ResourceManager.h"
#include "source/cm/feedback/Effects.h"
#include "source/dialogs/LevelDoneDialog.h"
#include "source/game/profile/EndLevelInfo.h"
#include "tests/source/cm/level/LevelTestSupport.h"
#include "tests/support/DisplayTurn.h"

namespace {

constexpr int kFrameMs = 16;

const std::string kCardGame = std::string(GameTest::kHeadlessScript) +
                              "{ name = 'ParticleManager' },\n"
                              "{ name = 'GameWindow', width = 256, height = 192, unitWidth = 2048, "
                              "unitHeight = 1536 },\n";

std::string Source(const char* relative) {
    return GameTest::ReadWholeFile(std::string(KX_SOURCE_DIR) + "/" + relative);
}

int CountChildren(const KX::GameNode* node) {
    int count = 0;
    for (const KX::GameNode* child = node ? node->GetFirstChild() : nullptr; child; child = child->GetNextSibling())
        ++count;
    return count;
}

void BM_LevelDoneCountUpFrame(benchmark::State& state) {
    ::setenv("KX_SOURCE_DIR", KX_SOURCE_DIR, 1);
    KX::Test::DisplayTurn turn;
    LevelTest::LevelWorld world(kCardGame.c_str());
    world.Content().Write("effects/particles.pyro", Source("content/effects/particles.pyro"));
    world.Content().Write("script/CardEffects.lua", R"(resourceList = {
        { class = "Pyro", id = "effects", file = "effects/particles.pyro", sections = "particles" } })");
    KX::ResourceManager* resources = world.App().GetResourceManager().get();
    resources->AddResourceListFile("script/CardEffects.lua");
    resources->LoadResourceLists();
    KX::Scene* scene = world.ShowProbeScene();
    for (const char* file : {"content/engine/sprites.lua", "content/script/Text.lua", "content/script/LevelDone.lua"})
        world.Run(Source(file));
    if (!scene || !Effects::EffectsLibrary()) {
        state.SkipWithError("no scene or no particle library");
        return;
    }
    auto info = std::make_shared<EndLevelInfo>();
    info->m_Episode = 1;
    info->m_Shift = 2;
    info->m_Score = 5000;
    info->m_Won = true;
    info->m_Star1Score = 1000;
    info->m_Star2Score = 3000;
    info->m_Star3Score = 6000;
    info->m_ScoreBarMax = 7000;
    const std::shared_ptr<KX::AnimTree> tree = world.App().GetAnimTree();

    KX::SmartPtr<LevelDoneDialog> card;
    int frames = 0;
    int countFrames = 0;
    int barNodes = 0;
    const auto showCard = [&] {
        if (card) scene->RemoveDialog(KX::SmartPtr<KX::Dialog>(card.Get()));
        card = CreateDialogOf<LevelDoneDialog>(scene, KX::utf8string("levelDone"));
        card->SetEndLevelInfo(info);
        scene->ShowDialog(KX::SmartPtr<KX::Dialog>(card.Get()));
        for (int done = 0; done < LevelDoneDialog::kEntranceMs; done += kFrameMs) {
            KX::TaskTickUpdate::TickTree(scene, kFrameMs);
            tree->Advance(kFrameMs);
        }
        frames = 0;
    };
    showCard();
    for (auto _ : state) {
        if (!card->IsCounting()) {
            state.PauseTiming();
            countFrames = frames;
            auto* bar = card->FindChild<KX::GameNode>(KX::utf8string("bar"), true);
            barNodes = CountChildren(bar);
            showCard();
            state.ResumeTiming();
        }
        KX::TaskTickUpdate::TickTree(scene, kFrameMs);
        tree->Advance(kFrameMs);
        ++frames;
    }
    state.counters["count_frames"] = countFrames;
    state.counters["bar_nodes"] = barNodes;
}

}  // namespace

BENCHMARK(BM_LevelDoneCountUpFrame)->Unit(benchmark::kMicrosecond);
