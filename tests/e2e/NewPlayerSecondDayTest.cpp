// The ward's second day as a new player plays it, end to end: a player who
// has won the first day (and met only its Bandaid game) reaches the second
// day from the map and its start card's play, with hints on, and then acts
// only on what the screen shows: the icons of the balloons over the ward,
// the stations' stock lights, the tray as drawn, each hint's text and
// arrow, and inside a game its pictures. Every game the day's patients come
// for is met for the first time here, and its first play is untimed: the
// player reads its how-to-play page and plays it from what it shows. It
// plays at two paces: a click every 700 ms of the game's clock, and a
// beginner's one action every 2 s who sees to the patient nearest her first
// and fetches one product at a time (inside a game's frame both tap at
// 700 ms; a drag there is one gesture), and notes a hint left standing
// although its box and what its arrow points at were clicked.

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/E2ESupport.h"
#include "tests/e2e/ScreenPlayerGames.h"
#include "tests/support/ScreenPlayer.h"
#include "tests/support/ScriptTestState.h"

namespace {

namespace fs = std::filesystem;

// A hint still standing this long after the player first clicked at it is
// a shift deaf to its box and its subject.
constexpr int kDeafHintMs = 30000;
// A game's first play has no time limit: one still open this long was not
// played from what it shows.
constexpr int kStuckInGameMs = 90000;

// The player's pace and its record of it: `clock` counts the game's time
// from the frames' lengths; every click and every press that starts a drag
// waits for `paced()`, and the shortest gap between two of them is kept.
constexpr const char* kPace = R"lua(
local clock, lastClick, shortestGap, clicks = 0, -1e9, 1e9, 0
local rawClick, rawPointer = KX.postClick, KX.postPointer
-- The shortest gap is kept on the ward: inside a game (`inGameFrame`, set
-- by its player) a person taps at her own quick pace.
local function counted()
    if not inGameFrame then shortestGap = math.min(shortestGap, clock - lastClick) end
    lastClick = clock
    clicks = clicks + 1
end
KX.postClick = function(x, y) counted() rawClick(x, y) end
KX.postPointer = function(step, x, y)
    if step == 'press' then counted() end
    rawPointer(step, x, y)
end
local function paced() return clock - lastClick >= (PACE_MS or 700) end
local function gamePaced() return clock - lastClick >= math.min(PACE_MS or 700, 700) end
)lua";

// The shift as the player plays it, from what it shows.
constexpr const char* kWardPlayer = R"lua(
local function imageNamed(name)
    local probe = level.topLayer:newChild({ class = 'Sprite', visible = false, image = name })
    local image = probe and probe:getImage()
    if probe then probe:remove() end
    return image
end
-- The pictures a balloon may show, read once per level.
local iconsLevel, icons
local function balloonIcons()
    if iconsLevel ~= level then
        iconsLevel, icons = level, {}
        for _, name in ipairs({ '#water', '#pill', '#lung', '#bloodpressure', '#laser', '#removal', '#character',
                                '#restock2' }) do
            local image = imageNamed('icon' .. name .. ':' .. level.iconSection) or
                          imageNamed('icon' .. name .. ':demo_icons')
            if image then icons[name] = image end
        end
    end
    return icons
