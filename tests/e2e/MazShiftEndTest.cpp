// The built program's demo shift from the splash to its end, under the
// virtual display: a player who only clicks, the way the window reports
// clicks, is taken from the splash into the shift, clicks the
// greeting story away, serves the groups that order, rings up those that
// pay at the counter and, when the shift is over, reads the level-done
// dialog and goes on, back to the map. The score
// the dialog shows is the level's and the high score saved in the profile,
// and it reaches the first star. On the way the ward's scenery plays along:
// its sliding doors open and close for the patients, its animals come in
// one or two at a time, and its music turns tense as closing time nears.

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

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

// The player. It clicks at the middle of what it means: the story's
// balloon, the register while a group waits at the counter to pay, a station
// while her tray lacks its product, the table of a group that waits for its
// order, and the dialog's button. Every group orders a glass of water and a
// pill together; the shift closes after 30 s. A cut-scene it skips by its
// control. It notes each scene it sees, and what the level-done dialog shows
// beside the level's score.
std::string ShiftEndPlayerScript(const fs::path& record) {
    return R"(
if playerStarted then return end
playerStarted = true
setmetatable(_G, { __newindex = function(globals, key, value)
    if key == 'levelDesc' and type(value) == 'table' and type(value.values) == 'table' then
        value.values.closeDelay = 30000
    end
    rawset(globals, key, value)
end })
)" + std::string(KX::Test::kPressTowardsShift) +
           R"(
local lines, scenes = {}, {}
local function note(...) lines[#lines + 1] = table.concat({ ... }, ' ') end
)" + std::string(KX::Test::kPlayerHelpers) +
           R"(local frames, nextClick, stage = 0, 0, 'splash'
-- What the scenery does, noted as it changes: each door's movement, each
-- animal coming into sight or leaving it, and the level's music and mood.
local watched = {}
local function watchScenery()
    for _, name in ipairs({ 'entrance_door', 'exit_door' }) do
        local door = level:getObject(name)
        local now = door and door.currentAnimation or 'missing'
        if now ~= '' and watched[name] ~= now then
            watched[name] = now
            note('door', name, now, math.floor(level.elapsedTime))
        end
    end
    for _, name in ipairs({ 'cat', 'mouse', 'duckling' }) do
        local animal = level:getObject(name)
        local now = not animal and 'missing' or animal:isVisible() and 'in' or 'out'
        if watched[name] ~= now then
            watched[name] = now
            note('animal', name, now, math.floor(level.elapsedTime))
        end
    end
    -- With the track its words choose first in the pack: "MUSIC_", the
    -- music and the mood (the ward's room has no track of its own).
    local music = tostring(level.music) .. ' ' .. tostring(level.musicMood)
    if watched.music ~= music then
        watched.music = music
        local track = 'MUSIC_' .. tostring(level.music) .. '_' .. tostring(level.musicMood)
        note('music', music, level:hasResource(track, 'music') and track or 'none', math.floor(level.elapsedTime))
    end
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
    if stage == 'shift' and scene.name == 'game' and level then watchScenery() end
    if skipCutScene() then return end
    if frames < nextClick or stage == 'written' then return end
    nextClick = frames + 10
    -- The splash hands a new player straight over to the first shift.
    if stage == 'splash' and scene.name == 'game' then
        stage = 'shift'
    elseif stage == 'shift' and scene.name == 'game' and level then
        level.generateOrderDescription = function() return { class = 'Order', steps = { { '#water', '#pill' } } } end
        local dialog = scene:getChild('levelDone')
        local balloon = level.topLayer:getChild('story_balloon')
        if dialog then
            -- The card counts the score up along its bar; the player reads
            -- it once the count has reached the level's score.
            local window = dialog:getChild('score_window')
            local shown = (window:getChild('score').text:gsub(',', ''))
            if shown ~= tostring(level.score) then return end
            note('shown', shown)
            note('level', level.score, level.star1Score)
            note('stars', tostring(window:getChild('1star'):isVisible()), tostring(window:getChild('3star'):isVisible()))
            -- The card's buttons sit on their centre.
            local continue = window:getChild('continue')
            KX.postClick(continue.screenX, continue.screenY)
            stage = 'continued'
        elseif balloon then
            click(balloon)
        else
            serve()
        end
    elseif (stage == 'continued' or stage == 'shift') and scene.name == 'map' then
        -- Back on the map, with or without the dialog on the way.
        note('scenes', table.concat(scenes, ','))
        stage = 'written'
)" + KX::Test::WriteLinesAndQuit(record) +
           R"(
    end
end })
)";
}

