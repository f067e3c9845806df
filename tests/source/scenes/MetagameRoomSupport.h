#pragma once
// What the tests of the decoratable room share: a game with a window (its
// pictures need the renderer) whose player stands in the test episodes, the
// room's pictures in the section "metagame", a room description with an item
// for each case of the looks, and a room level with an object per item (a
// shadow under it and a first child, its effect node).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/io/PlayerManager.h"
#include "engine/io/ResourceManager.h"
#include "source/cm/level/Level.h"
#include "source/cm/objects/Object.h"
#include "source/game/profile/Player.h"
#include "source/scenes/MazScene.h"
#include "tests/source/cm/level/LevelTestSupport.h"
#include "tests/support/DisplayTurn.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/LogCapture.h"

namespace RoomTest {

inline const std::string kRoomWindowedGame = std::string(GameTest::kHeadlessScript) +
                                             "{ name = 'GameWindow', width = 256, height = 192, unitWidth = 2048, "
                                             "unitHeight = 1536 },\n{ name = 'Renderer' },\n";

// The room's pictures: "before" is what the level's objects show until they
// are dressed.
inline const char* const kRoomPictures[] = {
    "before",   "before_shadow", "s1_p1_c1",  "s1_p1_c2", "s1_p1_shadow", "s2_basic",         "s2_basic_shadow",
    "s2_p1_c1", "s3_locked",     "s3_p1_c1",  "s5_p1_c1", "s5_p2_c1",     "s5_p2_c2",         "s5_p2_shadow",
    "s6_p1_c1", "s6_p1_shadow",  "s7_shadow", "s8_p1_c1", "s8_p1_shadow", "s8_shadow_locked", "s9_locked",
};

// The test episodes (GameTest::kEpisodesScript): the first episode's third
// shift is its challenge, so its third day that is no challenge is its
// fourth shift; the second episode has two shifts.
inline const char* const kRoomDescription = R"(
levelDesc = { objects = {
    { name = 's1', object = { class = 'DiamondUnlockable', name = 's1' } },
    { object = { class = 'DiamondUnlockable', name = 's2' } },
    { object = { class = 'DiamondUnlockable', name = 's3' } },
    { object = { class = 'DiamondUnlockable', name = 's4' } },
    { object = { class = 'DiamondUnlockable', name = 's5' } },
    { object = { class = 'DiamondUnlockable', name = 's6' } },
    { object = { class = 'DiamondUnlockable', name = 's7' } },
    { object = { class = 'DiamondUnlockable', name = 's8' } },
    { object = { class = 'DiamondUnlockable', name = 's9' } },
    { object = { class = 'DiamondUnlockable', name = 's10' } },
    { object = { class = 'Object', name = 'plant' } },
    { name = 'loose' },
} }
metagameObjects = {
    -- unlocked; a free product
    s1 = { products = { { productName = 's1_p1', price = 0, particleX = 10, particleY = 20,
                          colors = { 's1_p1_c1', 's1_p1_c2' } } } },
    -- unlocked; a basic look, nothing in use
    s2 = { visibleAfterRoom = 1, visibleAfterDay = 1,
           products = { { productName = 's2_p1', price = 3, particleX = 30, particleY = 40,
                          colors = { 's2_p1_c1' } } } },
    -- locked until the fourth shift is done; a locked look
    s3 = { visibleAfterDay = 3, products = { { productName = 's3_p1', price = 5, colors = { 's3_p1_c1' } } } },
    -- locked, without a locked look
    s4 = { visibleAfterDay = 3, products = { { productName = 's4_p1', price = 5, colors = { 's4_p1_c1' } } } },
    -- unlocked; its first product in use without a colour in use
    s5 = { products = { { productName = 's5_p1', price = 2, particleX = 50, particleY = 50, colors = { 's5_p1_c1' } },
                        { productName = 's5_p2', price = 2, particleX = 60, particleY = 70,
                          colors = { 's5_p2_c1', 's5_p2_c2' } } } },
    -- free, with a free product, from the second episode's first day on
    s6 = { visibleAfterRoom = 2, isFree = true,
           products = { { productName = 's6_p1', price = 0, colors = { 's6_p1_c1' } } } },
    -- unlocked; nothing in use, no basic look
    s7 = { products = { { productName = 's7_p1', price = 4, colors = { 's7_p1_c1' } } } },
    -- locked, with a free product
    s8 = { visibleAfterDay = 3, products = { { productName = 's8_p1', price = 0, colors = { 's8_p1_c1' } } } },
    -- free with a locked look, from the second episode's first day on
    s9 = { visibleAfterRoom = 2, isFree = true,
           products = { { productName = 's9_p1', price = 1, colors = { 's9_p1_c1' } } } },
    -- values of other types; no object in the level
    s10 = { visibleAfterRoom = 2.9, visibleAfterDay = '2', isFree = 1, products = {
        { productName = 's10_p3', price = 7.8, reaction = 's10_bought', particleX = 1.5, particleY = '3',
          colors = { 's10_p3_c2', 's10_p3_c1', 4 } },
        { productName = 's10_p1', price = '5' },
        { productName = 's10_p2', price = 1 },
    } },
}
)";

