// The demo's first cut-scene, "ward_morning", played by the cinematic task
// in a shift frame by frame (16 ms): its loading percentage, its first task,
// its cover, a press, and its skip control, which ends it as skipped and
// ends the task, with the level's pause as it was.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/framework/AnimTree.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/framework/Scene.h"
#include "engine/framework/TaskTickUpdate.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/cm/cinematics/CinematicObject.h"
#include "source/cm/cinematics/CinematicTask.h"
#include "source/cm/cinematics/CinematicWindow.h"
#include "source/cm/level/CinematicManager.h"
#include "source/game/story/PlayCinematicTask.h"
#include "tests/source/game/staff/HelperTaskFixture.h"

namespace {

constexpr int kWardFrameMs = 16;

class WardMorning : public HelperTaskTest::HelperTaskFixture {
protected:
    WardMorning() {
        for (const char* file : {"content/engine/sprites.lua", "content/script/Cinematics.lua"}) {
            const char* root = std::getenv("KX_SOURCE_DIR");
            world.Run(GameTest::ReadWholeFile(std::string(root ? root : ".") + "/" + file));
        }
        world.Run("dialogs = dialogs or {} dialogs.cinematic = { class = 'CinematicWindow', name = 'cinematic' }");
        scene = world.ShowProbeScene();
        director = AddCharacter("director");
    }
    // The level with the manager and the director, the scene with the
    // window, the animations, then the director's tasks.
    void Frame() {
        world.Tick(kWardFrameMs);
        if (scene) KX::TaskTickUpdate::TickTree(scene, kWardFrameMs);
        world.App().GetAnimTree()->Advance(kWardFrameMs);
        director->UpdateTasks(kWardFrameMs);
    }
    bool Runs(const char* id) const {
        for (CinematicTask* task : manager->GetRunning())
            if (task->GetId() == id) return true;
        return false;
    }

    KX::Scene* scene = nullptr;
    Character* director = nullptr;
    CinematicManager* manager = nullptr;
};

TEST_F(WardMorning, LoadsBehindItsPercentageRunsUnderItsCoverAndItsSkipControlEndsItAsSkipped) {
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(shift->GetPauseCount(), 0);
    const auto task = Make<PlayCinematicTask>("PlayCinematicTask", "{ cinematicName = 'ward_morning' }", director);
    director->UpdateTasks(kWardFrameMs);
    manager = task->GetManager();
    ASSERT_NE(manager, nullptr);
    KX::SmartPtr<CinematicWindow> window(manager->GetWindow());
    ASSERT_TRUE(window);
    ASSERT_EQ(manager->GetCreateDescriptions().size(), 4u);  // the hall, the sun, her and the opened door

    Frame();
    ASSERT_NE(manager->GetProgressLabel(), nullptr);
    EXPECT_EQ(manager->GetProgressLabel()->GetText(), "33%");
    Frame();
    EXPECT_EQ(manager->GetProgressLabel()->GetText(), "66%");
    Frame();
    EXPECT_EQ(manager->GetProgressLabel()->GetText(), "100%");
    EXPECT_FALSE(manager->IsLoaded());
    Frame();
    EXPECT_TRUE(manager->IsLoaded());
    EXPECT_TRUE(Runs("music"));

    // The opening runs through at once up to the hall's settling, which a
    // press hurries on.
    Frame();
    EXPECT_TRUE(Runs("settle"));
    KX::MouseMessageData mouse{};
    window->OnMouseLeftDown(mouse);
    Frame();
    EXPECT_FALSE(Runs("settle"));
    EXPECT_TRUE(Runs("sunrise"));

    int sinceLoading = 2 * kWardFrameMs;
    KX::WeakPtr<CinematicObject> cover(manager->GetCover());
    while (cover.Lock() && !cover.Lock()->IsObsolete() && sinceLoading < 1000) {
        Frame();
        sinceLoading += kWardFrameMs;
    }
    EXPECT_NEAR(sinceLoading, 500, kWardFrameMs + kWardFrameMs / 2);

    while (!window->GetSkipButton() && sinceLoading < 5000) {
        Frame();
        sinceLoading += kWardFrameMs;
    }
    EXPECT_NEAR(sinceLoading, 3000, kWardFrameMs);
    ASSERT_NE(window->GetSkipButton(), nullptr);
    EXPECT_TRUE(window->GetSkipButton()->IsVisible());
    EXPECT_FALSE(task->IsFinishedBit());

    window->GetSkipButton()->Click();
    EXPECT_TRUE(shift->hasSkipStory);
    EXPECT_EQ(manager->GetPlayState(), CinematicManager::kStateEnded);
    director->UpdateTasks(kWardFrameMs);
    EXPECT_TRUE(task->IsFinishedBit());
    EXPECT_EQ(shift->GetPauseCount(), 0);
    for (const auto& dialog : scene->GetDialogs()) EXPECT_NE(dialog.Get(), window.Get()) << "hideDialog";
}

}  // namespace
