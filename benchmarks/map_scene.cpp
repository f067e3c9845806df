// The way onto the map: from a request for the scene "map" to its first
// frame. Each run asks the scene manager for "map" (while a map is active,
// as when a shift ends), steps the manager's frames until the new map is
// active with its two episode pages built from the demo's page files (days,
// pins, clouds, the shop's stall and the surprise boxes), and then ticks the
// scenes once: the first frame the player sees. The map's scene, pages,
// episodes and texts are the demo's own, read from the checkout; the game
// runs headless, so no picture is decoded. The old map is released by the
// frame's purge, which counts too.
//
// Release build, under xvfb-run on the shared machine (cores 1-7, beside
// other builds and tests), three repetitions: 3.4 ms a switch (3.2 ms of
// CPU), two manager frames from the request to the new map, ten days. Before
// the boxes stopped writing the profiles file for a state it already held,
// 52 ms (12 ms of CPU): four saves a show.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/framework/GameTree.h"
#include "engine/framework/SceneManager.h"
#include "engine/framework/TaskPurge.h"
#include "engine/framework/TaskTickUpdate.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/scenes/EpisodeSprite.h"
#include "source/scenes/MapScene.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

constexpr int kFrameMs = 16;

void BM_GotoMapToItsFirstFrame(benchmark::State& state) {
    ::setenv("KX_SOURCE_DIR", KX_SOURCE_DIR, 1);
    LevelTest::LevelWorld world;
    if (!world.Started()) {
        state.SkipWithError("the game did not start");
        return;
    }
    const std::string root = KX_SOURCE_DIR;
    for (const char* file : {"content/engine/sprites.lua", "content/script/Text.lua", "content/script/Dialogs.lua",
                             "content/script/Episodes.lua", "content/script/GameScenes.lua"})
        world.Run(GameTest::ReadWholeFile(root + "/" + file));
    for (const char* page : {"map1.lua", "map2.lua"})
        GameTest::WriteWholeFile(std::string("script/rooms/") + page,
                                 GameTest::ReadWholeFile(root + "/content/script/rooms/" + page));
    auto config = std::make_shared<EpisodesConfig>();
    config->Setup(world.State()->GetGlobals());
    world.App().SetEpisodesConfig(config);
    KX::SceneManager* scenes = world.App().GetSceneManager().get();
    KX::TaskPurge purge(KX::SmartPtr<KX::GameNode>(world.App().GetTreeRoot().Get()), world.App().GetAnimTree(),
                        nullptr);

    int managerFrames = 0;
    int switches = 0;
    int days = 0;
    for (auto _ : state) {
        const KX::Scene* before = scenes->GetActiveScene().Get();
        scenes->GotoScene(KX::utf8string("map"), 0, 0);
        for (int frame = 0; frame < 10 && scenes->GetActiveScene().Get() == before; ++frame) {
            scenes->Update(kFrameMs);
            ++managerFrames;
        }
        auto* map = dynamic_cast<MapScene*>(scenes->GetActiveScene().Get());
        if (!map || map->GetEpisodeCount() != 2 || !map->GetEpisode(1)->GetDay(1)) {
            state.SkipWithError("the scene \"map\" did not come up with its pages");
            break;
        }
        ++switches;
        days = map->GetEpisode(1)->GetDays().Count() + map->GetEpisode(2)->GetDays().Count();
        KX::TaskTickUpdate::TickTree(scenes->GetScenesNode(), kFrameMs);
        purge.Update(kFrameMs);
    }
    state.counters["managerFramesPerSwitch"] = switches ? double(managerFrames) / switches : 0.0;
    state.counters["days"] = days;
}

}  // namespace

BENCHMARK(BM_GotoMapToItsFirstFrame)->Unit(benchmark::kMillisecond);
