#pragma once
// What the shift tests share: the game started headless with the scene
// "game" active on a level file the test writes, a fake clock that steps the
// level in 16 ms frames, and the log of hook calls the level script keeps in
// its global `hookLog` (through the global function `log`); scripts make
// plain timed tasks with `newWaitTask(ms)`.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/framework/TaskTickUpdate.h"
#include "engine/io/PlayerManager.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/actors/Task.h"
#include "source/game/profile/Player.h"
#include "source/game/shift/level/MazLevel.h"
#include "source/scenes/GameScene.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace ShiftTest {

constexpr int kFrameMs = 16;

class ShiftFixture : public ::testing::Test {
protected:
    // The game's start-up script; fixtures that need effects or sound pass
    // their own.
    explicit ShiftFixture(const char* commandScript = GameTest::kHeadlessScript) : world(commandScript) {}

    void SetUp() override {
        ASSERT_TRUE(world.Started());
        player = dynamic_cast<Player*>(world.App().GetPlayerManager()->GetCurrentPlayer().get());
        ASSERT_NE(player, nullptr);
        world.Run(R"(
            scenes.game = { class = 'GameScene', name = 'game' }
            hookLog = {}
            function log(entry) hookLog[#hookLog + 1] = entry end
        )");
        // A plain timed task for the scripts' animations; the fixture keeps it.
        world.State()->GetGlobals()["newWaitTask"].BindFunction([this](int durationMs) {
            auto task = std::make_shared<Task>(durationMs);
            tasks.push_back(task);
            return task->GetTable();
        });
    }
    void TearDown() override { tasks.clear(); }

    KX::SceneManager* Scenes() { return world.App().GetSceneManager().get(); }

    // The level file written and made the player's, then the scene "game"
    // shown with the level built from it.
    MazLevel* Open(const std::string& levelScript) {
        GameTest::WriteWholeFile("script/levels/shift.lua", levelScript);
        player->SetLevelFile(KX::utf8string("script/levels/shift.lua"));
        const KX::Scene* before = Scenes()->GetActiveScene().Get();
        world.Run("gotoScene('game')");
        for (int i = 0; i < 5 && Scenes()->GetActiveScene().Get() == before; ++i) Scenes()->Update(kFrameMs);
        scene = dynamic_cast<GameScene*>(Scenes()->GetActiveScene().Get());
        level = scene ? scene->GetLevel() : nullptr;
        return level;
    }

    // One 16 ms frame of the level and everything in it.
    void Frame() {
        if (level) KX::TaskTickUpdate::TickTree(level, kFrameMs);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Frames until the state is reached (at most `limit`); how many it took.
    int FramesUntil(int state, int limit = 2000) {
        int frames = 0;
        while (level->GetShiftState() != state && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }

    std::vector<std::string> Log() {
        std::vector<std::string> entries;
        const KX::LuaVar log = world.State()->GetGlobals().Get("hookLog");
        for (int i = 1; log.IsTable() && log.Get(i).IsString(); ++i) entries.push_back(log.Get(i).ToString().c_str());
        return entries;
    }
    int Count(const std::string& entry) {
        int count = 0;
        for (const std::string& e : Log()) count += e == entry ? 1 : 0;
        return count;
    }

    LevelTest::LevelWorld world;
    Player* player = nullptr;
    GameScene* scene = nullptr;
    MazLevel* level = nullptr;
    std::vector<std::shared_ptr<Task>> tasks;
};

}  // namespace ShiftTest
