// The cinematic window drawn in a real window with the demo's pictures and
// read back: on a narrow screen (4:3, 5:4) the scene shows between black
// bars above and below, each 200 units tall.

#include <gtest/gtest.h>

#include "engine/framework/AnimTree.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/framework/TaskTickUpdate.h"
#include "source/cm/cinematics/CinematicWindow.h"
#include "source/cm/level/CinematicManager.h"
#include "tests/source/dialogs/DemoDrawSupport.h"

namespace {

bool IsBlack(DemoDraw::Rgb p) { return (p >> 16 & 0xFF) < 8 && (p >> 8 & 0xFF) < 8 && (p & 0xFF) < 8; }

class CinematicWindowDraw : public DemoDraw::DemoWorld {};

TEST_F(CinematicWindowDraw, ANarrowScreenShowsTheSceneBetweenBlackBars) {
    ASSERT_NE(world.ShowProbeScene(), nullptr);
    KX::Scene* scene = world.App().GetSceneManager()->GetActiveScene().Get();
    const auto& window = world.App().GetGameWindow();
    const float ratio = float(window->GetWidth()) / float(window->GetHeight());
    ASSERT_LE(ratio, CinematicWindow::kNarrowRatio) << "the test display is narrow (1024 x 768, 1280 x 1024)";
    world.Run(
        "dialogs = dialogs or {} dialogs.cinematic = { class = 'CinematicWindow' }\n"
        "drawn = { animTask = { { object = { class = 'CinematicObject', name = 'sky', "
        "image = 'cine_ward_bg:cine_ward' }, width = 3600, height = 2000, duration = -1 } } }");
    KX::SmartPtr<CinematicManager> manager(new CinematicManager());
    world.Root()->AddChild(manager.Get());
    manager->PlayCinematic(KX::utf8string("drawn"));
    ASSERT_NE(manager->GetWindow(), nullptr);
    // Loaded, and the cover faded away.
    for (int frame = 0; frame < 60; ++frame) {
        world.Tick(16);
        KX::TaskTickUpdate::TickTree(scene, 16);
        world.App().GetAnimTree()->Advance(16);
    }
    ASSERT_TRUE(manager->IsLoaded());
    Draw(scene);
    const float width = window->GetUnitWidth();
    const float height = window->GetUnitHeight();
    EXPECT_TRUE(All(0.0f, 0.0f, width, 196.0f, IsBlack)) << "the bar above";
    EXPECT_TRUE(All(0.0f, height - 196.0f, width, height, IsBlack)) << "the bar below";
    // Between them the hall, its wall at the top.
    EXPECT_EQ(Count(0.0f, 204.0f, width, height - 204.0f, IsBlack), 0);
    EXPECT_TRUE(Near(At(width / 2.0f, 210.0f), 0xe8e1d2, 16)) << std::hex << At(width / 2.0f, 210.0f);
}

}  // namespace
