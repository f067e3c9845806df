// Our other game's card as a player meets it: once the third day of the
// ward is won, the map opens the card over itself, with the game's title
// and picture; the profile keeps it shown, so the next visit to the map
// does not open it again. The whole demo's player closes it by its close
// button, with the lines its reflexes use.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/io/SaveDataFile.h"
#include "tests/e2e/E2ESupport.h"
#include "tests/support/ScriptTestState.h"

namespace {

namespace fs = std::filesystem;

class CrossPromotionCard : public KX::Test::GameCopyTest {
protected:
    CrossPromotionCard() : GameCopyTest("maz_cross_promotion") {}

    fs::path ProfilesPath() const { return folder.Path() / "save/Quillfern/Games/Maz/players.dtt"; }

    // The saved player's table, read afresh.
    KX::LuaVar SavedPlayer(KX::Test::ScriptTestState& lua, KX::LuaVar& root) {
        if (!KX::Test::ReadSavedProfiles(lua, folder.Path(), root)) return KX::LuaVar();
        return root.Get("players").Get(1);
    }

    // A first run makes the player; the profile then stands after the won
    // third day, its card waiting (or shown already when `shown`).
    void MakePlayerPastTheThirdDay(bool shown) {
        std::ofstream(game.content / "Personal.lua") << KX::Test::kMakePlayerHook;
        const KX::Test::RunResult run = game.TimedRun(folder.Path() / "first.png", "60", 120, KX::Test::kQuickFrameMs);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        SetProgress(shown ? 0 : -1);
    }
    void SetProgress(int cardState) {
        KX::Test::ScriptTestState lua;
        KX::LuaVar root;
        KX::LuaVar player = SavedPlayer(lua, root);
        ASSERT_TRUE(player.IsTable());
        player["_unlockedEpisode"] = 1;
        player["_unlockedShift"] = 4;
        KX::LuaVar cards = player.NewTable();
        cards[1] = cardState;
        player["crossPromotion"] = cards;
        ASSERT_TRUE(KX::SaveDataFile::Write(lua.State(), root, KX::utf8string("playerManager"),
                                            KX::utf8string(ProfilesPath().string()), true));
    }

    // A run on the map that writes what it sees of the card to the record:
    // "card <title>" once it shows, "closed" once the close button took it
    // away (with `close`), "none" when the map stood 150 frames without it.
    std::string RunOnTheMap(bool close, const char* picture) {
        const fs::path record = folder.Path() / "card.txt";
        std::ofstream(game.content / "Personal.lua") << R"lua(
if cardHooked then return end
cardHooked = true
local frames, onMap, seenAt, step = 0, 0, nil, 'wait'
local out = io.open(')lua" + record.string() + R"lua(', 'w')
local function note(text) out:write(text, '\n') out:flush() end
local function dialog(name) return scene and scene.getDialog and scene:getDialog(name) end
local function child(node, name) return node and node:getChild(name) end
local function shown(node) return node and node:isVisible() and not node.obsolete end
local function press(node) KX.postClick(node.screenX, node.screenY) end
local close = )lua" + std::string(close ? "true" : "false") +
                                                            R"lua(
local left = false
gameTree:newChild({ class = 'GameNode', name = 'card_watch', onTick = function(self, ms)
    frames = frames + 1
    if not scene then return end
    if scene.name == 'game' and not left then left = true gotoScene('map') return end
    if scene.name ~= 'map' then return end
    onMap = onMap + 1
    local card = dialog('crossPromotion')
    if step == 'wait' then
        if shown(card) then
            note('card ' .. tostring(child(card, 'dialogTitle').text))
            step, seenAt = 'seen', frames
        elseif onMap > 150 then
            note('none') out:close() KX.exitApp() step = 'done'
        end
    elseif step == 'seen' and frames > seenAt + 60 then
        if not close then out:close() KX.exitApp() step = 'done' return end
        if shown(card) and shown(child(card, 'close')) then press(child(card, 'close')) end
        step, seenAt = 'closing', frames
    elseif step == 'closing' and frames > seenAt + 60 then
        note(shown(dialog('crossPromotion')) and 'still open' or 'closed')
        out:close() KX.exitApp() step = 'done'
    end
end })
)lua";
        const KX::Test::RunResult run = game.TimedRun(folder.Path() / picture, "90", 150, KX::Test::kQuickFrameMs);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return KX::Test::ReadFile(record);
    }
};

TEST_F(CrossPromotionCard, AWonThirdDayShowsTheCardOnceAndItsCloseButtonTakesItAway) {
    MakePlayerPastTheThirdDay(false);
    EXPECT_EQ(RunOnTheMap(false, "card.png"), "card Muffin Morning\n");
    {
        KX::Test::ScriptTestState lua;
        KX::LuaVar root;
        const KX::LuaVar player = SavedPlayer(lua, root);
        EXPECT_EQ(player.Get("crossPromotion").Get(1).ToNumberOrZero(), 0.0) << player.ToDebugString().c_str();
    }
    // Shown once, the card waits no more.
    EXPECT_EQ(RunOnTheMap(false, "again.png"), "none\n");

    SetProgress(-1);
    EXPECT_EQ(RunOnTheMap(true, "closed.png"), "card Muffin Morning\nclosed\n");
}

}  // namespace
