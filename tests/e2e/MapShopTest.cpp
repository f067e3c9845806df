// The upgrade shop as a player reaches it: from the map's shop button, an
// upgrade bought in its item dialog (also on the first click after the
// welcome hint), and the way back to the map; the profiles file keeps the
// purchase and the coins left. Every item says what it is. The shop's counters
// are read against their boxes in the picture of the shop.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/io/SaveDataFile.h"
#include "tests/e2e/E2ESupport.h"
#include "tests/support/ScriptTestState.h"

namespace {

namespace fs = std::filesystem;

class MapShop : public KX::Test::GameCopyTest {
protected:
    MapShop() : GameCopyTest("maz_map_shop") {}

    fs::path ProfilesPath() const { return folder.Path() / "save/Quillfern/Games/Maz/players.dtt"; }

    // A first run makes the player (the splash hands a new one to the first
    // shift, which the hook leaves for the map at once); the profile then
    // holds `coins`. With the hints kept, the run leaves the player's hint
    // settings as a new player has them.
    void MakePlayerWithCoins(int coins, bool keepHints = false) {
        std::ofstream(game.content / "Personal.lua") << KX::Test::kMakePlayerHook;
        const fs::path first = folder.Path() / "first.png";
        const KX::Test::RunResult run = keepHints ? game.RunWithHints(first, "60", 120, KX::Test::kQuickFrameMs)
                                                  : game.TimedRun(first, "60", 120, KX::Test::kQuickFrameMs);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        KX::Test::ScriptTestState lua;
        KX::LuaVar root;
        ASSERT_TRUE(KX::Test::ReadSavedProfiles(lua, folder.Path(), root));
        KX::LuaVar player = root.Get("players").Get(1);
        ASSERT_TRUE(player.IsTable());
        KX::LuaVar money = player.Get("m");
        if (!money.IsTable()) {
            money = player.NewTable();
            player["m"] = money;
        }
        money[""] = coins;
        ASSERT_TRUE(KX::SaveDataFile::Write(lua.State(), root, KX::utf8string("playerManager"),
                                            KX::utf8string(ProfilesPath().string()), true));
    }
};

// Lua that defines `towardsShop()`, the player's way to the shop: a player
// who has not won the first day is handed to it again and leaves it for the
// map, whose shop button is clicked (again every second or so while the
// map is still showing itself). True once the shop shows.
constexpr const char* kTowardsShop = R"lua(
local onMap, leftGame = 0, false
function towardsShop()
    if not scene then return false end
    if scene.name == 'game' and not leftGame then leftGame = true gotoScene('map') return false end
    if scene.name == 'map' then
        onMap = onMap + 1
        local shop = scene:getChild('button_shop')
        if shop and onMap % 10 == 0 then KX.postClick(shop.screenX, shop.screenY) end
    end
    return scene.name == 'shop'
end
)lua";

