/*
 * Drives the in-level scene directly: the fixture hangs it under the root node and the tests call
 * Show, Hide and LoadLevel themselves, without switching scenes through the SceneManager. Showing
 * reads the level file named by the player, runs it and builds a level and a backdrop from the
 * global levelDesc; hiding takes both down again. The tests follow that cycle, then the cases
 * where no level may be built, and last the "nextLevel" command. A test has to set the level file
 * before Show, because that is when it is read.
 */
#include "source/scenes/GameScene.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/framework/SceneManager.h"
#include "engine/io/PlayerManager.h"
#include "engine/widgets/Layer.h"
#include "source/game/profile/Player.h"
#include "tests/source/cm/level/LevelTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using LevelTest::LevelWorld;

class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.Started());
        player = dynamic_cast<Player*>(world.App().GetPlayerManager()->GetCurrentPlayer().get());
        ASSERT_NE(player, nullptr);
        // The world's content folder is the current folder.
        GameTest::WriteWholeFile(
            "script/levels/ward_day1.lua",
            "levelDesc = { class = 'MazLevel', objects = { { class = 'SpriteExt', name = 'bed' } } }\n");
        // Makes the scene part of the running node tree, as no SceneManager does it here.
        world.Root()->AddChild(scene.Get());
    }

    LevelWorld world;
    Player* player = nullptr;
    // Declared after the world, so it is destroyed before it and the scene lets go while the game
    // still exists.
    KX::SmartPtr<GameScene> scene{new GameScene()};
};

TEST_F(GameSceneTest, ShowingBuildsThePlayersLevelBehindTheSceneAndHidingTearsItDown) {
    player->SetLevelFile(KX::utf8string("script/levels/ward_day1.lua"));
    scene->Show();
    MazLevel* level = scene->GetLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(GetCurrentLevel(), level);
    EXPECT_NE(level->GetSpriteExt(KX::utf8string("bed")), nullptr);
    // The name is the file's own, without folder and extension: "script/levels/ward_day1.lua"
    // gives "ward_day1".
    EXPECT_EQ(world.Run("return levelDesc.levelFileName").ToString(), "ward_day1");
    EXPECT_TRUE(world.State()->GetGlobals().Get("scene") == scene->GetTable());
    // The level first, then its backdrop, then the scene's own components.
    KX::GameNode* first = scene->GetComponents()->GetFirstChild();
    ASSERT_EQ(first, level);
    EXPECT_EQ(first->GetNextSibling(), scene->GetBackdrop());

    // Building again first tears the held level and its backdrop down.
    const KX::SmartPtr<KX::Sprite> firstBackdrop(scene->GetBackdrop());
    scene->LoadLevel();
    EXPECT_TRUE(firstBackdrop->IsObsolete());
    EXPECT_TRUE(level->IsObsolete());
    level = scene->GetLevel();
    ASSERT_NE(level, nullptr);

    // Held across Hide for two reasons: the old level can still be asked whether it is obsolete,
    // and its memory can't be reused, so the comparison of addresses at the end really tells two
    // levels apart.
    const KX::SmartPtr<MazLevel> held(level);
    scene->Hide();
    EXPECT_EQ(scene->GetLevel(), nullptr);
    EXPECT_EQ(scene->GetBackdrop(), nullptr);
    EXPECT_EQ(GetCurrentLevel(), nullptr);
    EXPECT_TRUE(held->IsObsolete());

    // Shown again, the scene builds the level afresh.
    scene->Show();
    ASSERT_NE(scene->GetLevel(), nullptr);
    EXPECT_NE(scene->GetLevel(), held.Get());
}

TEST_F(GameSceneTest, AProfileNamingAFileOutsideTheContentBuildsNoLevel) {
    // This file really exists and holds a valid description, so the missing level is due to the
    // refused path and not to a missing file.
    GameTest::WriteWholeFile("../outside.lua", "levelDesc = { class = 'MazLevel' }\n");
    KX::TestSupport::LogCapture log;
    for (const char* file : {"../outside.lua", "/tmp/outside.lua"}) {
        player->SetLevelFile(KX::utf8string(file));
        scene->Show();
        EXPECT_EQ(scene->GetLevel(), nullptr) << file;
        EXPECT_EQ(GetCurrentLevel(), nullptr) << file;
        scene->Hide();
    }
    // One message for the path that climbs out of the folder and one for the absolute path.
    EXPECT_EQ(log.Count("outside the game's content"), 2) << log.Text();
}

TEST_F(GameSceneTest, WithoutALevelDescriptionNothingIsBuiltAndAHeldLevelComesBackToTheFront) {
    // A player without a level file runs no level script.
    player->SetLevelFile(KX::utf8string());
    world.Run("levelDesc = nil");
    scene->Show();
    EXPECT_EQ(scene->GetLevel(), nullptr);
    EXPECT_EQ(scene->GetBackdrop(), nullptr);

    world.Run("levelDesc = { class = 'MazLevel' }");
    // The qualified call runs the base class's loading by itself. GameScene's own LoadLevel first
    // tears the held level down, which would hide what is tested here.
    scene->MazScene::LoadLevel();
    MazLevel* level = scene->GetLevel();
    ASSERT_NE(level, nullptr);
    // A number is no description, so no new level is built and the held one is kept.
    world.Run("levelDesc = 7");
    // One sprite is added behind the level in the list and one before it, so the level is no
    // longer the first child until loading moves it back.
    scene->GetComponents()->AddChild(new KX::Sprite());
    KX::GameNode::PrependChild(scene->GetComponents(), new KX::Sprite());
    scene->MazScene::LoadLevel();
    EXPECT_EQ(scene->GetLevel(), level);
    EXPECT_EQ(scene->GetComponents()->GetFirstChild(), level);
}

// After a shift the scene goes back to the map, with its level paused, unless
// the level-done dialog is still open; without a level nothing happens.
TEST_F(GameSceneTest, TheNextLevelLeadsToTheMapOnceTheLevelDoneDialogIsGone) {
    KX::SceneManager* scenes = world.App().GetSceneManager().get();
    const KX::utf8string nextLevel("nextLevel");
    scene->HandleCommand(nextLevel, nullptr);
    EXPECT_NE(scenes->GetRequestedName(), "map");

    // The test episodes' second shift has one part only.
    player->SetCurrentLevel(1, 2, 1);
    player->SetLevelFile(KX::utf8string("script/levels/ward_day1.lua"));
    scene->Show();
    MazLevel* level = scene->GetLevel();
    ASSERT_NE(level, nullptr);
    world.Run("dialogs = dialogs or {}; dialogs.levelDone = { class = 'Dialog' }");
    // The dialog is created but never shown; that alone is enough to hold the command back, and
    // the level isn't paused either.
    const KX::SmartPtr<KX::Dialog> levelDone = scene->CreateDialog(KX::utf8string("levelDone"));
    ASSERT_FALSE(levelDone.IsNull());
    scene->HandleCommand(nextLevel, level);
    EXPECT_NE(scenes->GetRequestedName(), "map");
    EXPECT_EQ(level->GetPauseCount(), 0);

    scene->RemoveDialog(levelDone);
    scene->HandleCommand(nextLevel, level);
    EXPECT_EQ(scenes->GetRequestedName(), "map");
    EXPECT_EQ(level->GetPauseCount(), 1);
    EXPECT_TRUE(level->IsPaused());
}

}  // namespace
