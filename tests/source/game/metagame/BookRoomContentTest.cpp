// The demo's story room as the room scenes build it: its level holds the
// book of two pages and every decoration its catalogue lists, and the book
// opens over it with the demo's own windows and texts.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/widgets/Label.h"
#include "source/cm/objects/ObjectButton.h"
#include "source/dialogs/MazDialog.h"
#include "source/game/metagame/MetagameBuyDialog.h"
#include "source/scenes/MazScene.h"
#include "tests/source/game/metagame/BookTestSupport.h"
#include "tests/support/ScriptTestState.h"

namespace {

class BookRoomContentTest : public BookTest::BookWorld {
protected:
    void SetUp() override {
        BookWorld::SetUp();
        // A failed assert or a skip in the base SetUp only leaves that function, so this one has
        // to look for itself before it goes on with a half-built world.
        if (HasFatalFailure() || IsSkipped()) return;
        // Clears the catalogue, so that the one the tests read comes from the scripts run next and
        // not from an earlier value.
        world.Run("ShopUpgrades = nil");
        for (const char* file : {"content/engine/sprites.lua", "content/script/Text.lua", "content/script/Dialogs.lua",
                                 "content/script/levels/story_metagameroom_1.lua"})
            world.Run(GameTest::ReadWholeFile(Source(file)));
        room = new MazScene();
        world.Root()->AddChild(room.Get());
        room->LoadLevel();
        // Read only after LoadLevel, which creates the room's level. The asserts and tests then
        // work on that level.
        level = GetCurrentLevel();
        ASSERT_NE(level, nullptr);
    }
    // Paths start at KX_SOURCE_DIR, or at the working directory when it is not set: with "/src"
    // the text script is "/src/content/script/Text.lua".
    static std::string Source(const char* relative) {
        const char* root = std::getenv("KX_SOURCE_DIR");
        return std::string(root ? root : ".") + "/" + relative;
    }

    KX::SmartPtr<MazScene> room;
};

TEST_F(BookRoomContentTest, TheRoomLevelHoldsTheBookAndEveryDecorationItsPagesList) {
    // The cast gives null both when no object has this name and when it is of another class.
    auto* book = dynamic_cast<MetagameMenu*>(level->GetObject(KX::utf8string("MetagameMenu")));
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->GetPageCount(), 2);
    const KX::LuaVar pages = world.State()->GetGlobals().Get("ShopUpgrades");
    for (const char* key : {"metagame_page1", "metagame_page2"}) {
        const KX::LuaVar page = pages.Get(key);
        ASSERT_TRUE(page.IsTable()) << key;
        // Lua lists start at 1, so the loop includes the length itself.
        for (int i = 1; i <= page.GetLength(); ++i) {
            const KX::LuaVar entry = page.Get(i);
            const KX::utf8string name = entry.Get("object").AsString();
            EXPECT_NE(level->GetObject(name), nullptr) << key << " " << name.c_str();
            const KX::LuaVar description = entry.Get("description");
            // A description is optional. Where there is one it is a key into the texts table, and
            // it is pasted into a Lua expression, so it has to be a valid Lua field name.
            if (!description.IsNil()) {
                EXPECT_TRUE(world.Run("return texts." + std::string(description.AsString().c_str())).IsString())
                    << description.AsString().c_str();
            }
        }
    }
    for (const char* name : {"s1", "s2", "s3", "s4", "ShowDiamonds"})
        EXPECT_NE(level->FindChild(KX::utf8string(name), true), nullptr) << name;
    // Each page shows decorations of its own: none stands on both.
    const KX::LuaVar first = pages.Get("metagame_page1");
    // Every entry of one page is compared with every entry of the other, so the order within a
    // page does not matter.
    const KX::LuaVar second = pages.Get("metagame_page2");
    for (int i = 1; i <= first.GetLength(); ++i)
        for (int j = 1; j <= second.GetLength(); ++j)
            EXPECT_NE(first.Get(i).Get("object").AsString(), second.Get(j).Get("object").AsString())
                << first.Get(i).Get("object").AsString().c_str();
}