TEST_F(MapShop, AnUpgradeBoughtFromTheMapsShopButtonIsPaidKeptAndTheBackButtonReturnsToTheMap) {
    MakePlayerWithCoins(1000);
    const fs::path record = folder.Path() / "steps.txt";
    // The introduction leaves only the item "1_6" (600 coins) to click.
    std::ofstream(game.content / "Personal.lua") << R"lua(
if shopHooked then return end
shopHooked = true
local frames, step, waitUntil, mapNoted = 0, 'map', 0, false
local out = io.open(')lua" + record.string() + R"lua(', 'w')
local function note(text) out:write(text, '\n') out:flush() end
local function click(node) KX.postClick(node.screenX, node.screenY) end
)lua" << kTowardsShop << R"lua(
gameTree:newChild({ class = 'GameNode', name = 'map_shop', onTick = function(self, ms)
    frames = frames + 1
    if frames < waitUntil or not scene then return end
    waitUntil = frames + 15
    if step == 'map' then
        if scene.name == 'map' and not mapNoted then mapNoted = true note('map coins ' .. player.money) end
        -- The shop is browsed a while first: no shift may end in its room.
        if towardsShop() then step = 'shop' waitUntil = frames + 100 end
    elseif step == 'shop' then
        local item = level and level:getObject('1_6')
        if item and not scene:getDialog('levelDone') then click(item) step = 'dialog' end
    elseif step == 'dialog' then
        local dialog = scene:getDialog('shop_item')
        local buy = dialog and dialog:getChild('buy')
        if buy then click(buy) step = 'bought' waitUntil = frames + 40 end
    elseif step == 'bought' then
        note('shop coins ' .. player.money .. ' owned ' .. tostring(player:hasUpgrade('room1_shop6')))
        -- Held by its bottom left corner.
        local back = scene:getChild('back')
        KX.postClick(back.screenX + 40, back.screenY - 40)
        step = 'back'
    elseif step == 'back' and scene.name == 'map' then
        note('back on the map')
        out:close()
        KX.exitApp()
        step = 'done'
    end
end })
)lua";
    const KX::Test::RunResult run = game.TimedRun(folder.Path() / "shop.png", "120", 180, KX::Test::kQuickFrameMs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(KX::Test::ReadFile(record), "map coins 1000\nshop coins 400 owned true\nback on the map\n") << run.output;

    KX::Test::ScriptTestState lua;
    KX::LuaVar root;
    ASSERT_TRUE(KX::Test::ReadSavedProfiles(lua, folder.Path(), root));
    const KX::LuaVar player = root.Get("players").Get(1);
    EXPECT_EQ(player.Get("m").Get("").ToNumberOrZero(), 400.0);
    EXPECT_GE(player.Get("upgrades").Get("room1_shop6").Get("status").Get("upgrade").ToNumberOrZero(), 2.0)
        << player.ToDebugString().c_str();
}

// A new player's first visit: the welcome hint is clicked away, and the
// very next click, on the first item (affordable; the introduction's own
// item is not), opens that item's dialog, whose buy button buys it. Each
// item's name stands in ink above it.
TEST_F(MapShop, AfterTheWelcomeHintTheFirstClickOnAnItemOpensItAndItsNameStandsAboveIt) {
    MakePlayerWithCoins(350, true);
    const fs::path record = folder.Path() / "steps.txt";
    const fs::path names = folder.Path() / "names.txt";
    std::ofstream(game.content / "Personal.lua") << R"lua(
if shopHooked then return end
shopHooked = true
local frames, step, waitUntil = 0, 'map', 0
local out = io.open(')lua" + record.string() + R"lua(', 'w')
local function note(text) out:write(text, '\n') out:flush() end
)lua" << kTowardsShop
                                                 << R"lua(
