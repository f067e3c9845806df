// The ward's station shop: what it sells has a picture for every purchase,
// a focus, texts and the buy dialog it opens; and the potted plant it sells
// calms the ward (its stations refill a quarter faster) only once the
// profile records it as bought under the ward's layout, the way the shop
// records a purchase.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/E2ESupport.h"
#include "tests/support/ScriptTestState.h"

namespace {

namespace fs = std::filesystem;

std::string Source(const char* relative) { return KX::Test::ScriptTestState::SourcePath(relative); }

TEST(WardShopContent, EveryItemHasAPicturePerPurchaseAFocusAndItsTextsAndTheBuyDialogItsParts) {
    KX::Test::ScriptTestState lua;
    for (const char* script : {"content/engine/sprites.lua", "content/script/Resources.lua", "content/script/Text.lua",
                               "content/script/Dialogs.lua", "content/script/ShopUpgradesWard.lua"})
        lua.Run("dofile('" + Source(script) + "')");
    const KX::LuaVar globals = lua.State()->GetGlobals();
    std::set<std::string> listed;  // "id:section"
    const KX::LuaVar list = globals.Get("resourceList");
    for (int i = 1; i <= list.GetLength(); ++i)
        listed.insert(list.Get(i).Get("id").ToString().Bytes() + ":" + list.Get(i).Get("sections").ToString().Bytes());
    const KX::LuaVar texts = globals.Get("texts");

    // Each item's base look as the ward's first day gives it.
    const std::map<std::string, std::string> bases = {{"pill_cabinet", "pill_cabinet"},
                                                      {"water_dispenser", "water_dispenser"},
                                                      {"plant", "prop_plant"},
                                                      {"wall_clock", "wall_clock"},
                                                      {"wall_screen", "wall_screen"}};
    const KX::LuaVar ward = globals.Get("ShopUpgrades").Get("ward");
    ASSERT_TRUE(ward.IsTable()) << lua.DebugText();
    ASSERT_EQ(ward.GetLength(), static_cast<int>(bases.size()));
    for (int i = 1; i <= ward.GetLength(); ++i) {
        const KX::LuaVar entry = ward.Get(i);
        const std::string object = entry.Get("object").ToString().Bytes();
        SCOPED_TRACE(object);
        ASSERT_EQ(bases.count(object), 1u);
        std::string look = bases.at(object);
        const int depth =
            entry.Get("upgrade_depth").IsNumber() ? static_cast<int>(entry.Get("upgrade_depth").ToNumber()) : 1;
        for (int n = 1; n <= depth; ++n) EXPECT_EQ(listed.count((look += "_upgrade") + ":level"), 1u) << look;
        EXPECT_EQ(listed.count(object + "_focus:level"), 1u);
        for (const KX::LuaVar& values : {entry, entry.Get("upgrade2")}) {
            if (!values.IsTable()) continue;
            for (const char* key : {"title", "description"})
                EXPECT_TRUE(texts.Get(values.Get(key).ToString()).IsString()) << key;
        }
    }
    for (const char* name : {"upgrade_label:shared", "button_green_out:ui", "buy_an_upgrade:sound"})
        EXPECT_EQ(listed.count(name), 1u) << name;

    const KX::LuaVar dialog = globals.Get("dialogs").Get("buyDialog");
    ASSERT_TRUE(dialog.IsTable());
    EXPECT_TRUE(dialog.Get("class").EqualsString("UpgradeBuyDialog"));
    EXPECT_GT(dialog.Get("picSize").ToNumberOrZero(), 0.0);
    std::set<std::string> children;
    for (int i = 1; i <= dialog.Get("children").GetLength(); ++i)
        children.insert(dialog.Get("children").Get(i).Get("name").ToString().Bytes());
    for (const char* part : {"pic", "price", "description", "title", "cancel", "buy", "close"})
        EXPECT_EQ(children.count(part), 1u) << part;
}

// A picture's size in the game's units: an SVG source's size, one frame of
// its strip, at the screen width it was drawn for.
struct UnitSize {
    double width = 0, height = 0;
    bool operator==(const UnitSize& other) const { return width == other.width && height == other.height; }
};

UnitSize DrawnSize(const KX::LuaVar& entry) {
    std::string file = entry.Get("file").ToString().Bytes();
    file = file.substr(0, file.size() - 4) + ".svg";
    const std::string head = KX::Test::ReadFile(Source(("content/" + file).c_str())).substr(0, 400);
    double width = 0, height = 0;
    const size_t w = head.find("width=\""), h = head.find("height=\"");
    if (w == std::string::npos || h == std::string::npos) return {};
    width = std::stod(head.substr(w + 7));
    height = std::stod(head.substr(h + 8));
    const double columns = entry.Get("cols").IsNumber() ? entry.Get("cols").ToNumber() : 1.0;
    const double drawnFor = entry.Get("createdWidth").ToNumberOrZero();
    if (drawnFor <= 0) return {};
    return {width / columns * 2048.0 / drawnFor, height * 2048.0 / drawnFor};
}

// What the shop puts over an object (its focus, the button the player
// clicks) and what a purchase turns it into stand exactly where the object
// stood: a look drawn for another screen width would shrink the object on
// purchase and leave most of it unclickable.
TEST(WardShopContent, EveryBoughtLookAndFocusIsDrawnAtTheSizeOfTheLookItReplaces) {
    KX::Test::ScriptTestState lua;
    for (const char* script :
         {"content/engine/sprites.lua", "content/script/Resources.lua", "content/script/ShopUpgradesWard.lua",
          "content/script/Dialogs.lua", "content/script/Text.lua"})
        lua.Run("dofile('" + Source(script) + "')");
    const KX::LuaVar globals = lua.State()->GetGlobals();
    std::map<std::string, KX::LuaVar> images;
    const KX::LuaVar list = globals.Get("resourceList");
    for (int i = 1; i <= list.GetLength(); ++i)
        if (list.Get(i).Get("class").EqualsString("Image"))
            images.emplace(list.Get(i).Get("id").ToString().Bytes(), list.Get(i));
    const std::map<std::string, std::string> bases = {{"pill_cabinet", "pill_cabinet"},
                                                      {"water_dispenser", "water_dispenser"},
                                                      {"plant", "prop_plant"},
                                                      {"wall_clock", "wall_clock"},
                                                      {"wall_screen", "wall_screen"}};
    const KX::LuaVar ward = globals.Get("ShopUpgrades").Get("ward");
    ASSERT_TRUE(ward.IsTable()) << lua.DebugText();
    for (int i = 1; i <= ward.GetLength(); ++i) {
        const KX::LuaVar entry = ward.Get(i);
        const std::string object = entry.Get("object").ToString().Bytes();
        SCOPED_TRACE(object);
        ASSERT_EQ(bases.count(object), 1u);
        std::string look = bases.at(object);
        ASSERT_EQ(images.count(look), 1u);
        const UnitSize base = DrawnSize(images.at(look));
        ASSERT_GT(base.width, 0.0);
        const int depth =
            entry.Get("upgrade_depth").IsNumber() ? static_cast<int>(entry.Get("upgrade_depth").ToNumber()) : 1;
        std::vector<std::string> drawn = {object + "_focus"};
        for (int n = 1; n <= depth; ++n) drawn.push_back(look += "_upgrade");
        for (const std::string& name : drawn) {
            ASSERT_EQ(images.count(name), 1u) << name;
            const UnitSize size = DrawnSize(images.at(name));
            EXPECT_TRUE(size == base) << name << " is " << size.width << " x " << size.height << ", the look "
                                      << base.width << " x " << base.height;
        }
    }
    // The buy dialog's header says what the dialog is for.
    const KX::LuaVar header = globals.Get("dialogs").Get("buyDialog").Get("children").Get(1);
    EXPECT_TRUE(header.Get("name").EqualsString("dialogTitle"));
    EXPECT_TRUE(globals.Get("texts").Get(header.Get("textId").ToString()).IsString()) << "an empty header";
}

class WardShopTest : public KX::Test::GameCopyTest {
protected:
    WardShopTest() : GameCopyTest("maz-e2e-ward-shop") {}
};

TEST_F(WardShopTest, ThePlantCalmsTheWardOnlyOnceItIsBoughtInTheShop) {
    // Each run writes down whether the plant counts as bought and how long
    // the pill cabinet then takes to refill; the first run then buys the
    // plant in the shop's record, which the game saves as it quits.
    const fs::path record = folder.Path() / "plant.txt";
    KX::Test::WriteWardHook(game.content, R"(
        if frames == 30 then
            local plant, cabinet = level:getObject('plant'), level:getObject('pill_cabinet')
            cabinet:setIngredientState('prepare')
            local out = io.open(')" + record.string() +
                                              R"(', 'a')
            out:write(tostring(plant.upgradeMark), ' ', plant.visible and 'shown' or 'hidden', ' ',
                      cabinet.timer.duration, '\n')
            out:close()
            local bought = player.unlockedUpgrades
            bought.ward = bought.ward or {}
            if #bought.ward == 0 then table.insert(bought.ward, 'plant') end
            KX.exitApp()
        end)");
    for (int run = 0; run < 2; ++run) {
        const KX::Test::RunResult result =
            game.TimedRun(folder.Path() / "shot.png", "60", 120, KX::Test::kQuickFrameMs);
        ASSERT_EQ(result.exitCode, 0) << result.output;
    }
    EXPECT_EQ(KX::Test::ReadFile(record), "false shown 3000\ntrue shown 2250\n");
}

}  // namespace
