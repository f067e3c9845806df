// Building the decoratable room's slot list for twelve items: each run makes
// the room's scene from its description (the prototypes of a slot), reads
// the room's twelve items, and then, timed, copies a slot per item out of
// the prototypes, sets their icons and lays the list out. The game runs
// headless, so no picture is decoded.
//
// The test build (Debug, sanitizers) on the shared machine, three
// repetitions: 2.2 ms (median) to build, fill and lay out the twelve slots.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/ObjectFactory.h"
#include "engine/framework/Application.h"
#include "source/game/profile/MazPlayer.h"
#include "source/scenes/MetagameScene.h"
#include "tests/source/cm/level/LevelTestSupport.h"
#include "tests/source/scenes/MetagameMenuFixture.h"

namespace {

void BM_BuildTwelveSlots(benchmark::State& state) {
    ::setenv("KX_SOURCE_DIR", KX_SOURCE_DIR, 1);
    LevelTest::LevelWorld world;
    if (!world.Started()) {
        state.SkipWithError("the game did not start");
        return;
    }
    std::filesystem::create_directories("script/rooms");
    GameTest::WriteWholeFile(MetagameScene::kRoomDescriptionFile, MetagameMenuFixture::TwelveItems());
    world.Run(MetagameMenuFixture::kRoomScene);
    if (Player* player = GetCurrentGamePlayer()) {
        player->ResetProgress();
        player->UnlockLevel(1, 2);
    }
    const KX::LuaVar description = world.Run("return scenes.metagame");
    int slots = 0;
    for (auto _ : state) {
        state.PauseTiming();
        KX::SmartPtr<MetagameScene> room(
            dynamic_cast<MetagameScene*>(KX::ObjectFactory::GetMain()->CreateObjectFromDescription(description).Get()));
        if (!room) {
            state.SkipWithError("the room's scene was not made");
            return;
        }
        world.Root()->AddChild(room.Get());
        room->LoadRoomDescription();
        state.ResumeTiming();

        room->BuildSlotList();
        room->RefreshSlotIcons();
        room->Layout();

        state.PauseTiming();
        slots = 0;
        for (int n = 1; n <= 12; ++n)
            slots += room->FindChild(KX::utf8string(("slotP_s" + std::to_string(n)).c_str()), true) ? 1 : 0;
        KX::GameNode::Detach(room.Get());
        room = nullptr;
        state.ResumeTiming();
    }
    state.counters["slots"] = slots;
}

BENCHMARK(BM_BuildTwelveSlots)->Unit(benchmark::kMicrosecond);

}  // namespace