// The level description of a room level (Lua): an object for every item but
// s10, each showing "before" over its shadow, with a first child.
inline std::string RoomLevelDescription() {
    std::string objects;
    for (const char* name : {"s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "s9"})
        objects += std::string("{ class = 'Object', name = '") + name +
                   "', image = 'before:metagame', shadowResource = 'before_shadow:metagame', "
                   "children = { { class = 'Sprite', name = '" +
                   name + "_fx' } } },\n";
    return "levelDesc = { class = 'MazLevel', objects = {\n" + objects + "} }\n";
}

struct RoomTurnFirst {
    KX::Test::DisplayTurn turn;
};

class RoomWorld : private RoomTurnFirst, public ::testing::Test {
protected:
    RoomWorld() : world(kRoomWindowedGame.c_str()) {}

    void SetUp() override {
        ASSERT_TRUE(world.Started());
        if (!world.App().GetRenderer()) FAIL() << "no OpenGL window";
        player = dynamic_cast<Player*>(world.App().GetPlayerManager()->GetCurrentPlayer().get());
        ASSERT_NE(player, nullptr);
        std::filesystem::create_directories("art");
        std::string list = "resourceList = {\n";
        for (const char* name : kRoomPictures) {
            const std::string file = std::string("art/") + name + ".png";
            KX::TestSupport::PngLayout layout(4, 4, 2, 8, false, std::vector<uint8_t>(4 * 4 * 3, 90));
            ASSERT_TRUE(KX::TestSupport::WriteFile(file, KX::TestSupport::EncodePng(layout)));
            list += std::string("{ class = 'Image', id = '") + name + "', file = '" + file +
                    "', sections = 'metagame' },\n";
        }
        GameTest::WriteWholeFile("script/Resources.lua", list + "}\n");
        Resources()->Reload();
    }

    KX::ResourceManager* Resources() { return world.App().GetResourceManager().get(); }

    // The first episode's second day is the current one: its first day is
    // completed, its third (the fourth shift, after the challenge) is not.
    void StartOnSecondDay() {
        player->ResetProgress();
        player->UnlockLevel(1, 2);
    }

    void WriteRoomDescription(const std::string& script) {
        std::filesystem::create_directories("script/rooms");
        GameTest::WriteWholeFile("script/rooms/metagameroom.lua", script);
    }
    void RemoveRoomDescription() { std::filesystem::remove("script/rooms/metagameroom.lua"); }

    // Builds the room level in the scene, as the room builds its own.
    void BuildRoomLevel(MazScene& scene) {
        world.Run(RoomLevelDescription());
        scene.MazScene::LoadLevel();
    }

    // The item's object in the current level.
    SpriteExt* Item(const char* name) {
        Level* level = GetCurrentLevel();
        return level ? level->GetObject(KX::utf8string(name)) : nullptr;
    }

    // The item shows the picture `image` (hidden when empty) over the
    // shadow `shadow` (hidden when empty).
    void ExpectDressed(const char* name, const std::string& image, const std::string& shadow) {
        SCOPED_TRACE(name);
        SpriteExt* item = Item(name);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->IsVisible(), !image.empty());
        if (!image.empty()) {
            const std::shared_ptr<KX::Image> expected = Resources()->GetImage(KX::utf8string(image + ":metagame"));
            ASSERT_NE(expected, nullptr) << image;
            EXPECT_EQ(item->GetImage(), expected) << image;
        }
        const KX::SmartPtr<SpriteExt>& under = item->GetShadow();
        ASSERT_TRUE(under);
        EXPECT_EQ(under->IsVisible(), !shadow.empty());
        if (!shadow.empty()) {
            const std::shared_ptr<KX::Image> expected = Resources()->GetImage(KX::utf8string(shadow + ":metagame"));
            ASSERT_NE(expected, nullptr) << shadow;
            EXPECT_EQ(under->GetImage(), expected) << shadow;
        }
    }

    LevelTest::LevelWorld world;
    Player* player = nullptr;
};

}  // namespace RoomTest
