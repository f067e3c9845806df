// The ward's station shop: what it sells has a picture for every purchase,
// a focus, texts and the buy dialog it opens; and the potted plant it sells
// calms the ward (its stations refill a quarter faster) only once the
// profile records it as bought under the ward's layout, the way the shop
// records a purchase. The upgrade shop's water cooler, once owned, stands in
// the ward in the old water dispenser's place.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <png.h>

#include "engine/io/SaveDataFile.h"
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
        // The upgrade shop's water cooler, in the dispenser's place, takes
        // the same purchases and breaks down on the open day alike.
        if (object == "water_dispenser") {
            std::string cooler = "water_cooler";
            EXPECT_EQ(listed.count(cooler + "_break:level"), 1u);
            for (int n = 0; n <= depth; ++n, cooler += "_upgrade")
                EXPECT_EQ(listed.count(cooler + ":level"), 1u) << cooler;
        }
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

// The bought plant's star of purchase sits on the plant, inside its drawing:
// in the picture's corner it floated above the leaves in every shift.
TEST(WardShopContent, TheBoughtPlantsStarSitsOnThePlant) {
    const char* binary = std::getenv("KX_BINARY_DIR");
    const fs::path file = fs::path(binary ? binary : ".") / "loose-content/art/ward_upgrades/prop_plant_upgrade.png";
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, file.c_str())) << file;
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr));
    const int width = static_cast<int>(image.width), height = static_cast<int>(image.height);
    const auto at = [&](int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; };
    // The star's gold (#f3c623), and around each of its pixels the drawing,
    // never the empty picture.
    int gold = 0, floating = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = at(x, y);
            if (!(p[3] > 200 && p[0] > 220 && p[1] > 180 && p[1] < 215 && p[2] < 80)) continue;
            ++gold;
            for (const auto& [dx, dy] : {std::pair{-8, 0}, {8, 0}, {0, -8}, {0, 8}}) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= width || ny >= height || at(nx, ny)[3] < 128) ++floating;
            }
        }
    EXPECT_GT(gold, 20) << "the star";
    EXPECT_EQ(floating, 0) << "the star stands out of the plant";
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

// The bottle of the upgrade shop's water cooler (#a6e3e9), which the old
// dispenser's jug and its highlight do not match.
bool CoolerBottle(const uint8_t* p) {
    return std::abs(p[0] - 0xa6) < 10 && std::abs(p[1] - 0xe3) < 10 && std::abs(p[2] - 0xe9) < 10;
}

TEST_F(WardShopTest, ThePlantCalmsTheWardAndTheWaterCoolerStandsInItOnlyOnceTheyAreBought) {
    // Each run writes down whether the plant counts as bought, how long the
    // pill cabinet then takes to refill, the water station's look and where
    // it stands; the first run then buys the plant in the station shop's
    // record, which the game saves as it quits, and the water cooler is put
    // in the profile as the upgrade shop records it.
    const fs::path record = folder.Path() / "plant.txt";
    KX::Test::WriteWardHook(game.content, R"(
        if frames == 30 then
            local plant, cabinet = level:getObject('plant'), level:getObject('pill_cabinet')
            local water = level:getObject('water_dispenser')
            cabinet:setIngredientState('prepare')
            local out = io.open(')" + record.string() +
                                              R"(', 'a')
            out:write(tostring(plant.upgradeMark), ' ', plant.visible and 'shown' or 'hidden', ' ',
                      cabinet.timer.duration, ' ', water.baseAnimation, ' ', water.screenX, ' ', water.screenY, '\n')
            out:close()
            local bought = player.unlockedUpgrades
            bought.ward = bought.ward or {}
            if #bought.ward == 0 then table.insert(bought.ward, 'plant') end
            KX.exitApp()
        end)");
    for (int run = 0; run < 2; ++run) {
        const KX::Test::RunResult result =
            game.TimedRun(folder.Path() / ("shot" + std::to_string(run) + ".png"), "60", 120, KX::Test::kQuickFrameMs);
        ASSERT_EQ(result.exitCode, 0) << result.output;
        if (run > 0) break;
        KX::Test::ScriptTestState lua;
        KX::LuaVar root;
        ASSERT_TRUE(KX::Test::ReadSavedProfiles(lua, folder.Path(), root));
        lua.Run("cooler = { s = 'upgrade', ae = true, status = { upgrade = 2 } }");
        KX::LuaVar upgrades = root.Get("players").Get(1).Get("upgrades");
        ASSERT_TRUE(upgrades.IsTable());
        upgrades["room1_shop1"] = lua.State()->GetGlobals().Get("cooler");
        ASSERT_TRUE(KX::SaveDataFile::Write(
            lua.State(), root, KX::utf8string("playerManager"),
            KX::utf8string((folder.Path() / "save/Quillfern/Games/Maz/players.dtt").string()), true));
    }
    std::istringstream lines(KX::Test::ReadFile(record));
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        std::string mark, shown, look;
        int duration = 0;
        double x = 0, y = 0;
        ASSERT_TRUE(lines >> mark >> shown >> duration >> look >> x >> y);
        EXPECT_EQ(mark, run ? "true" : "false");
        EXPECT_EQ(shown, "shown");
        EXPECT_EQ(duration, run ? 2250 : 3000);
        EXPECT_EQ(look, run ? "water_cooler" : "water_dispenser");
        // Its bottle drawn where the dispenser stood, in the top half of
        // its place (112 by 240 units).
        KX::Test::RgbPicture shot;
        ASSERT_TRUE(shot.Read(folder.Path() / ("shot" + std::to_string(run) + ".png")));
        const double unit = shot.width / KX::Test::kUnitWidth;
        int bottle = 0;
        for (int py = static_cast<int>(y * unit); py < static_cast<int>((y + 100) * unit); ++py)
            for (int px = static_cast<int>(x * unit); px < static_cast<int>((x + 112) * unit); ++px)
                if (px >= 0 && py >= 0 && px < shot.width && py < shot.height)
                    bottle += CoolerBottle(shot.Pixel(px, py));
        if (run)
            EXPECT_GT(bottle, 200) << "the cooler's bottle";
        else
            EXPECT_LT(bottle, 20) << "the old dispenser";
    }
}

}  // namespace