gameTree:newChild({ class = 'GameNode', name = 'first_click', onTick = function(self, ms)
    frames = frames + 1
    if frames < waitUntil or not scene then return end
    if step == 'map' then
        if towardsShop() then step = 'welcome' end
    elseif step == 'welcome' then
        local hint = scene:getDialog('DIALOG_HINT')
        -- Read first, then clicked away anywhere, as the hint says.
        if hint then note('welcome') step = 'read' waitUntil = frames + 15 end
    elseif step == 'read' then
        local hint = scene:getDialog('DIALOG_HINT')
        KX.postClick(hint.screenX, hint.screenY)
        step = 'item' waitUntil = frames + 10
    elseif step == 'item' then
        if scene:getDialog('DIALOG_HINT') then note('the hint stayed') KX.exitApp() step = 'done' return end
        local item = level:getObject('1_1')
        KX.postClick(item.screenX, item.screenY)
        step = 'opened' waitUntil = frames + 20
    elseif step == 'opened' then
        local dialog = scene:getDialog('shop_item')
        note('first click opened ' .. (dialog and tostring(dialog.upgradeGroup) or 'nothing'))
        local buy = dialog and dialog:getChild('buy')
        if not buy then KX.exitApp() step = 'done' return end
        KX.postClick(buy.screenX, buy.screenY)
        step = 'bought' waitUntil = frames + 40
    elseif step == 'bought' then
        note('coins ' .. player.money .. ' owned ' .. tostring(player:hasUpgrade('room1_shop1')))
        local boxes = io.open(')lua" + names.string() + R"lua(', 'w')
        for n = 1, 8 do
            local item = level:getObject('1_' .. n)
            boxes:write(item.screenX, ' ', item.screenY, '\n')
        end
        boxes:close()
        out:close()
        KX.exitApp()
        step = 'done'
    end
end })
)lua";
    const fs::path png = folder.Path() / "shop.png";
    const KX::Test::RunResult run = game.RunWithHints(png, "120", 180, KX::Test::kQuickFrameMs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(KX::Test::ReadFile(record), "welcome\nfirst click opened room1_shop1\ncoins 250 owned true\n")
        << run.output;

    // Above each item (240 units tall, standing on its centre), the band of
    // its name holds ink; the wall there is pale.
    KX::Test::RgbPicture picture;
    ASSERT_TRUE(picture.Read(png));
    const double scale = picture.width / KX::Test::kUnitWidth;
    std::istringstream centres(KX::Test::ReadFile(names));
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        double x = 0, y = 0;
        ASSERT_TRUE(centres >> x >> y);
        int ink = 0;
        for (int py = int((y - 172) * scale); py < int((y - 128) * scale); ++py)
            for (int px = int((x - 100) * scale); px < int((x + 100) * scale); ++px) {
                ASSERT_TRUE(px >= 0 && py >= 0 && px < picture.width && py < picture.height) << "inside the window";
                const uint8_t* p = picture.Pixel(px, py);
                ink += p[0] + p[1] + p[2] < 3 * 90;
            }
        EXPECT_GT(ink, 40) << "the item's name above it";
    }
}

// Each of a room's eight items says what it is: a name, a description and a
// picture of its own, in both languages, and the room writes the name above
// the item.
TEST(ShopContent, EveryItemHasItsOwnNameDescriptionAndPictureAndTheRoomShowsItsName) {
    const auto source = [](const std::string& relative) {
        return KX::Test::ScriptTestState::SourcePath(relative.c_str());
    };
    for (const char* texts : {"content/script/Text.lua", "content/de.lproj/script/Text.lua"}) {
        SCOPED_TRACE(texts);
        KX::Test::ScriptTestState lua;
        lua.Run("dofile('" + source(texts) + "')");
        const KX::LuaVar table = lua.State()->GetGlobals().Get("texts");
        // A description is its own only when it says more than the item's
        // name in a sentence the others share.
        std::set<std::string> titles, descriptions;
        const auto lower = [](std::string text) {
            for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return text;
        };
        for (int n = 1; n <= 8; ++n) {
            const std::string group = "room1_shop" + std::to_string(n);
            const std::string title = table.Get((group + "_TITLE").c_str()).ToString().Bytes();
            std::string description = lower(table.Get((group + "_DESCRIPTION").c_str()).ToString().Bytes());
            for (size_t at; !title.empty() && (at = description.find(lower(title))) != std::string::npos;)
                description.erase(at, title.size());
            titles.insert(title);
            descriptions.insert(description);
        }
        EXPECT_EQ(titles.size(), 8u);
        EXPECT_EQ(descriptions.size(), 8u);
        EXPECT_EQ(titles.count(""), 0u);
    }
    std::set<std::string> pictures;
    for (int n = 1; n <= 8; ++n)
        pictures.insert(KX::Test::ReadFile(source("content/art/shop/shop_station_" + std::to_string(n) + ".svg")));
    EXPECT_EQ(pictures.size(), 8u);
    EXPECT_EQ(pictures.count(""), 0u);

    KX::Test::ScriptTestState lua;
    lua.Run("dofile('" + source("content/script/rooms/shop.lua") + "')");
    std::set<std::string> named;  // "<label> <text id> <room it shows in>"
    const KX::LuaVar objects = lua.State()->GetGlobals().Get("levelDesc").Get("objects");
    for (int i = 1; i <= objects.GetLength(); ++i) {
        const KX::LuaVar object = objects.Get(i).Get("object");
        if (object.Get("class").EqualsString("Label"))
            named.insert(object.Get("name").ToString().Bytes() + " " + object.Get("textId").ToString().Bytes() + " " +
                         object.Get("showExceptions").Get(1).ToString().Bytes());
    }
    for (int room = 1; room <= 2; ++room)
        for (int n = 1; n <= 8; ++n) {
            const std::string item = std::to_string(n), shown = std::to_string(room);
            EXPECT_EQ(named.count("1_" + item + "_name room" + shown + "_shop" + item + "_TITLE room" + shown), 1u)
                << room << " " << n;
        }
}

