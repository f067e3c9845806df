// A level played inside the decoratable room: the in-level scene dresses it
// as the room, and leaves every other level as its description made it.

#include <gtest/gtest.h>

#include <string>

#include "source/scenes/GameScene.h"
#include "tests/source/scenes/MetagameRoomSupport.h"

namespace {

class GameSceneRoomTest : public RoomTest::RoomWorld {
protected:
    void SetUp() override {
        RoomWorld::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        WriteRoomDescription(RoomTest::kRoomDescription);
        StartOnSecondDay();
        for (const char* level : {"script/levels/e1_metagameroom_story.lua", "script/levels/e1_ward.lua"})
            GameTest::WriteWholeFile(level, RoomTest::RoomLevelDescription());
        world.Root()->AddChild(scene.Get());
    }

    KX::SmartPtr<GameScene> scene{new GameScene()};
};

TEST_F(GameSceneRoomTest, ALevelPlayedInTheRoomIsDressedAsTheRoomAndKeepsItsDescription) {
    player->SetLevelFile(KX::utf8string("script/levels/e1_metagameroom_story.lua"));
    scene->Show();
    ASSERT_NE(scene->GetLevel(), nullptr);
    ExpectDressed("s1", "s1_p1_c1", "s1_p1_shadow");
    ExpectDressed("s2", "s2_basic", "s2_basic_shadow");
    ExpectDressed("s3", "s3_locked", "");
    ExpectDressed("s9", "", "");
    // The level goes on reading its own description while it runs.
    EXPECT_EQ(world.Run("return levelDesc.levelFileName").ToString(), "e1_metagameroom_story");
    scene->Hide();

    player->SetLevelFile(KX::utf8string("script/levels/e1_ward.lua"));
    scene->Show();
    ASSERT_NE(scene->GetLevel(), nullptr);
    for (const char* item : {"s1", "s2", "s3", "s9"}) ExpectDressed(item, "before", "before_shadow");
}

}  // namespace