TEST_F(BookRoomContentTest, TheBookOpensOnItsFirstPageAndSellsThroughTheDemosDialog) {
    AddSceneNodes();
    auto* book = dynamic_cast<MetagameMenu*>(level->GetObject(KX::utf8string("MetagameMenu")));
    ASSERT_NE(book, nullptr);
    book->Open();
    EXPECT_EQ(ItemNames(*book), (std::vector<std::string>{"deco_lamp", "deco_rug", "deco_clock"}));
    // A locked decoration stays in the page's list above and is listed here as well.
    ASSERT_EQ(book->GetLockedItems().Count(), 1) << "the rug waits for the second week";
    EXPECT_EQ(book->GetLockedItems()[0]->GetName(), "deco_rug");
    EXPECT_TRUE(level->GetObject(KX::utf8string("book_wall1"))->IsVisible());
    EXPECT_FALSE(level->GetObject(KX::utf8string("book_wall2"))->IsVisible());

    // Exactly the lamp's price, so the purchase below must bring the balance to 0.
    SetTokens(3);
    // The first button belongs to the first item, deco_lamp. Its click opens the buy dialog as the
    // book's window.
    book->GetButtons()[0]->Click();
    auto* dialog = dynamic_cast<MetagameBuyDialog*>(book->GetWindow());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetPicSize(), 300);
    EXPECT_EQ(dialog->FindChild<KX::Label>(KX::utf8string("price"), true)->GetText(), "Diamonds: 3");
    dialog->FindChild<KX::Button>(KX::utf8string("buy"), true)->Click();
    EXPECT_EQ(player->GetDiamonds(), 0);
    // Purchases are asked for by page and item name together, without going through the open book.
    EXPECT_TRUE(MetagameMenu::IsBought(KX::utf8string("metagame_page1"), KX::utf8string("deco_lamp")));

    // Turning the page replaces the listed items with those of the second page and shows that
    // page's wall.
    SceneButton("scrollRight")->Click();
    EXPECT_EQ(ItemNames(*book), (std::vector<std::string>{"deco_picture", "deco_fern"}));
    EXPECT_TRUE(level->GetObject(KX::utf8string("book_wall2"))->IsVisible());
}

// The book turns its pages, adds a bought decoration to the room and springs
// a padlock open with sounds of its own, which the demo lists and ships.
TEST(BookSounds, AreListedWithTheirFiles) {
    // Needs no level or scene: the two content scripts run in a bare Lua state, and only the list
    // they leave behind is read.
    KX::Test::ScriptTestState lua;
    for (const char* script : {"content/engine/sprites.lua", "content/script/Resources.lua"})
        lua.Run("dofile('" + KX::Test::ScriptTestState::SourcePath(script) + "')");
    const KX::LuaVar list = lua.State()->GetGlobals().Get("resourceList");
    for (const char* name : {"meta_turn_page", "meta_added", "meta_unlock_object"}) {
        // Starts empty for each name, so it stays empty when no entry has both this id and the
        // class Sound. An entry of another class with the same id does not count.
        std::string file;
        for (int i = 1; i <= list.GetLength(); ++i)
            if (list.Get(i).Get("id").EqualsString(name) && list.Get(i).Get("class").EqualsString("Sound"))
                file = list.Get(i).Get("file").ToString().Bytes();
        // Without this check a missing sound would go unnoticed, because the path would shrink to
        // the content folder itself, which exists.
        ASSERT_FALSE(file.empty()) << name;
        // File names in the list are relative to the content folder.
        EXPECT_TRUE(std::filesystem::exists(KX::Test::ScriptTestState::SourcePath(("content/" + file).c_str())))
            << file;
    }
    // The padlock shows shut in its first frame and open in its second.
    for (int i = 1; i <= list.GetLength(); ++i)
        if (list.Get(i).Get("id").EqualsString("lockerimage")) {
            EXPECT_EQ(list.Get(i).Get("frames").ToNumber(), 2.0);
        }
}

}  // namespace
