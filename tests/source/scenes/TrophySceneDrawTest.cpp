// The demo's trophy room drawn in a real window with its own pictures and
// descriptions, and read back: the room fills the window, its right edge and
// its bottom band included, and stands in the middle of it with its
// trophies in their places on the shelves.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/framework/SceneManager.h"
#include "source/scenes/TrophyScene.h"
#include "tests/source/dialogs/DemoDrawSupport.h"

namespace {

// The room's wall, its darker panels, its floor and shelves
// (content/tools/make_trophy_room.py).
constexpr DemoDraw::Rgb kWall = 0xE9DCC4;
constexpr DemoDraw::Rgb kPanelOnWall = 0xDFD0B5;
constexpr DemoDraw::Rgb kWood = 0xB07A45;
constexpr DemoDraw::Rgb kWoodDark = 0x6E4522;
// The shelves' ends and the height of the first one, in window units when
// the room is in the middle of a window 2048 units across.
constexpr float kShelfLeft = 250.0f;
constexpr float kShelfRight = 1798.0f;
constexpr float kFirstShelfY = 420.0f;
// A locked trophy's disc, and the height of the bottom shelf's trophies.
constexpr DemoDraw::Rgb kLockedDisc = 0xB9C2C9;
constexpr float kBottomRowY = 860.0f;

class TrophyRoomDrawTest : public DemoDraw::DemoWorld {
protected:
    void SetUp() override {
        DemoDraw::DemoWorld::SetUp();
        RunCheckoutFile("content/script/TrophyRoom.lua");
        world.Run("totalTrophyCount = 18");
        const char* source = std::getenv("KX_SOURCE_DIR");
        std::filesystem::create_directory_symlink(std::filesystem::path(source ? source : ".") / "content/script/rooms",
                                                  "script/rooms");
    }

    TrophyScene* Enter() {
        KX::SceneManager* scenes = world.App().GetSceneManager().get();
        scenes->GotoScene(KX::utf8string("trophy"), 0, 0);
        for (int frame = 0; frame < 30; ++frame) scenes->Update(16);
        return dynamic_cast<TrophyScene*>(scenes->GetActiveScene().Get());
    }

    static bool IsRoom(DemoDraw::Rgb p) {
        return Near(p, kWall, 16) || Near(p, kPanelOnWall, 16) || Near(p, kWood, 16) || Near(p, kWoodDark, 16);
    }
};

TEST_F(TrophyRoomDrawTest, TheRoomFillsTheWindowAndStandsInItsMiddle) {
    TrophyScene* scene = Enter();
    ASSERT_NE(scene, nullptr);
    Draw(scene);
    const float width = static_cast<float>(Width()) / Scale();
    const float height = static_cast<float>(Height()) / Scale();
    ASSERT_NEAR(width, 2048.0f, 1.0f);

    // The wall and floor reach the right edge from top to bottom, and the
    // floor the bottom edge (the back button stands in the left corner).
    EXPECT_TRUE(All(width - 60.0f, 0.0f, width - 1.0f, height - 1.0f, IsRoom)) << "the right edge is not the room";
    EXPECT_TRUE(All(400.0f, height - 60.0f, width - 1.0f, height - 1.0f, IsRoom)) << "the bottom edge is not the room";

    // The shelves end as far from the left edge as from the right.
    const auto isShelf = [](DemoDraw::Rgb p) { return Near(p, kWood, 20); };
    EXPECT_TRUE(isShelf(At(kShelfLeft + 10.0f, kFirstShelfY))) << "no shelf inside its left end";
    EXPECT_TRUE(isShelf(At(kShelfRight - 10.0f, kFirstShelfY))) << "no shelf inside its right end";
    EXPECT_FALSE(isShelf(At(kShelfLeft - 10.0f, kFirstShelfY))) << "the shelf reaches past its left end";
    EXPECT_FALSE(isShelf(At(kShelfRight + 10.0f, kFirstShelfY))) << "the shelf reaches past its right end";
    // And the trophies stand on them, each shelf's row in its middle.
    float first = -1.0f, last = -1.0f;
    for (float x = kShelfLeft; x < kShelfRight; x += 2.0f) {
        if (!Near(At(x, kBottomRowY), kLockedDisc, 16)) continue;
        if (first < 0.0f) first = x;
        last = x;
    }
    ASSERT_GE(first, 0.0f) << "no trophy on the bottom shelf";
    EXPECT_NEAR(first + last, 2048.0f, 8.0f) << "the row from " << first << " to " << last;
}

}  // namespace
