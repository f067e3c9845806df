// The ward's first day, its first challenge and its first daily shift, each
// played by a new player under the virtual display with the hints on: one
// who sees only what the window shows (the icons of an order balloon, a
// hint's text and arrow, a station's ready frame and stock lights, the bags
// of patients paying at the counter, the tray's products, the challenge
// bar's words, which patients are drawn as children, whether the heroine is
// seen standing), never the game's state, and follows the hints. Each shift
// is played at two paces: a click every 700 ms without slips, and a
// beginner's one action every 2 s with the usual slips (the table nearest
// her first, one table a trip, one product fetched at a time). It gives
// errands as a person does: the stations an order needs, then its table,
// one click after the other while she walks; it remembers what a balloon showed once the balloon
// hides it behind its question mark. Each shift is reached as a player
// reaches it: the first day as the splash hands a new player to it, the
// challenge from the map's day button and its start card, the daily shift
// from the map's clock and its card. Each run writes the stops it reached
// and the score of the level-done card, which must reach the shift's first
// star at both paces, and on the first day its second at 700 ms.

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/io/SaveDataFile.h"
#include "tests/e2e/E2ESupport.h"
#include "tests/e2e/ScreenPlayer.h"
#include "tests/support/ScriptTestState.h"

namespace {

namespace fs = std::filesystem;

// How the new player serves a shift, by sight. A plan is the clicks of one
// trip: the station of each product the chosen groups lack, then their
// tables; the next is made once she stands idle again. The groups waiting
// longest come first, a game a patient asks for before them, and on a
// challenge whose bar asks for children the groups a child leads before
// all. The register is rung while patients stand at the counter; what no
// order wants goes off the tray.
constexpr const char* kSightPlayer = R"lua(
local stations = { ['#water'] = 'water_dispenser', ['#pill'] = 'pill_cabinet' }
local function tray() return level:getChild('tray') end
-- The products the tray shows, by name.
local function onTray()
    local names = {}
    for _, product in ipairs(tray().products) do names[#names + 1] = product.name end
    return names
end
-- The products an order's product is brought as: the remedy as a glass of
-- water and a pill.
local function parts(product)
    local list = {}
    for part in product:gmatch('#[^#]+') do list[#list + 1] = part end
    return list
end
local function distance(a, b) return math.sqrt((a.screenX - b.screenX) ^ 2 + (a.screenY - b.screenY) ^ 2) end
-- The table a balloon floats over: the nearest table below it.
local function tableUnder(balloon)
    local best, bestDistance
    for _, name in ipairs({ 'table1', 'table2' }) do
        local place = level:getObject(name)
        if place and place.screenY > balloon.screenY and math.abs(place.screenX - balloon.screenX) < 500 then
            local d = math.abs(place.screenX - balloon.screenX)
            if not bestDistance or d < bestDistance then best, bestDistance = place, d end
        end
    end
    return best
end
-- Whether a child is seen among the patients at a table.
local function childAt(place)
    for _, patient in ipairs(drawnPatients()) do
        if math.abs(patient.screenX - place.screenX) < 450 and math.abs(patient.screenY - place.screenY) < 300 and
           childPicture(patient) then
            return true
        end
    end
    return false
end
local function orderBalloons()
    local found, node = {}, level.systemLayer:firstChild()
    while node do
        if node.className == 'OrderBalloon' and node:isVisible() and not node.obsolete then found[#found + 1] = node end
        node = node:getSibling()
    end
    return found
end
-- What each table's patients asked for, as its balloon showed it: the
-- products, since when they wait and whether a child sits there; kept while
-- the balloon hides them behind its question mark, forgotten with the
-- balloon.
local asked, askedLevel = {}, nil
local function readBalloons()
    if askedLevel ~= level then asked, askedLevel = {}, level end
    local present = {}
    for _, balloon in ipairs(orderBalloons()) do
        local place = tableUnder(balloon)
        if place then
            local name = place.name
            present[name] = true
            local shows = balloonShows(balloon)
            if not shows then stop('question_mark') end
            if shows and #shows > 0 then
                local memory = asked[name]
                if not memory then
                    memory = { since = clock }
                    asked[name] = memory
                end
                local said = table.concat(shows, ' ')
                if memory.said ~= said then note('asked', name, said, math.floor(clock)) end
                memory.products, memory.place, memory.said = shows, place, said
                memory.child = memory.child or childAt(place)
            end
        end
    end
    for name in pairs(asked) do
        if not present[name] then asked[name] = nil end
    end
end
local function wants(memory, product)
    for _, item in ipairs(memory.products) do
        if item == product then return true end
    end
    return false
end
-- The tables waiting, the first to see to first: a game before products,
-- on a challenge whose bar asks for children the tables where a child sits
-- before all; then the one waiting longest, or with `SLIPS` (a beginner's)
-- the one nearest her.
local function waitingTables()
    local bar = challengeBar and challengeBar:getChild({ 'text' })
    local favourChildren = bar and tostring(bar.text):find('child') ~= nil
    local list = {}
    for _, memory in pairs(asked) do list[#list + 1] = memory end
    local function rank(memory)
        local r = SLIPS and distance(memory.place, hero) or memory.since
        if not wants(memory, '#bandaid') then r = r + 1e9 end
        if favourChildren and not memory.child then r = r + 1e10 end
        return r
    end
    table.sort(list, function(a, b) return rank(a) < rank(b) end)
    return list
end
local plan, planAt, registerAt = {}, 0, -math.huge
-- The clicks of the next trip, or nil when there is nothing to do.
local function makePlan()
    local held = onTray()
    local wanted = {}
    for _, memory in pairs(asked) do
        for _, item in ipairs(memory.products) do
            for _, part in ipairs(parts(item)) do wanted[part] = true end
        end
    end
    for _, product in ipairs(tray().products) do
        if not wanted[product.name] then return { { node = product } } end
    end
    local pool, count, fetch, tables = held, #held, {}, {}
    for _, memory in ipairs(waitingTables()) do
        if wants(memory, '#bandaid') then
            if #tables == 0 then return { { node = memory.place } } end
        elseif #tables < (SLIPS and 1 or 2) then
            local left, need = {}, {}
            for i, name in ipairs(pool) do left[i] = name end
            for _, item in ipairs(memory.products) do
                for _, part in ipairs(parts(item)) do
                    local found = false
                    for i, name in ipairs(left) do
                        if not found and name == part then
                            table.remove(left, i)
                            found = true
                        end
                    end
                    if not found then need[#need + 1] = part end
                end
            end
            if count + #need <= tray().maxSize then
                pool, count = left, count + #need
                for _, part in ipairs(need) do fetch[#fetch + 1] = { station = stations[part], product = part } end
                tables[#tables + 1] = { node = memory.place }
            end
        end
    end
    if #tables == 0 then
        -- Nothing fits beside what the tray holds: the first product off it.
        if #held > 0 then return { { node = tray().products[1] } } end
        return nil
    end
    table.sort(fetch, function(a, b) return a.station < b.station end)
    for _, step in ipairs(tables) do fetch[#fetch + 1] = step end
    return fetch
end
-- A station clicked once is not clicked again before its product reached
-- the tray: a person sees the glass arrive.
local awaiting = {}
local frameSeenAt
local function playShift()
    watchHero()
    readBalloons()
    for _, name in ipairs(openDialogs()) do
        if name:find('^MINIGAME_') then
            stop('minigame')
            -- A player looks at the game a moment before touching it.
            frameSeenAt = frameSeenAt or clock
            if clock > frameSeenAt + 500 and paced() then playBandaid(dialog(name)) end
            return
        end
    end
    frameSeenAt = nil
    if not paced() then return end
    for station, waited in pairs(awaiting) do
        if countOnTray(waited.product) > waited.count or clock > waited.at + 10000 then awaiting[station] = nil end
    end
    -- Patients standing at the counter to pay: their bags stand on it.
    if someonePaying() and clock > registerAt + 6000 then
        registerAt = clock
        press(level:getObject('register'))
        return
    end
    local step = plan[1]
    if step then
        if step.station then
            local station = level:getObject(step.station)
            -- A beginner fetches one product at a time: she waits to see it
            -- reach the tray before the next click.
            local ready = stationReady(station) and not awaiting[step.station] and not (SLIPS and next(awaiting))
            if not ready then
                if clock > planAt + 12000 then plan = {} end
                return
            end
            awaiting[step.station] = { product = step.product, count = countOnTray(step.product), at = clock }
            press(station)
        elseif step.node and not step.node.obsolete then
            press(step.node)
        end
        table.remove(plan, 1)
        return
    end
    -- The next trip once she is seen standing still a moment and what she
    -- fetched has reached the tray: her work of the last one is done.
    if heroStandingMs() < 1000 or next(awaiting) then return end
    plan, planAt = makePlan() or {}, clock
    if #plan > 0 then
        local words = {}
        for _, step in ipairs(plan) do words[#words + 1] = step.station or tostring(step.node.name) end
        note('trip', math.floor(clock), table.concat(words, ' '))
    end
end
-- What the player does in a shift: the choice before it passed by its
-- continue button, the level-done card continued, the shift played. True
-- once the card was continued.
local function inShift()
    if scene:getChild('levelDone') and not paced() then return false end
    local continued = continueLevelDone()
    if continued ~= nil then return continued end
    if not level.isGamePlayLevel or not hero then return false end
    local continue = level:getChild('choice_continue')
    if continue and continue.visible then
        stop('chooser')
        if paced() then press(continue) end
        return false
    end
    local rule = challengeBar and challengeBar:getChild({ 'text' })
    if rule and tostring(rule.text) ~= '' then stop('challenge_bar', (tostring(rule.text):gsub(' ', '_'))) end
    playShift()
    return false
end
)lua";

// The run's driver: `route()` (Lua) takes the player from the map to the
// shift; the run ends on the map after the shift.
std::string NewPlayerHook(const fs::path& record, const std::string& route, int paceMs) {
    return "RECORD = '" + record.string() + "'\n" + KX::Test::PaceLua(paceMs) + KX::Test::kPlayerBasics +
           KX::Test::kPlayerHelpers + KX::Test::kOrderBalloonReader + KX::Test::kDrawnWard + KX::Test::kBandaidPlayer +
           KX::Test::kLevelDoneCard + kSightPlayer + KX::Test::kReflexes + route + R"lua(
local played, leftAt = false, nil
gameTree:newChild({ class = 'GameNode', name = 'new_player', onTick = function(self, ms)
    frames = frames + 1
    clock = clock + ms
    if not scene then return end
    stopWhereTheGameIs()
    -- The overlay the map opens with stands over everything on it.
    local overlay = scene.name == 'map' and dialog('MapOverlay')
    if overlay then
        stop('map_overlay')
        if shown(child(overlay, 'play')) and paced() then press(child(overlay, 'play')) end
        return
    end
    if reflexes() then return end
    if scene.name == 'game' and level then
        if inShift() then played = true end
    elseif scene.name == 'map' and played then
        -- Back on the map after the shift: the run is over.
        stop('map_after_shift')
        leftAt = leftAt or clock
        if clock > leftAt + 2000 then KX.exitApp() end
    elseif scene.name == 'map' and paced() then
        route()
    end
end })
)lua";
}

// From the map: the challenge day's button, then its start card's play.
constexpr const char* kToTheChallenge = R"lua(
local function route()
    stop('map')
    local card = dialog('levelStart')
    if card then
        stop('start_card')
        press(child(card, 'play'))
    elseif #openDialogs() == 0 then
        press(scene:getChild('day_2'))
    end
end
)lua";

// From the map: the clock at its bottom left, then its card's play.
constexpr const char* kToTheDaily = R"lua(
local function route()
    stop('map')
    local card = dialog('daily_dialog')
    if card then
        stop('daily_card')
        local play = child(card, 'play')
        if shown(play) then press(play) end
    elseif #openDialogs() == 0 then
        press(scene:getChild('daily_btn'))
    end
end
)lua";

// The first day leads to the map by itself.
constexpr const char* kNoRoute = R"lua(
local function route() end
)lua";

class NewPlayerWard : public KX::Test::GameCopyTest, public ::testing::WithParamInterface<int> {
protected:
    NewPlayerWard() : GameCopyTest("maz_new_player_ward") {}

    // A player who has won the first day, as its level-done card leaves
    // her: the challenge after it and the second day open.
    void WritePlayerPastTheFirstDay() {
        WriteProfiles(R"(
profiles = { currentPlayer = 'Velmirra', players = { {
    class = 'MazPlayer', _name = 'Velmirra', _unlockedEpisode = 1, _unlockedShift = 3,
} } })");
    }

    // One run of the new player; the record it wrote.
    std::string Play(const std::string& route) {
        const fs::path record = folder.Path() / "record.txt";
        KX::Test::WriteFile(game.content / "Personal.lua", NewPlayerHook(record, route, GetParam()));
        const KX::Test::RunResult run =
            game.RunWithHints(folder.Path() / "last.png", "600", 420, KX::Test::kQuickFrameMs);
        const std::string text = KX::Test::ReadFile(record);
        std::printf("%s", text.c_str());
        EXPECT_EQ(run.exitCode, 0) << text << run.output;
        EXPECT_EQ(run.output.find("Script error"), std::string::npos) << run.output;
        EXPECT_EQ(LogText().find("Script error"), std::string::npos) << LogText();
        return text;
    }

    // The saved record of the first episode's shift `shift`.
    KX::LuaVar SavedShift(int shift) {
        KX::LuaVar root;
        if (!KX::Test::ReadSavedProfiles(savedLua, folder.Path(), root)) return KX::LuaVar();
        return root.Get("players").Get(1).Get("sh").Get(1).Get(shift);
    }
    KX::Test::ScriptTestState savedLua;

    // What every shift's record shows: the shift played to its level-done
    // card, whose score reached the first star; every click at a person's
    // pace; no hint left standing after the clicks on its box and subject.
    void ExpectWonAtAPersonsPace(const std::string& text, const std::string& levelFile) {
        EXPECT_NE(text.find("stop " + levelFile + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find("stop level_done\n"), std::string::npos) << text;
        EXPECT_NE(text.find("stop map_after_shift\n"), std::string::npos) << text;
        int score = -1, star = -1;
        std::string bar;
        std::istringstream(KX::Test::RecordField(text, "score")) >> score >> star >> bar;
        EXPECT_GT(star, 0) << text;
        EXPECT_GE(score, star) << text;
        std::printf("%s at %d ms a click: score %d, first star %d\n", levelFile.c_str(), GetParam(), score, star);
        // What the card counts up to is what the bar showed: every bonus the
        // player saw float up reached the bar too.
        EXPECT_EQ(bar, std::to_string(score)) << text;
        EXPECT_EQ(text.find("\nhasty "), std::string::npos) << text;
        EXPECT_EQ(text.find("\ndeaf "), std::string::npos) << text;
    }
};

TEST_P(NewPlayerWard, TheFirstDayAsTheSplashHandsItToANewPlayerIsWon) {
    const std::string text = Play(kNoRoute);
    ExpectWonAtAPersonsPace(text, "ward_day1");
    // The quick player, who makes no slips, earns its second star.
    if (GetParam() == KX::Test::kQuickPlayerMs) {
        int score = -1, star = -1, star2 = -1;
        std::string bar;
        std::istringstream(KX::Test::RecordField(text, "score")) >> score >> star >> bar >> star2;
        EXPECT_GT(star2, star) << text;
        EXPECT_GE(score, star2) << text;
    }
    EXPECT_GE(SavedShift(1).Get("cplv").ToNumberOrZero(), 1.0) << text;
    // Reached through the story and its cut-scene, the tutorial read.
    EXPECT_NE(text.find("stop story\n"), std::string::npos) << text;
    EXPECT_NE(text.find("stop cutscene\n"), std::string::npos) << text;
    EXPECT_NE(text.find("stop hint\n"), std::string::npos) << text;
}

TEST_P(NewPlayerWard, TheFirstChallengeFromTheMapIsWonServingTheChildrenFirst) {
    ASSERT_NO_FATAL_FAILURE(WritePlayerPastTheFirstDay());
    const std::string text = Play(kToTheChallenge);
    EXPECT_NE(text.find("stop start_card\n"), std::string::npos) << text;
    EXPECT_NE(text.find("stop challenge_bar Serve_3_children\n"), std::string::npos) << text;
    ExpectWonAtAPersonsPace(text, "ward_challenge_1");
    // Won, its goal met: a challenge whose goal fails is lost.
    const KX::LuaVar challenge = SavedShift(2);
    EXPECT_GE(challenge.Get("cplv").ToNumberOrZero(), 1.0) << text;
    EXPECT_TRUE(challenge.Get("hce").AsBool()) << text;
}

TEST_P(NewPlayerWard, TheFirstDailyShiftFromTheMapsClockIsWonThoughItsTrayBreaks) {
    ASSERT_NO_FATAL_FAILURE(WritePlayerPastTheFirstDay());
    const std::string text = Play(kToTheDaily);
    EXPECT_NE(text.find("stop daily_card\n"), std::string::npos) << text;
    ExpectWonAtAPersonsPace(text, "ward_daily_challenge_1");
}

INSTANTIATE_TEST_SUITE_P(AtBothPaces, NewPlayerWard,
                         ::testing::Values(KX::Test::kQuickPlayerMs, KX::Test::kSlowPlayerMs), KX::Test::PaceName);

}  // namespace
