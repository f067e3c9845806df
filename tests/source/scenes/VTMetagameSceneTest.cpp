// The story room as the scene manager shows it: on every show its level is
// built anew from the story room's script and the book that level carries
// opens; a level without a book is shown without one.

#include "source/scenes/VTMetagameScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/framework/SceneManager.h"
#include "source/cm/objects/ObjectButton.h"
#include "tests/source/game/metagame/BookTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

// The room's level: the book of two pages and every decoration of the
// test catalogue but the missing one.
const char* const kRoomLevel = R"(
local objects = { { class = 'Sprite', name = 'ShowDiamonds' } }
for _, name in ipairs({ 'bg', 'owned', 'locked', 'lamp', 'wide', 'clock', 'plain' }) do
    objects[#objects + 1] = { class = 'Object', name = name, defaultSection = 'book', width = 40, height = 40 }
end
objects[#objects + 1] = { class = 'MetagameMenu', name = 'MetagameMenu', nrOfPages = 2 }
levelDesc = { class = 'MazLevel', name = 'story_room', objects = objects }
)";

// What the book needs of its scene.
const char* const kRoomScene = R"(
scenes.storyroom = { class = 'VTMetagameScene', name = 'storyroom', components = {
    { class = 'GameNode', name = 'hud_counter_group', children = {
        { class = 'Button', name = 'hud_diamond', children = { { class = 'Label', name = 'hud_diamonds_label' } } } } },
    { class = 'GameNode', name = 'right_holder', children = { { class = 'Button', name = 'scrollRight' } } },
    { class = 'GameNode', name = 'left_holder', children = { { class = 'Button', name = 'scrollLeft' } } },
    { class = 'Button', name = 'back' },
} }
)";

// The fixture lays a room level and a scene over the book world. Enter reaches the room through
// the scene manager, and Book looks into whatever level the room holds at that moment, so a book
// has to be fetched again after each show.
class VTMetagameSceneTest : public BookTest::BookWorld {
protected:
    void SetUp() override {
        BookWorld::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the lines below would run on a world that is not ready.
        if (HasFatalFailure()) return;
        std::filesystem::create_directories("script/levels");
        GameTest::WriteWholeFile(VTMetagameScene::kRoomLevelFile, kRoomLevel);
        world.Run(kRoomScene);
        // A level file must be set for the room to run its own script, which is another file than
        // the one named here. The second test empties this to get the other path.
        player->SetLevelFile(KX::utf8string("script/levels/e1_ward.lua"));
    }

    // Asks for the scene, then updates in 16 ms steps until it is the active one, ten at most. The
    // result is null if the room never came up, so callers assert on it first.
    VTMetagameScene* Enter() {
        KX::SceneManager* scenes = world.App().GetSceneManager().get();
        scenes->GotoScene(KX::utf8string("storyroom"), 0, 0);
        for (int frame = 0; frame < 10 && !dynamic_cast<VTMetagameScene*>(scenes->GetActiveScene().Get()); ++frame)
            scenes->Update(16);
        return dynamic_cast<VTMetagameScene*>(scenes->GetActiveScene().Get());
    }
    // Null stands both for a room without a level and for a level without a book.
    static MetagameMenu* Book(VTMetagameScene& room) {
        MazLevel* level = room.GetLevel();
        return level ? dynamic_cast<MetagameMenu*>(level->GetObject(KX::utf8string("MetagameMenu"))) : nullptr;
    }
};

TEST_F(VTMetagameSceneTest, EveryShowBuildsTheRoomAnewAndOpensItsBookOnThePageOne) {
    VTMetagameScene* room = Enter();
    ASSERT_NE(room, nullptr);
    // Holding the first level keeps it alive through the second show: its obsolete flag can still
    // be read, and the new level cannot be given the same address.
    KX::SmartPtr<MazLevel> first(room->GetLevel());
    ASSERT_TRUE(first);
    EXPECT_EQ(first.Get(), GetCurrentLevel());
    MetagameMenu* book = Book(*room);
    ASSERT_NE(book, nullptr);
    EXPECT_TRUE(book->IsOpen());
    EXPECT_EQ(book->GetPage(), 1);
    EXPECT_EQ(book->GetButtons().Count(), 5);
    ASSERT_NE(room->FindChild<KX::Button>(KX::utf8string("scrollRight"), true), nullptr);
    // Page 1 of 2 leaves a page to turn to.
    EXPECT_TRUE(room->FindChild<KX::Button>(KX::utf8string("scrollRight"), true)->IsEnabled());
    ASSERT_NE(first->FindChild<KX::GameNode>(KX::utf8string("ShowDiamonds"), true), nullptr);
    // The counter is declared in the scene and ShowDiamonds in the level, so one node found both
    // ways proves that it was hung under the sprite.
    EXPECT_EQ(first->FindChild<KX::GameNode>(KX::utf8string("ShowDiamonds"), true)->GetFirstChild(),
              room->FindChild<KX::GameNode>(KX::utf8string("hud_counter_group"), true))
        << "the book hangs the counter in the room";

    room->Hide();
    room->Activate();
    ASSERT_TRUE(room->GetLevel());
    EXPECT_NE(room->GetLevel(), first.Get()) << "a second show builds a new level";
    EXPECT_TRUE(first->IsObsolete());
    MetagameMenu* second = Book(*room);
    ASSERT_NE(second, nullptr);
    // The old book's pointer is only compared here, not followed, as its level has been replaced.
    EXPECT_NE(second, book);
    EXPECT_TRUE(second->IsOpen());
    EXPECT_EQ(second->GetPage(), 1);
    EXPECT_EQ(second->GetButtons().Count(), 5);
}

TEST_F(VTMetagameSceneTest, WithoutALevelToPlayTheRoomShowsTheLevelAtHandAndAMissingBookIsSaidOnce) {
    // The player has no level file: the room's script is not run, and the
    // level described already, which has no book, is shown.
    player->SetLevelFile(KX::utf8string());
    world.Run("levelDesc = { class = 'MazLevel', name = 'bare', objects = { { class = 'Object', name = 'chair' } } }");
    // Capturing starts before the room is entered, so the text covers both shows.
    KX::TestSupport::LogCapture log;
    VTMetagameScene* room = Enter();
    ASSERT_NE(room, nullptr);
    ASSERT_NE(room->GetLevel(), nullptr);
    EXPECT_NE(room->GetLevel()->GetObject(KX::utf8string("chair")), nullptr);
    // The room's script would have made a lamp; its absence shows that the script was not run.
    EXPECT_EQ(room->GetLevel()->GetObject(KX::utf8string("lamp")), nullptr);
    room->Hide();
    room->Activate();
    ASSERT_NE(room->GetLevel(), nullptr);
    const std::string text = log.Text();
    const size_t said = text.find("no book");
    ASSERT_NE(said, std::string::npos) << text;
    // Searching on from one past the first match finds only a later one.
    EXPECT_EQ(text.find("no book", said + 1), std::string::npos) << "said once";
}

}  // namespace
