#pragma once
// What the decoration book's tests share: a game with a window (the book's
// pictures need the renderer) and a shown scene holding the book's HUD, page
// buttons and "back"; a room level whose game layer holds the book and one
// object per decoration; two catalogue pages; the book's two windows; and
// pictures of known sizes in the section "book".
//
// Page 1: a background (with a price, which it ignores), a decoration bought
// under its page key, one locked until the ninth episode, two on sale (one
// with a wide picture), a global one, and one whose object is missing.
// Page 2: the global one again and one on sale without any picture.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/framework/Scene.h"
#include "engine/io/PlayerManager.h"
#include "engine/io/ResourceManager.h"
#include "engine/widgets/Button.h"
#include "source/cm/level/Level.h"
#include "source/game/metagame/MetagameMenu.h"
#include "source/game/profile/MazPlayer.h"
#include "tests/source/cm/level/LevelTestSupport.h"
#include "tests/support/DisplayTurn.h"
#include "tests/support/ImageFixtures.h"

namespace BookTest {

inline const std::string kBookGame = std::string(GameTest::kHeadlessScript) +
                                     "{ name = 'GameWindow', width = 256, height = 192, unitWidth = 2048, "
                                     "unitHeight = 1536 },\n{ name = 'Renderer' },\n";

struct Picture {
    const char* file;
    const char* id;
    const char* section;
    int width;
    int height;
};

// A bought decoration's button shows the picture named like it, without a
// section: the first section by name that has one ("badges" before "book",
// where the same name is the decoration's bought look).
inline const Picture kPictures[] = {
    {"lockerimage", "lockerimage", "shared", 8, 8},
    {"lamp_focus", "lamp_focus", "book", 40, 40},
    {"lamp_highlight", "lamp_highlight", "book", 40, 40},
    {"lamp_look", "lamp", "book", 400, 100},
    {"lamp_button", "lamp", "badges", 40, 40},
    {"owned_look", "owned", "book", 40, 40},
    {"owned_button", "owned", "badges", 40, 40},
    {"owned_full", "owned_full", "book", 40, 40},
    {"clock_focus", "clock_focus", "book", 40, 40},
    {"clock_look", "clock", "book", 40, 40},
    {"clock_button", "clock", "badges", 40, 40},
    {"wide_focus", "wide_focus", "book", 40, 40},
    {"wide_look", "wide", "book", 4000, 100},
    {"locked_focus", "locked_focus", "book", 40, 40},
    {"plain_focus", "plain_focus", "book", 40, 40},
    {"button_green_out", "button_green_out", "ui", 8, 8},
};
inline const char* const kCatalogue = R"(
ShopUpgrades = {
    metagame_page1 = {
        { object = 'bg', isBackground = true, price = 3 },
        { object = 'owned', price = 2, description = 'DESC_OWNED' },
        { object = 'locked', price = 1, minEpisode = 9 },
        { object = 'lamp', price = 5, description = 'DESC_LAMP' },
        { object = 'wide', price = 1 },
        { object = 'clock', price = 4, isGlobal = true },
        { object = 'ghost', price = 1 },
    },
    metagame_page2 = {
        { object = 'clock', price = 4, isGlobal = true },
        { object = 'plain', price = 1 },
    },
}
texts = texts or {}
texts.DIAMONDS = 'Diamonds: '
texts.DESC_LAMP = 'A reading lamp'
texts.DESC_OWNED = 'Yours already'
dialogs = dialogs or {}
dialogs.metagameBuyDialog = { class = 'MetagameBuyDialog', name = 'metagameBuyDialog', picSize = 200,
    doShowAnimation = false, doHideAnimation = false, children = {
    { class = 'Sprite', name = 'pic' }, { class = 'Label', name = 'price' },
    { class = 'Label', name = 'description' }, { class = 'Button', name = 'cancel' },
    { class = 'Button', name = 'buy' } } }
dialogs.metagameAfterBuyDialog = { class = 'MazDialog', name = 'metagameAfterBuyDialog',
    doShowAnimation = false, doHideAnimation = false, children = {
    { class = 'Sprite', name = 'pic' }, { class = 'Sprite', name = 'note', children = {
        { class = 'Label', name = 'description' } } }, { class = 'Button', name = 'cancel' } } }
)";

