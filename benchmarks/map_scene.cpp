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
//
// The second benchmark goes on to the end of the arrival's refresh: the
// first three days won with three stars and the fourth just unlocked, none
// of it seen on the map, so each run pops the days and plays every star,
// its sparkles and coin, and the fireworks. It steps 16 ms frames (scenes,
// animations, the node tree) until the last star is in and the fireworks'
// pause is over, and counts the frames and the slowest and mean frame.
// Release build under Xvfb on the shared machine, three repetitions: 6.8 ms
// a show to the refresh's end (6.1 ms of CPU), 151 frames, mean frame
// 0.045 ms, the slowest 10.4 ms (the frame of the switch itself). The test
// build (Debug, sanitizers): 40 ms a show, mean frame 0.33 ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/framework/AnimTree.h"
#include "engine/framework/GameTree.h"
#include "engine/framework/SceneManager.h"
#include "engine/framework/TaskPurge.h"
#include "engine/framework/TaskTickUpdate.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/MazPlayer.h"
#include "source/scenes/DaySprite.h"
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

// Whether every day of the page shows the stars its record holds, at rest.
bool Settled(EpisodeSprite& page, MazPlayer& player) {
    for (int number = 1; number <= page.GetDays().Count(); ++number) {
        DaySprite* day = page.GetDay(number);
        if (!day) continue;
        if (day->GetScaleX() != 1.0f) return false;
        const int stars = player.GetShiftStatisticsFor(1, number).cplv;
        for (int i = 0; i < stars && i < day->GetStars().Count(); ++i)
            if (day->GetStars()[i]->GetColor().alpha < 1.0f) return false;
    }
    return true;
}

void BM_ShowMapToTheEndOfItsRefresh(benchmark::State& state) {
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
    MazPlayer* player = GetCurrentMazPlayer();
    if (!player) {
        state.SkipWithError("no player");
        return;
    }
    player->UnlockLevel(1, 5);

    using Clock = std::chrono::steady_clock;
    long long frames = 0;
    double slowestMs = 0.0;
    double totalMs = 0.0;
    for (auto _ : state) {
        for (int shift = 1; shift <= 5; ++shift) {
            ShiftStatistics& record = player->GetShiftStatisticsFor(1, shift);
            record = ShiftStatistics();
            record.cplv = shift < 5 ? 3 : -2;
            record.ntsf = shift < 5 ? 1 : 0;
        }
        const KX::Scene* before = scenes->GetActiveScene().Get();
        scenes->GotoScene(KX::utf8string("map"), 0, 0);
        MapScene* map = nullptr;
        int settledFor = -1;
        // The fireworks start 400 ms after the last star.
        for (int frame = 0; frame < 1000 && settledFor < 400; ++frame) {
            const Clock::time_point start = Clock::now();
            scenes->Update(kFrameMs);
            world.App().GetAnimTree()->Advance(kFrameMs);
            KX::TaskTickUpdate::TickTree(scenes->GetScenesNode(), kFrameMs);
            purge.Update(kFrameMs);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            ++frames;
            totalMs += ms;
            slowestMs = std::max(slowestMs, ms);
            if (!map && scenes->GetActiveScene().Get() != before)
                map = dynamic_cast<MapScene*>(scenes->GetActiveScene().Get());
            if (map && map->GetEpisode(1) && settledFor < 0 && Settled(*map->GetEpisode(1), *player) &&
                player->GetShiftStatisticsFor(1, 4).hssa == 3)
                settledFor = 0;
            else if (settledFor >= 0)
                settledFor += kFrameMs;
        }
        if (settledFor < 400) {
            state.SkipWithError("the refresh did not come to its end");
            break;
        }
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["framesPerShow"] = runs > 0 ? static_cast<double>(frames) / runs : 0.0;
    state.counters["meanFrameMs"] = frames ? totalMs / static_cast<double>(frames) : 0.0;
    state.counters["slowestFrameMs"] = slowestMs;
}

}  // namespace

BENCHMARK(BM_GotoMapToItsFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowMapToTheEndOfItsRefresh)->Unit(benchmark::kMillisecond);
