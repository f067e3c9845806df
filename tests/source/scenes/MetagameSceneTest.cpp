// The decoratable room's items: how the room description is read, which look
// each item has for the player's progress and decoration statuses, and how a
// room level is dressed with them, in a game with a window (pictures need the
// renderer).

#include "source/scenes/MetagameScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/ResourceManager.h"
#include "source/game/profile/Player.h"
#include "tests/source/scenes/MetagameRoomSupport.h"

namespace {

using RoomTest::RoomWorld;

class MetagameSceneTest : public RoomWorld {
protected:
    void SetUp() override {
        RoomWorld::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        WriteRoomDescription(RoomTest::kRoomDescription);
        StartOnSecondDay();
        // s5's first product is in use without a colour in use; its second
        // product and that product's second colour are.
        for (const char* name : {"DIAMOND_s5_p1", "DIAMOND_s5_p2", "DIAMOND_s5_p2_c2"})
            player->SetUpgradeStatus(name, 3);
        player->SetUpgradeStatus("DIAMOND_s5_p2_c1", 2);
        room = new MetagameScene();
        world.Root()->AddChild(room.Get());
    }

    KX::SmartPtr<MetagameScene> room;
};

TEST_F(MetagameSceneTest, TheDescriptionIsReadInItsOwnOrderWithEachValueOfItsOwnTypeOnly) {
    room->LoadRoomDescription();
    std::vector<std::string> names;
    for (const auto& [name, item] : room->GetRoomItems()) names.push_back(name.c_str());
    // Byte order: "s10" before "s2".
    EXPECT_EQ(names, (std::vector<std::string>{"s1", "s10", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "s9"}));
    std::vector<std::string> free;
    for (const auto& [name, item] : room->GetFreeRoomItems()) free.push_back(name.c_str());
    EXPECT_EQ(free, (std::vector<std::string>{"s6", "s9"}));

    const RoomItem& odd = room->GetRoomItems().at("s10");
    EXPECT_EQ(odd.visibleAfterRoom, 2);  // 2.9
    EXPECT_EQ(odd.visibleAfterDay, 1);   // "2" is a string
    EXPECT_FALSE(odd.isFree);            // 1 is no boolean
    ASSERT_EQ(odd.products.Count(), 3);
    const char* const order[] = {"s10_p3", "s10_p1", "s10_p2"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(odd.products[i].productName, order[i]) << i;
    const RoomItemProduct& first = odd.products[0];
    EXPECT_EQ(first.price, 7);  // 7.8
    EXPECT_EQ(first.reaction, "s10_bought");
    EXPECT_FLOAT_EQ(first.particleX, 1.5f);
    EXPECT_FLOAT_EQ(first.particleY, 0.0f);  // a string keeps the default
    ASSERT_EQ(first.colors.Count(), 3);
    EXPECT_EQ(first.colors[0], "s10_p3_c2");
    EXPECT_EQ(first.colors[1], "s10_p3_c1");
    EXPECT_EQ(first.colors[2], "4");
    EXPECT_EQ(odd.products[1].price, 0);  // "5" is a string
    EXPECT_EQ(odd.products[1].productName, "s10_p1");
}

TEST_F(MetagameSceneTest, EachItemAnswersItsLookShadowAndEffectPlaceFromProgressAndStatuses) {
    room->LoadRoomDescription();
    struct Case {
        const char* item;
        bool unlocked;
        bool basic;
        const char* image;
        const char* base;  // the look's base name, as the dressing takes it
        const char* shadow;
        float effectX, effectY;
    } const cases[] = {
        // A free product shows its first colour.
        {"s1", true, false, "s1_p1_c1:metagame", "s1_p1", "s1_p1_shadow:metagame", 10, 20},
        // Nothing in use: the basic look and its shadow (never tested).
        {"s2", true, true, "s2_basic:metagame", "s2_basic", "s2_basic_shadow:metagame", -1, -1},
        // Locked without a basic look: the locked look, no product in use
        // so no shadow, and no effect place whatever the products say.
        {"s3", false, false, "s3_locked:metagame", "s3_locked:metagame", "", -1, -1},
        {"s4", false, false, "s4_locked:metagame", "s4_locked:metagame", "", -1, -1},
        // A product in use without a colour in use lets the next one decide.
        {"s5", true, false, "s5_p2_c2:metagame", "s5_p2", "s5_p2_shadow:metagame", 60, 70},
        // Unlocked, nothing in use, no basic look: nothing to show.
        {"s7", true, false, "", "", "", -1, -1},
        // A locked item with a free product has that product's look, but
        // no effect place; the locked shadow is the item's own.
        {"s8", false, false, "s8_p1_c1:metagame", "s8_p1", "s8_shadow_locked:metagame", -1, -1},
        {"s6", false, false, "s6_p1_c1:metagame", "s6_p1", "", -1, -1},
        {"s9", false, false, "s9_locked:metagame", "s9_locked:metagame", "", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const KX::utf8string name(c.item);
        EXPECT_EQ(room->IsItemUnlocked(name), c.unlocked);
        EXPECT_EQ(room->HasBasicImage(name), c.basic);
        EXPECT_EQ(room->GetItemImage(name), c.image);
        const bool locked = !(c.basic || c.unlocked);
        EXPECT_EQ(room->GetShadowImage(name, KX::utf8string(c.base), false, locked), c.shadow);
        const KX::Pointf at = room->GetParticleOffset(name, KX::utf8string(c.base));
        EXPECT_EQ(at.x, c.effectX);
        EXPECT_EQ(at.y, c.effectY);
    }
    // Any product counts with `anyProduct`; the product's own shadow comes
    // before the item's.
    EXPECT_EQ(room->GetShadowImage("s7", "s7_p1", false, false), "");
    EXPECT_EQ(room->GetShadowImage("s7", "s7_p1", true, false), "s7_shadow:metagame");
    EXPECT_EQ(room->GetShadowImage("s8", "s8_p1", false, false), "s8_p1_shadow:metagame");
    EXPECT_EQ(room->GetParticleOffset("s5", "s5_p9"), KX::Pointf(-1, -1));

    // s3's third day is the fourth shift: the challenge does not count.
    player->UnlockLevel(1, 4);
    EXPECT_FALSE(room->IsItemUnlocked("s3"));
    // The free item is not unlocked before the second episode's first day
    // is done, and is then.
    EXPECT_FALSE(room->IsFreeItemUnlocked("s6"));
    player->UnlockLevel(2, 2);
    EXPECT_TRUE(room->IsFreeItemUnlocked("s6"));
    EXPECT_TRUE(room->IsItemUnlocked("s3"));
}

TEST_F(MetagameSceneTest, DressingGivesEachItemItsLookShadowAndEffectNodeAndTakesFreeItemsOffTheMenu) {
    room->LoadRoomDescription();
    BuildRoomLevel(*room);
    KX::TestSupport::LogCapture log;
    room->ApplyRoomToLevel();

    struct Case {
        const char* item;
        const char* image;   // empty: hidden
        const char* shadow;  // empty: hidden
        bool effectShown;
        float effectX, effectY;
    } const cases[] = {
        {"s1", "s1_p1_c1", "s1_p1_shadow", true, 10, 20},
        {"s2", "s2_basic", "s2_basic_shadow", false, 0, 0},
        {"s3", "s3_locked", "", true, -1, -1},
        {"s4", "", "", false, 0, 0},
        {"s5", "s5_p2_c2", "s5_p2_shadow", true, 60, 70},
        {"s6", "", "", false, 0, 0},
        {"s7", "", "", false, 0, 0},
        // The locked shadow marks the place of an item not yet shown.
        {"s8", "", "s8_shadow_locked", false, 0, 0},
        // Dressed with its locked look, then hidden: a free item waits for
        // its day out of the room.
        {"s9", "", "", true, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        ExpectDressed(c.item, c.image, c.shadow);
        KX::GameNode* effect = Item(c.item)->GetFirstChild();
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->IsVisible(), c.effectShown);
        if (c.effectShown) {
            EXPECT_EQ(KX::Pointf(effect->GetX(), effect->GetY()), KX::Pointf(c.effectX, c.effectY));
        }
    }
    // Bound to the record as well.
    const RoomItem& s5 = room->GetRoomItems().at("s5");
    EXPECT_EQ(s5.sprite.Get(), Item("s5"));
    EXPECT_EQ(s5.shadow.Get(), Item("s5")->GetShadow().Get());
    EXPECT_EQ(s5.effectNode.Get(), Item("s5")->GetFirstChild());

    // Items with a free product are dressed but not sold (s10's "5" is no
    // price); s10 has no object, which is said once.
    for (const char* sold : {"s2", "s3", "s4", "s5", "s7", "s9"})
        EXPECT_EQ(room->GetRoomItems().count(sold), 1u) << sold;
    for (const char* given : {"s1", "s6", "s8", "s10"}) EXPECT_EQ(room->GetRoomItems().count(given), 0u) << given;
    EXPECT_EQ(log.Count("the room item s10 has no object in the level"), 1) << log.Text();
    EXPECT_EQ(log.Count("no object in the level"), 1) << log.Text();
}

TEST_F(MetagameSceneTest, AFreeItemAppearsOnceItsDayIsDone) {
    player->UnlockLevel(2, 2);
    room->LoadRoomDescription();
    BuildRoomLevel(*room);
    room->ApplyRoomToLevel();
    ExpectDressed("s6", "s6_p1_c1", "s6_p1_shadow");
    // Unlocked now, and a locked look is no longer what it shows.
    ExpectDressed("s3", "", "");
}

TEST_F(MetagameSceneTest, ABrokenOrMissingDescriptionIsLoggedAndTheRestIsRead) {
    struct Case {
        const char* what;
        const char* script;  // null: no file
        std::vector<std::string> items;
        std::vector<std::string> logged;
    } const cases[] = {
        {"missing", nullptr, {}, {"script/rooms/metagameroom.lua is missing", "metagameObjects is not a table (nil)"}},
        {"syntax error", "metagameObjects = {", {}, {"metagameObjects is not a table (nil)"}},
        {"items not a table", "metagameObjects = 'none'", {}, {"metagameObjects is not a table (string)"}},
        {"runtime error after the items", "metagameObjects = { s1 = {} }\nerror('late')", {"s1"}, {"late"}},
        {"an item and a product not a table",
         "metagameObjects = { s1 = 5, s2 = { products = { 'x', { productName = 's2_p1' } } }, "
         "s3 = { products = 'none' } }",
         {"s2", "s3"},
         {"the room item s1 is not a table (number)", "product 1 of the room item s2 is not a table (string)",
          "the products of the room item s3 are not a table (string)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.script)
            WriteRoomDescription(c.script);
        else
            RemoveRoomDescription();
        KX::TestSupport::LogCapture log;
        KX::SmartPtr<MetagameScene> scene(new MetagameScene());
        scene->LoadRoomDescription();
        std::vector<std::string> names;
        for (const auto& [name, item] : scene->GetRoomItems()) names.push_back(name.c_str());
        EXPECT_EQ(names, c.items);
        for (const std::string& text : c.logged) EXPECT_TRUE(log.Contains(text)) << text << "\n" << log.Text();
        if (!names.empty() && names[0] == "s2") {
            EXPECT_EQ(scene->GetRoomItems().at("s2").products.Count(), 1);
        }
        // Dressing with such a description changes nothing and says why.
        scene->ApplyRoomToLevel();
    }
}

TEST_F(MetagameSceneTest, ReadingTheDescriptionKeepsTheLevelsOwnDescription) {
    world.Run("levelDesc = { class = 'MazLevel', mark = 'ours' }");
    room->LoadRoomDescription();
    room->ApplyRoomToLevel();
    EXPECT_EQ(world.Run("return levelDesc.mark").ToString(), "ours");
}

}  // namespace