// The coin counter at the top of the shop: its number is drawn in ink
// inside its box, and nothing of it spills out of the box's right end.
TEST_F(MapShop, TheCoinCounterReadsInInkInsideItsBox) {
    MakePlayerWithCoins(123456);
    const fs::path rect = folder.Path() / "rect.txt";
    std::ofstream(game.content / "Personal.lua") << R"lua(
if shopHooked then return end
shopHooked = true
local frames = 0
)lua" << kTowardsShop
                                                 << R"lua(
gameTree:newChild({ class = 'GameNode', name = 'shop_counter', onTick = function(self, ms)
    if not scene then return end
    if not towardsShop() then return end
    frames = frames + 1
    if frames == 30 then
        local box = scene:getChild('hud_coins')
        local out = io.open(')lua" + rect.string() + R"lua(', 'w')
        out:write(box.screenX - box.width / 2, ' ', box.screenY - box.height / 2, ' ', box.width, ' ', box.height)
        out:close()
    elseif frames == 31 then
        KX.exitApp()
    end
end })
)lua";
    const fs::path png = folder.Path() / "counter.png";
    const KX::Test::RunResult run = game.TimedRun(png, "60", 120, KX::Test::kQuickFrameMs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    float x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(std::sscanf(KX::Test::ReadFile(rect).c_str(), "%f %f %f %f", &x, &y, &w, &h), 4) << run.output;
    KX::Test::RgbPicture picture;
    ASSERT_TRUE(picture.Read(png));
    const double scale = picture.width / KX::Test::kUnitWidth;
    const auto dark = [&](int px, int py) {
        const uint8_t* p = picture.Pixel(px, py);
        return p[0] + p[1] + p[2] < 3 * 90;
    };
    // Inside the box, right of its icon and clear of its border; then a band
    // just right of the box.
    int inside = 0, spilled = 0;
    for (int py = int((y + 14) * scale); py < int((y + h - 14) * scale); ++py) {
        for (int px = int((x + 80) * scale); px < int((x + w - 14) * scale); ++px) inside += dark(px, py);
        for (int px = int((x + w + 4) * scale); px < int((x + w + 60) * scale); ++px) spilled += dark(px, py);
    }
    EXPECT_GT(inside, 60) << "the number is drawn in ink";
    EXPECT_EQ(spilled, 0) << "the number stays inside its box";
    // Below the items the shop is furnished, not one flat floor: at least
    // three colours each cover a twentieth of the lower half.
    std::map<int, int> colours;
    int counted = 0;
    for (int py = int(1000 * scale); py < std::min(picture.height, int(1500 * scale)); ++py)
        for (int px = 0; px < picture.width; ++px, ++counted) {
            const uint8_t* p = picture.Pixel(px, py);
            ++colours[(p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4)];
        }
    int large = 0;
    for (const auto& [colour, count] : colours) large += count * 20 >= counted;
    EXPECT_GE(large, 3) << "the shop's lower half";
}

}  // namespace