TEST_F(MazShiftEnd, AClickingPlayerPlaysTheShiftToItsEndWithItsSceneryAndTheScoreShownIsTheSavedHighScore) {
    const fs::path record = folder.Path() / "shift_end.txt";
    KX::Test::WriteFile(game.content / "Personal.lua", ShiftEndPlayerScript(record));
    // The player ends the run; the time is a safety net for a busy machine.
    const KX::Test::RunResult run = game.TimedRun(folder.Path() / "shift_end.png", "300", 360, KX::Test::kQuickFrameMs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string text = KX::Test::ReadFile(record);
    ASSERT_FALSE(text.empty()) << run.output;

    // From the splash into the shift, and after the dialog to the map.
    EXPECT_EQ(KX::Test::RecordField(text, "scenes"), "splash,game,map") << text;

    // The card counts up to the level's score, which reaches the first
    // star: its star is shown.
    std::istringstream level(KX::Test::RecordField(text, "level"));
    int score = -1, star1 = -1;
    level >> score >> star1;
    ASSERT_GT(star1, 0) << text;
    EXPECT_EQ(KX::Test::RecordField(text, "shown"), std::to_string(score)) << text;
    EXPECT_GE(score, star1) << text;
    EXPECT_EQ(KX::Test::RecordField(text, "stars").substr(0, 4), "true") << text;

    // The profile saved the shift's result: its high score and stars.
    KX::Test::ScriptTestState lua;
    KX::LuaVar root;
    ASSERT_TRUE(KX::Test::ReadSavedProfiles(lua, folder.Path(), root));
    const KX::LuaVar shift = root.Get("players").Get(1).Get("sh").Get(1).Get(1);
    EXPECT_EQ(shift.Get("hhs").ToNumber(), score) << text;
    EXPECT_GE(shift.Get("cplv").ToNumber(), 1) << text;

    // The scenery as the hook saw it, line by line.
    std::vector<std::vector<std::string>> doors, animals, music;
    {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::vector<std::string> fields;
            for (std::string word; words >> word;) fields.push_back(word);
            if (fields.size() < 2) continue;
            const std::vector<std::string> rest(fields.begin() + 1, fields.end());
            if (fields[0] == "door") doors.push_back(rest);
            if (fields[0] == "animal") animals.push_back(rest);
            if (fields[0] == "music") music.push_back(rest);
        }
    }

    // Each door opened for the patients, coming in and going out, and every
    // movement played once: open and close take turns, open first.
    for (const std::string name : {"entrance_door", "exit_door"}) {
        std::vector<std::string> moves;
        for (const std::vector<std::string>& door : doors)
            if (door[0] == name && door.size() >= 2) moves.push_back(door[1]);
        ASSERT_FALSE(moves.empty()) << name << "\n" << text;
        for (size_t i = 0; i < moves.size(); ++i)
            EXPECT_EQ(moves[i], i % 2 == 0 ? "door_open" : "door_close") << name << " move " << i << "\n" << text;
        EXPECT_GE(moves.size(), 2u) << name << " never closed again\n" << text;
    }

    // The animals wait out of sight until the selector lets them in, never
    // more than two at once, and at least one came in and went out again.
    std::map<std::string, std::string> shown;
    int inside = 0, mostInside = 0;
    bool visited = false;
    for (const std::vector<std::string>& animal : animals) {
        ASSERT_GE(animal.size(), 2u) << text;
        const std::string& name = animal[0];
        const std::string& now = animal[1];
        ASSERT_NE(now, "missing") << text;
        if (!shown.count(name)) {
            EXPECT_EQ(now, "out") << name << " was in sight before its release\n" << text;
        }
        if (now == "in") ++inside;
        if (now == "out" && shown[name] == "in") {
            --inside;
            visited = true;
        }
        mostInside = std::max(mostInside, inside);
        shown[name] = now;
    }
    EXPECT_EQ(shown.size(), 3u) << text;
    EXPECT_LE(mostInside, 2) << text;
    EXPECT_TRUE(visited) << text;

    // The music: calm while the ward is open, tense as closing time nears,
    // calm again once it has closed, each mood's track in the pack.
    std::vector<std::string> moods;
    for (const std::vector<std::string>& words : music) {
        // Before the level names a mood, the line has none.
        if (words.size() < 4) continue;
        if (!moods.empty() && moods.back() == words[1]) continue;
        moods.push_back(words[1]);
        EXPECT_EQ(words[0], "GAME") << text;
        EXPECT_EQ(words[2], "MUSIC_GAME_" + words[1]) << text;
    }
    EXPECT_EQ(moods, (std::vector<std::string>{"calm", "tense", "calm"})) << text;
}

}  // namespace
