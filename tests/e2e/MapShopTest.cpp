// The upgrade shop as a player reaches it: from the map's shop button, an
// upgrade bought in its item dialog, and the way back to the map; the
// profiles file keeps the purchase and the coins left. The shop's counters
// are read against their boxes in the picture of the shop.
#include <cstdio>
#include <filesystem>
#include <fstream>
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
    // holds `coins`.
    void MakePlayerWithCoins(int coins) {
        std::ofstream(game.content / "Personal.lua") << KX::Test::kMakePlayerHook;
        const KX::Test::RunResult run = game.TimedRun(folder.Path() / "first.png", "60", 120, KX::Test::kQuickFrameMs);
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
}

}  // namespace
