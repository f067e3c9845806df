// The built program's front end under the virtual display: a new player is
// handed from the splash to the first shift; on the map the title overlay's
// player selection adds "Ann", her name typed as the window types it, and
// the profiles file keeps her as the current player.

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/io/SaveDataFile.h"
#include "tests/e2e/E2ESupport.h"
#include "tests/support/ScriptTestState.h"

namespace {

namespace fs = std::filesystem;

class FrontEnd : public KX::Test::GameCopyTest {
protected:
    FrontEnd() : GameCopyTest("maz_front_end") {}
};

TEST_F(FrontEnd, APlayerAddedThroughTheOverlaysSelectionIsTypedInAndSaved) {
    const fs::path record = folder.Path() / "steps.txt";
    // Each step waits a few frames for the one before to show; a click lands
    // a little inside the named button of the topmost dialog that has it.
    std::ofstream(game.content / "Personal.lua") << R"lua(
if frontEndHooked then return end
frontEndHooked = true
local frames, step, waitUntil, steps = 0, 'splash', 0, {}
local out = io.open(')lua" + record.string() + R"lua(', 'w')
local function note(text) steps[#steps + 1] = text out:write(text, '\n') out:flush() end
local function press(dialogName, buttonName)
    local dialog = scene:getDialog(dialogName)
    local button = dialog and dialog:getChild(buttonName)
    if not button then note('missing ' .. dialogName .. '/' .. buttonName) return false end
    KX.postClick(button.screenX + 10, button.screenY + 10)
    return true
end
gameTree:newChild({ class = 'GameNode', name = 'front_end', onTick = function(self, ms)
    frames = frames + 1
    if frames < waitUntil or not scene then return end
    waitUntil = frames + 10
    if step == 'splash' and scene.name == 'game' then
        note('splash handed over to game')
        gotoScene('map')
        step = 'map'
    elseif step == 'map' and scene.name == 'map' then
        scene:openDialog(scene:createDialog('map_overlay'))
        step = 'overlay'
    elseif step == 'overlay' and scene:getDialog('MapOverlay') then
        note('overlay up')
        if press('MapOverlay', 'change_player') then step = 'select' end
    elseif step == 'select' and scene:getDialog('player_select') then
        note('selection up')
        if press('player_select', 'add_Button') then step = 'name' end
    elseif step == 'name' and scene:getDialog('new_player') then
        note('name input up')
        KX.postKeys('Ann\n')
        step = 'typed'
    elseif step == 'typed' then
        note(scene:getDialog('new_player') and 'name input still up' or 'name input gone')
        out:close()
        KX.exitApp()
        step = 'done'
    end
end })
)lua";
    const KX::Test::RunResult run = game.TimedRun(folder.Path() / "front_end.png", "120", 180, KX::Test::kQuickFrameMs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(KX::Test::ReadFile(record),
              "splash handed over to game\noverlay up\nselection up\nname input up\nname input gone\n")
        << run.output;

    KX::Test::ScriptTestState lua;
    KX::LuaVar root;
    ASSERT_TRUE(KX::Test::ReadSavedProfiles(lua, folder.Path(), root));
    EXPECT_TRUE(root.Get("currentPlayer").EqualsString("Ann"));
    const KX::LuaVar players = root.Get("players");
    ASSERT_EQ(players.GetLength(), 2);
    EXPECT_TRUE(players.Get(1).Get("_name").EqualsString("Ann"));
    EXPECT_TRUE(players.Get(2).Get("_name").EqualsString("Velmira"));
}

}  // namespace