inline std::string ResourceList() {
    std::string list = "resourceList = {\n";
    for (const Picture& picture : kPictures)
        list += std::string("{ class = 'Image', id = '") + picture.id + "', file = 'art/" + picture.file +
                ".png', sections = '" + picture.section + "' },\n";
    return list + "}\n";
}

struct BookTurnFirst {
    KX::Test::DisplayTurn turn;
};

class BookWorld : private BookTurnFirst, public ::testing::Test {
protected:
    BookWorld() : world(kBookGame.c_str()) {}

    void SetUp() override {
        ASSERT_TRUE(world.Started());
        if (!world.App().GetRenderer()) FAIL() << "no OpenGL window";
        player = dynamic_cast<MazPlayer*>(world.App().GetPlayerManager()->GetCurrentPlayer().get());
        ASSERT_NE(player, nullptr);
        std::filesystem::create_directories("art");
        for (const Picture& picture : kPictures) {
            KX::TestSupport::PngLayout layout(picture.width, picture.height, 2, 8, false,
                                              std::vector<uint8_t>(picture.width * picture.height * 3, 90));
            ASSERT_TRUE(KX::TestSupport::WriteFile(std::string("art/") + picture.file + ".png",
                                                   KX::TestSupport::EncodePng(layout)));
        }
        GameTest::WriteWholeFile("script/Resources.lua", ResourceList());
        world.App().GetResourceManager()->Reload();
        scene = world.ShowProbeScene();
        ASSERT_NE(scene, nullptr);
        world.Run(kCatalogue);
        world.Run("totalTrophyCount = 18");
    }

    // The scene's HUD and buttons, the level with its objects and the book
    // (of `pages` pages); the book is not opened.
    MetagameMenu* BuildRoom(int pages = 2, bool withNodes = true) {
        if (withNodes) AddSceneNodes();
        level = world.MakeLevel();
        if (!level) return nullptr;
        KX::GameNode* layer = level->GetGameLayer();
        if (withNodes) AddTo(layer, "{ class = 'GameNode', name = 'ShowDiamonds' }");
        for (const char* name : {"bg", "owned", "locked", "lamp", "wide", "clock", "plain"})
            AddTo(layer, std::string("{ class = 'Object', name = '") + name +
                             "', defaultSection = 'book', width = 40, height = 40 }");
        AddTo(layer, "{ class = 'MetagameMenu', name = 'MetagameMenu', nrOfPages = " + std::to_string(pages) + " }");
        return dynamic_cast<MetagameMenu*>(level->GetObject(KX::utf8string("MetagameMenu")));
    }

    // What the room scene holds for the book: the token counter, the page
    // buttons (each in a holder the book hides) and "back".
    void AddSceneNodes() {
        AddTo(scene, R"({ class = 'GameNode', name = 'hud_counter_group', children = {
            { class = 'Button', name = 'hud_diamond', children = {
                { class = 'Label', name = 'hud_diamonds_label' } } } } })");
        AddTo(scene,
              "{ class = 'GameNode', name = 'right_holder', children = { "
              "{ class = 'Button', name = 'scrollRight' } } }");
        AddTo(scene,
              "{ class = 'GameNode', name = 'left_holder', children = { "
              "{ class = 'Button', name = 'scrollLeft' } } }");
        AddTo(scene, "{ class = 'Button', name = 'back' }");
    }

    void AddTo(KX::GameNode* parent, const std::string& description) {
        parent->AddChildFromDescription(world.Run("return " + description));
    }
    Object* Deco(const char* name) { return level ? level->GetObject(KX::utf8string(name)) : nullptr; }
    KX::Button* SceneButton(const char* name) { return scene->FindChild<KX::Button>(KX::utf8string(name), true); }
    void SetTokens(int tokens) {
        player->SpendCurrency(KX::utf8string("challenge_token"), player->GetDiamonds() - tokens);
    }
    std::shared_ptr<KX::Image> Image(const char* id) {
        return world.App().GetResourceManager()->GetImage(KX::utf8string(id));
    }
    // The names of the book's items, in order.
    std::vector<std::string> ItemNames(const MetagameMenu& book) {
        std::vector<std::string> names;
        for (const auto& item : book.GetItems()) names.push_back(item->GetName().c_str());
        return names;
    }

    LevelTest::LevelWorld world;
    MazPlayer* player = nullptr;
    KX::Scene* scene = nullptr;
    Level* level = nullptr;
};

}  // namespace BookTest
