// A scene keeps the music of the level it holds up to date on every frame
// and on showing, activating and deactivating, except while a cinematic
// manager that is not on its way out is in the level.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets/WidgetServices.h"
#include "source/cm/level/CinematicManager.h"
#include "source/cm/level/LevelLayer.h"
#include "source/scenes/MazScene.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

using LevelTest::LevelWorld;

class MazSceneMusicTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.Started());
        world.Root()->AddChild(scene.Get());
        world.Run("levelDesc = { class = 'MazLevel' }");
        scene->LoadLevel();
        ASSERT_NE(scene->GetLevel(), nullptr);
        ASSERT_NE(scene->GetLevel()->GetGameLayer(), nullptr);
        KX::WidgetServices services = m_Saved;
        // No track exists, so every update that runs asks again.
        services.resourceExists = [this](const KX::utf8string& name, const KX::utf8string& section) {
            if (section == "music") asked.push_back(name.c_str());
            return false;
        };
        KX::SetWidgetServices(services);
        world.Run("level.musicMood = 'calm'");
    }
    void TearDown() override { KX::SetWidgetServices(m_Saved); }

    // How many of the four hooks updated the music.
    int HooksThatUpdate() {
        const std::vector<void (*)(MazScene&)> hooks = {
            [](MazScene& s) { s.Tick(16); },
            [](MazScene& s) { s.OnShow(); },
            [](MazScene& s) { s.OnActivate(); },
            [](MazScene& s) { s.OnDeactivate(); },
        };
        int count = 0;
        for (auto hook : hooks) {
            asked.clear();
            hook(*scene);
            count += asked.empty() ? 0 : 1;
        }
        return count;
    }

    LevelWorld world;
    KX::SmartPtr<MazScene> scene{new MazScene()};
    std::vector<std::string> asked;

private:
    KX::WidgetServices m_Saved = KX::GetWidgetServices();
};

TEST_F(MazSceneMusicTest, EveryHookUpdatesTheMusicUnlessACinematicManagerIsInTheLevel) {
    EXPECT_EQ(HooksThatUpdate(), 4);
    EXPECT_EQ(asked.front(), "MUSIC_GAME_calm_ward");

    KX::SmartPtr<KX::GameNode> holder(new KX::GameNode(KX::utf8string("holder")));
    scene->GetLevel()->GetGameLayer()->AddChild(holder.Get());
    KX::SmartPtr<CinematicManager> manager(new CinematicManager());
    holder->AddChild(manager.Get());
    EXPECT_EQ(HooksThatUpdate(), 0);

    // Under a node on its way out the manager no longer counts.
    holder->SetObsolete(true);
    EXPECT_EQ(HooksThatUpdate(), 4);
}

// Cinematics hang their manager under the level node, beside its layers.
TEST_F(MazSceneMusicTest, AManagerBesideTheLayersAlsoLeavesTheMusicAlone) {
    KX::SmartPtr<CinematicManager> manager(new CinematicManager());
    scene->GetLevel()->AddChild(manager.Get());
    EXPECT_EQ(HooksThatUpdate(), 0);
    manager->SetObsolete(true);
    EXPECT_EQ(HooksThatUpdate(), 4);
}

// Once the held level is no longer the current one, nobody can say whether
// a cinematic runs: the music stays as it is.
TEST_F(MazSceneMusicTest, WithoutACurrentLevelTheMusicIsLeftAsItIs) {
    ReleaseLevel(KX::SmartPtr<Level>(scene->GetLevel()));
    ASSERT_EQ(GetCurrentLevel(), nullptr);
    EXPECT_EQ(HooksThatUpdate(), 0);
}

TEST_F(MazSceneMusicTest, ASceneWithoutALevelLeavesTheMusicAlone) {
    KX::SmartPtr<MazScene> empty(new MazScene());
    world.Root()->AddChild(empty.Get());
    empty->Tick(16);
    empty->OnActivate();
    EXPECT_TRUE(asked.empty());
}

}  // namespace