end
local function shownSprites(node, into)
    local part = node:firstChild()
    while part do
        if part:isVisible() and not part.obsolete then
            if part.getImage then into[#into + 1] = part end
            shownSprites(part, into)
        end
        part = part:getSibling()
    end
    return into
end
-- What a balloon shows: the names of the icons among its pictures.
local function readBalloon(balloon)
    local shows = {}
    for _, sprite in ipairs(shownSprites(balloon, {})) do
        for name, image in pairs(balloonIcons()) do
            if sprite:getImage() == image then shows[#shows + 1] = name end
        end
    end
    return shows
end
-- Every clickable thing of the ward, at any depth.
local function clickables(node, into)
    local part = node:firstChild()
    while part do
        if part:isVisible() and not part.obsolete then
            if part.clickable and part.isInside then into[#into + 1] = part end
            clickables(part, into)
        end
        part = part:getSibling()
    end
    return into
end
local stations = { ['#water'] = 'water_dispenser', ['#pill'] = 'pill_cabinet' }
-- What a balloon floats over: the clickable thing nearest below it.
local function under(balloon)
    local bx, by = balloon.screenX, balloon.screenY + 150
    local best, bestDistance
    for _, node in ipairs(clickables(level.gameLayer, {})) do
        if node ~= hero and node.name ~= 'water_dispenser' and node.name ~= 'pill_cabinet' then
            local x, y = aim(node)
            local d = (x - bx) ^ 2 + (y - by) ^ 2
            if not bestDistance or d < bestDistance then best, bestDistance = node, d end
        end
    end
    return best
end
local function onTray()
    local names = {}
    for _, product in ipairs(level:getChild('tray').products) do names[#names + 1] = product.name end
    return names
end
-- Whether a patient is seen at the chair of that name.
local function near(node, chairName)
    local chair = level:getObject(chairName)
    return chair and math.abs(chair.screenX - node.screenX) < 150 and math.abs(chair.screenY - node.screenY) < 250
end
local function someoneAt(chairName)
    for _, patient in ipairs(drawnPatients()) do if near(patient, chairName) then return true end end
    return false
end
-- A click on the part of the node that nothing clickable stands in front
-- of: a seated patient is seen, and clicked, above the chair's back.
local function pressUncovered(node)
    local others = clickables(level.gameLayer, {})
    local w, h = node:getWidth(), node:getHeight()
    for fy = -1.5, 1.5, 0.1 do
        for fx = -0.5, 0.5, 0.125 do
            local x, y = node.screenX + w * fx, node.screenY + h * fy
            local clear = node:isInside(x, y)
            for _, other in ipairs(clear and others or {}) do
                clear = clear and (other == node or not other:isInside(x, y))
            end
            if clear then postClick(x, y) return end
        end
    end
    press(node)
end
-- A patient seen sitting on one of the waiting room's chairs at the front.
local function inWaitingRoom(node)
    if node.className ~= 'Customer' then return false end
    for i = 1, 3 do if near(node, 'waitzone_chair' .. i) then return true end end
    return false
end
local firstSeen, heroAt, standing, picked, fetching = {}, nil, 0, nil, nil
local function onScreen(node) return node.screenX > 0 and node.screenY > 0 and node.screenX < 2048 and node.screenY < 1536 end
local function playWard()
    -- She is seen standing once she has not moved for a moment.
    local at = math.floor(hero.screenX) .. ' ' .. math.floor(hero.screenY)
    standing = at == heroAt and standing + 1 or 0
    heroAt = at
    local asks = {}
    for _, balloon in ipairs(orderBalloons()) do
        if onScreen(balloon) then
            local shown = readBalloon(balloon)
            local key = math.floor(balloon.screenX) .. ',' .. math.floor(balloon.screenY) .. ' ' .. table.concat(shown, '+')
            if not firstSeen[key] then
                firstSeen[key] = clock
                local owner = under(balloon)
                note('balloon', math.floor(clock), key, owner and tostring(owner.name) .. ':' .. owner.className or '-')
            end
            asks[#asks + 1] = { balloon = balloon, shows = shown, since = firstSeen[key] }
        end
    end
    if not paced() or standing < 3 then return end
    -- A patient who comes for a game is seen to first: the game is what it
    -- waits for, and nothing need be fetched for it.
    local function forGame(ask)
        for _, name in ipairs(ask.shows) do if not stations[name] then return 0 end end
        return 1
    end
    -- A beginner (`SLIPS`) sees to the patient nearest her first, the
    -- others to the one waiting longest.
    for _, ask in ipairs(asks) do
        local owner = under(ask.balloon)
        ask.near = owner and (owner.screenX - hero.screenX) ^ 2 + (owner.screenY - hero.screenY) ^ 2 or 1e12
    end
    table.sort(asks, function(a, b)
        if forGame(a) ~= forGame(b) then return forGame(a) < forGame(b) end
        if SLIPS then return a.near < b.near end
        return a.since < b.since
    end)
    local tray = onTray()
    -- A beginner fetches one product at a time: after a click on a station
    -- she waits to see its product reach the tray.
    if fetching then
        if #tray > fetching.count or clock > fetching.at + 10000 then fetching = nil else return end
    end
    local function count(list, name)
        local n = 0
        for _, item in ipairs(list) do n = n + (item == name and 1 or 0) end
        return n
    end
    -- What nobody asks for goes off the tray.
    for _, product in ipairs(level:getChild('tray').products) do
        local wanted = false
        for _, ask in ipairs(asks) do wanted = wanted or count(ask.shows, product.name) > 0 end
        if not wanted then note('put away', product.name) press(product) return end
    end
    -- The waiting room's note says how its patient is sent on: a click on
    -- the patient, then one on the examination table.
    if picked then
        local exam = level:getObject('exam_table')
        picked = nil
        if exam then note('sent on') press(exam) return end
    end
    if seen['hint ' .. tostring(texts.WAITING_ROOM_TIP)] and not someoneAt('exam_table_chair1') then
        for _, node in ipairs(clickables(level.gameLayer, {})) do
            if inWaitingRoom(node) then pressUncovered(node) picked = node return end
        end
    end
    for _, ask in ipairs(asks) do
        local missing
        for _, name in ipairs(ask.shows) do
            if stations[name] and count(ask.shows, name) > count(tray, name) then missing = missing or name end
        end
        local owner = under(ask.balloon)
        if not missing and owner then
            press(owner)
            return
        elseif missing then
            local station = level:getObject(stations[missing])
            if stockLights(station) > 0 then
                if SLIPS then fetching = { count = #tray, at = clock } end
                press(station)
                return
            end
        end
    end
end
)lua";

class NewPlayerSecondDay : public KX::Test::GameCopyTest, public ::testing::WithParamInterface<int> {
protected:
    NewPlayerSecondDay() : GameCopyTest("maz_new_player_day2") {}

    // A player who has won the first day: she met its Bandaid game there,
    // and none of the second day's games yet.
    void MakeFirstDayWinner() {
        WriteProfiles(R"(
profiles = { currentPlayer = 'Velmira', players = { {
    class = 'MazPlayer', _name = 'Velmira', _minigameTutorials = { 'bandaid' }, _showHints = true,
} } })");
    }
};

std::string PlayerHook(const fs::path& record, int paceMs) {
    return "RECORD = '" + record.string() + "'\n" + KX::Test::PaceLua(paceMs) + KX::Test::kSecondDayFirst +
           KX::Test::kPlayerBasics + kPace + KX::Test::kDrawnWard + KX::Test::kReflexes + KX::Test::kGamePlayers +
           kWardPlayer + R"lua(
local way, hintSince, hintId = 'map', nil, nil
local function hintWatch()
    local hint = dialog('DIALOG_HINT')
    local text = hint and child(hint, 'tipText_Label')
    local id = text and text.text or nil
    if id ~= hintId then hintId, hintSince = id, clock end
    if id and clock - hintSince > )lua" +
           std::to_string(kDeafHintMs) + R"lua( and not seen['deaf ' .. id] then
        seen['deaf ' .. id] = true
        note('deaf', id, math.floor(clock - hintSince))
    end
end
local closedAt, cardAt
gameTree:newChild({ class = 'GameNode', name = 'new_player', onTick = function(self, ms)
    frames = frames + 1
    clock = clock + ms
    if not scene then return end
    if scene.name == 'game' and level then hintWatch() end
    -- When the clock runs out, and when the day's result shows.
    if scene.name == 'game' and level and level.isGamePlayLevel then
        if level.isShiftClosed and not closedAt then
            closedAt = clock
            note('closed', clock)
        end
        if closedAt and not cardAt and scene:getChild('levelDone') then
            cardAt = clock
            note('card', clock)
        end
    end
    -- Inside a game's frame its player keeps its own pace.
    if not paced() and not inGameFrame then return end
    if reflexes() then return end
    if scene.name == 'map' and way == 'map' then
        local day = scene:getChild('day_1')
        local card = dialog('levelStart')
        if card then
            stop('start_card')
            press(child(card, 'play'))
            way = 'shift'
        elseif day and #openDialogs() == 0 then
            stop('map')
            press(day)
        end
        return
    end
    if scene.name ~= 'game' or not level or not level.isGamePlayLevel or not hero then return end
    stop(tostring(levelDesc.levelFileName))
    local done = scene:getChild('levelDone')
    if done then
        stop('level_done')
        local window = done:getChild('score_window')
        local score = (window:getChild('score').text:gsub(',', ''))
        if score ~= tostring(level.score) then return end
        note('score', score)
        note('pace', math.floor(shortestGap), clicks)
        KX.exitApp()
        return
    end
    -- A game that cannot be played from what it shows holds the shift for
    -- good: the run ends there.
    if gameOpenSince and clock - gameOpenSince > )lua" +
           std::to_string(kStuckInGameMs) + R"lua( then
        if stop('stuck in game', openFrame) then KX.exitApp() end
        return
    end
    if playGame() then return end
    playWard()
end })
)lua";
}

TEST_P(NewPlayerSecondDay, ANewPlayerFollowingTheScreenWinsTheSecondDaysFirstStar) {
    const fs::path record = folder.Path() / "new_player_day2.txt";
    ASSERT_NO_FATAL_FAILURE(MakeFirstDayWinner());
    KX::Test::WriteFile(game.content / "Personal.lua", PlayerHook(record, GetParam()));
    const KX::Test::RunResult run =
        game.RunWithHints(folder.Path() / "new_player_day2.png", "900", 500, KX::Test::kQuickFrameMs);
    const std::string text = KX::Test::ReadFile(record);
    const std::string log = run.output + LogText();
    ASSERT_EQ(run.exitCode, 0) << text << run.output;
    EXPECT_NE(text.find("stop ward_day2"), std::string::npos) << text;
    EXPECT_NE(text.find("hint "), std::string::npos) << text;
    // The waiting room's first patient says how a patient there is sent on,
    // and the player does so.
    EXPECT_NE(text.find("hint This patient waits to be seen"), std::string::npos) << text;
    EXPECT_NE(text.find("sent on"), std::string::npos) << text;
    EXPECT_EQ(text.find("deaf"), std::string::npos) << text;
    EXPECT_EQ(text.find("stuck in game"), std::string::npos) << text;
    // Each game met was read from its page on its first play, and every
    // play was closed once over; patients come all day, so a game may be
    // played again, without its page.
    const auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    std::set<std::string> games;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string first, id;
        if (words >> first >> id && first == "game" && id != "page" && id != "closed") games.insert(id);
    }
    EXPECT_GE(count("game page"), 1u) << text;
    EXPECT_EQ(count("game page"), games.size()) << text;
    EXPECT_GE(count("game closed"), count("game page")) << text;
    EXPECT_EQ(log.find("Script error"), std::string::npos) << log;

    const double firstStar = KX::Test::StoryFirstStar(1, 3);
    ASSERT_GT(firstStar, 0.0);
    const std::string score = KX::Test::RecordField(text, "score");
    ASSERT_FALSE(score.empty()) << text;
    EXPECT_GE(std::stod(score), firstStar) << text;
    // The day's result follows its clock within seconds, whatever the ward
    // still holds as it closes (the cleaner's last bed may still hold it).
    const std::string closed = KX::Test::RecordField(text, "closed"), card = KX::Test::RecordField(text, "card");
    ASSERT_FALSE(closed.empty() || card.empty()) << text;
    EXPECT_LE(std::stoi(card) - std::stoi(closed), 20000) << text;
    std::printf("ward_day2 at %d ms a click: score %s, first star %g\n", GetParam(), score.c_str(), firstStar);
    const std::string pace = KX::Test::RecordField(text, "pace");
    ASSERT_FALSE(pace.empty()) << text;
    EXPECT_GE(std::stoi(pace), GetParam()) << text;
}

INSTANTIATE_TEST_SUITE_P(AtBothPaces, NewPlayerSecondDay,
                         ::testing::Values(KX::Test::kQuickPlayerMs, KX::Test::kSlowPlayerMs), KX::Test::PaceName);

}  // namespace
