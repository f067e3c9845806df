// The way into a shift: from a request for the scene "game" to its first
// frame. Each run asks the scene manager for "game" (while another game
// scene is active, as when the next shift follows), steps the manager's
// frames until the new scene is active with its level built from the
// player's level file, and then ticks the scenes once: the first frame the
// player sees. The level is the benchmark's own: a ward of 120 sprites with
// a walk grid, built from a level script as the game builds its levels.
// The old scene and its level are released by the frame's purge, which
// counts too.
//
// Release build, under xvfb-run on the shared machine (cores 2-7), three
// repetitions: 4.3 ms a switch (4.1 ms of CPU), two manager frames from the
// request to the new scene.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/framework/GameTree.h"
#include "engine/framework/SceneManager.h"
#include "engine/framework/TaskPurge.h"
#include "engine/framework/TaskTickUpdate.h"
#include "engine/io/PlayerManager.h"
#include "source/game/profile/Player.h"
#include "source/scenes/GameScene.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

constexpr int kFrameMs = 16;
constexpr int kSprites = 120;

std::string WardLevel() {
    std::string objects;
    for (int i = 0; i < kSprites; ++i)
        objects += "{ class = 'SpriteExt', name = 'prop" + std::to_string(i) +
                   "', x = " + std::to_string((i % 12) * 150) + ", y = " + std::to_string((i / 12) * 140) + " },\n";
    return "levelDesc = { class = 'MazLevel',\n"
           "    grid = { class = 'Grid', gridWidth = 40, gridHeight = 30, cellWidth = 51, cellHeight = 51 },\n"
           "    objects = {\n" +
           objects + "    },\n}\n";
}

void BM_GotoGameSceneToItsFirstFrame(benchmark::State& state) {
    ::setenv("KX_SOURCE_DIR", KX_SOURCE_DIR, 1);
    LevelTest::LevelWorld world;
    if (!world.Started()) {
        state.SkipWithError("the game did not start");
        return;
    }
    GameTest::WriteWholeFile("script/levels/bench_ward.lua", WardLevel());
    world.Run("scenes.game = { class = 'GameScene', name = 'game' }");
    auto* player = dynamic_cast<Player*>(world.App().GetPlayerManager()->GetCurrentPlayer().get());
    if (player) player->SetLevelFile(KX::utf8string("script/levels/bench_ward.lua"));
    KX::SceneManager* scenes = world.App().GetSceneManager().get();
    KX::TaskPurge purge(KX::SmartPtr<KX::GameNode>(world.App().GetTreeRoot().Get()), world.App().GetAnimTree(),
                        nullptr);

    int managerFrames = 0;
    int switches = 0;
    for (auto _ : state) {
        const KX::Scene* before = scenes->GetActiveScene().Get();
        scenes->GotoScene(KX::utf8string("game"), 1, 1);
        for (int frame = 0; frame < 10 && scenes->GetActiveScene().Get() == before; ++frame) {
            scenes->Update(kFrameMs);
            ++managerFrames;
        }
        auto* scene = dynamic_cast<GameScene*>(scenes->GetActiveScene().Get());
        if (!scene || !scene->GetLevel()) {
            state.SkipWithError("the scene \"game\" did not come up with its level");
            break;
        }
        ++switches;
        KX::TaskTickUpdate::TickTree(scenes->GetScenesNode(), kFrameMs);
        purge.Update(kFrameMs);
    }
    state.counters["managerFramesPerSwitch"] = switches ? double(managerFrames) / switches : 0.0;
    state.counters["sprites"] = kSprites;
}

}  // namespace

BENCHMARK(BM_GotoGameSceneToItsFirstFrame)->Unit(benchmark::kMillisecond);
