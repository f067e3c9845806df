// The built program's demo shift from the splash to its end, under the
// virtual display: a player who only clicks, the way the window reports
// clicks, goes from the splash to the map, starts the shift, clicks the
// greeting story away, serves the groups that order, rings up those that
// pay at the counter and, when the shift is over, reads the level-done
// dialog and goes on, back to the map. The score
// the dialog shows is the level's and the high score saved in the profile,
// and it reaches the first star.

#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/io/SaveDataFile.h"
#include "tests/e2e/E2ESupport.h"
#include "tests/support/ScriptTestState.h"

namespace {

namespace fs = std::filesystem;

class MazShiftEnd : public KX::Test::GameCopyTest {
protected:
    MazShiftEnd() : GameCopyTest("maz_shift_end") {}
};


// The player. It clicks at the middle of what it means: the splash's and
// the map's buttons, the story's balloon, the register while a group waits
// at the counter to pay, a station while her tray lacks its product, the
// table of a group that waits for its order, and the dialog's button. Every group orders a glass of water and a pill
// together; the shift closes after 30 s. It notes each scene it sees, and
// what the level-done dialog shows beside the level's score.
std::string PlayerScript(const fs::path& record) {
    return R"(
if playerStarted then return end
playerStarted = true
setmetatable(_G, { __newindex = function(globals, key, value)
    if key == 'levelDesc' and type(value) == 'table' and type(value.values) == 'table' then
        value.values.closeDelay = 30000
    end
    rawset(globals, key, value)
end })
local lines, scenes = {}, {}
local function note(...) lines[#lines + 1] = table.concat({ ... }, ' ') end
local function click(node)
    KX.postClick(node.screenX + node:getWidth() / 2, node.screenY + node:getHeight() / 2)
end
local frames, nextClick, stage = 0, 0, 'splash'
local function countOnTray(name)
    local n = 0
    for _, product in ipairs(level:getChild('tray').products) do n = n + (product.name == name and 1 or 0) end
    return n
end
local function serve()
    local busy = taskSystem:getScriptedAnimation('preShift') or taskSystem:getScriptedAnimation('fetch') or
                 taskSystem:getScriptedAnimation('serve') or hero.state ~= 'idle'
    if busy then return end
    local node = level.gameLayer:firstChild()
    while node do
        if node.className == 'CustomerGroup' and node.state == 'Paying' then
            click(level:getObject('register'))
            nextClick = frames + 30
            return
        end
        node = node:getSibling()
    end
    node = level.gameLayer:firstChild()
    while node do
        if node.className == 'CustomerGroup' and node.state == 'Ordering' then
            for _, need in ipairs({ { '#water', 'water_dispenser' }, { '#pill', 'pill_cabinet' } }) do
                if countOnTray(need[1]) < node.order:countProduct(need[1]) then
                    local station = level:getObject(need[2])
                    if station.state == 'available' then click(station) nextClick = frames + 30 end
                    return
                end
            end
            click(node.table)
            nextClick = frames + 30
            return
        end
        node = node:getSibling()
    end
end
gameTree:newChild({ class = 'GameNode', name = 'player', onTick = function(self, ms)
    frames = frames + 1
    if scenes[#scenes] ~= scene.name then scenes[#scenes + 1] = scene.name end
    if frames < nextClick or stage == 'written' then return end
    nextClick = frames + 10
    if stage == 'splash' and scene.name == 'splash' then
        click(scene:getChild('button_map'))
        stage = 'map'
    elseif stage == 'map' and scene.name == 'map' then
        click(scene:getChild('button_level'))
        stage = 'entering'
    elseif stage == 'entering' and scene.name == 'game' then
        stage = 'shift'
    elseif stage == 'shift' and scene.name == 'game' and level then
        level.generateOrderDescription = function() return { class = 'Order', steps = { { '#water', '#pill' } } } end
        local dialog = scene:getChild('levelDone')
        local balloon = level.topLayer:getChild('story_balloon')
        if dialog then
            note('shown', dialog:getChild('score_value').text)
            note('level', level.score, level.star1Score)
            note('stars', dialog:getChild('star1').frame, dialog:getChild('star2').frame, dialog:getChild('star3').frame)
            click(dialog:getChild('continue'))
            stage = 'continued'
        elseif balloon then
            click(balloon)
        else
            serve()
        end
    elseif (stage == 'continued' or stage == 'shift') and scene.name == 'map' then
        -- Back on the map, with or without the dialog on the way.
        note('scenes', table.concat(scenes, ','))
        local out = io.open(')" + record.string() + R"(', 'w')
        out:write(table.concat(lines, '\n'), '\n')
        out:close()
        stage = 'written'
        KX.exitApp()
    end
end })
)";
}

TEST_F(MazShiftEnd, AClickingPlayerPlaysTheShiftToItsEndAndTheScoreShownIsTheSavedHighScoreAtOneStarOrMore) {
    const fs::path record = folder.Path() / "shift_end.txt";
    KX::Test::WriteFile(game.content / "Personal.lua", PlayerScript(record));
    // The player ends the run; the time is a safety net for a busy machine.
    const KX::Test::RunResult run = game.TimedRun(folder.Path() / "shift_end.png", "300", 360);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string text = KX::Test::ReadFile(record);
    ASSERT_FALSE(text.empty()) << run.output;

    // From the splash through the map into the shift, and after the dialog
    // back to the map.
    EXPECT_EQ(KX::Test::RecordField(text, "scenes"), "splash,map,game,map") << text;

    // The dialog shows the level's score, which reaches the first star:
    // its star is lit (frame 2).
    std::istringstream level(KX::Test::RecordField(text, "level"));
    int score = -1, star1 = -1;
    level >> score >> star1;
    ASSERT_GT(star1, 0) << text;
    EXPECT_EQ(KX::Test::RecordField(text, "shown"), std::to_string(score)) << text;
    EXPECT_GE(score, star1) << text;
    EXPECT_EQ(KX::Test::RecordField(text, "stars").substr(0, 1), "2") << text;

    // The profile saved the shift's result: its high score and stars.
    KX::Test::ScriptTestState lua;
    KX::LuaVar root;
    ASSERT_EQ(KX::SaveDataFile::Read(lua.State(),
                                     KX::utf8string((folder.Path() / "save/Quillfern/Games/Maz/players.dtt").string()),
                                     KX::utf8string("playerManager"), root),
              KX::SaveDataFile::Status::Loaded);
    const KX::LuaVar shift = root.Get("players").Get(1).Get("sh").Get(1).Get(1);
    EXPECT_EQ(shift.Get("hhs").ToNumber(), score) << text;
    EXPECT_GE(shift.Get("cplv").ToNumber(), 1) << text;
}

}  // namespace
