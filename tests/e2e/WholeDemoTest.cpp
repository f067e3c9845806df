// The whole demo as a player plays it, end to end under the virtual
// display: the built program started as the play command starts it, on an
// empty save folder, with its hints on, and a player beside the pack who
// reads the screen's nodes to aim and acts only through the input a window
// sends: clicks, and the pointer held, moved and let go for a drag. The
// first run takes the new player from the splash through the story and
// the first day (its cut-scene, its tutorial hints, the patient who comes
// for the Bandaid game, played) to the level-done card and the map that
// celebrates the day. The second run, on the same save folder, goes from
// the splash to the map with its overlay, the challenge day with its start
// card, the choice before it with the station shop, the shift (without the
// first day's cut-scene, seen already) with its challenge bar and a
// minigame ordered and played, the level-done card,
// back on the map, the room with a decoration bought and photographed, the
// shop, the trophy room, the story room with its book open, the language
// switched to German and back through the overlay, the side menu's credits
// rolled to their end, and quits through the quit question. Each run
// writes the stops it reached, in order; the profiles and the registry it
// leaves are read back.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/ArchiveScramble.h"
#include "engine/io/SaveDataFile.h"
#include "tests/e2e/E2ESupport.h"
#include "tests/support/ScreenPlayer.h"
#include "tests/support/ScriptTestState.h"

namespace {

namespace fs = std::filesystem;

// How the player serves a shift: one errand at a time, each product of a
// patient's order fetched from its station and brought to the table; the
// register while patients wait to pay; what nobody ordered put away; the
// Bandaid game played while its frame is open, the patient who asks for it
// seen to first.
constexpr const char* kShiftPlayer = R"lua(
local function tray() return level:getChild('tray') end
-- What a group's current step still lacks: each product it names is
-- brought as the stations make its parts (the remedy as a glass of water
-- and a pill); the station of the first part the tray lacks.
local function nextStation(order)
    local step = order.currentStep
    local onTray = {}
    for _, product in ipairs(tray().products) do onTray[#onTray + 1] = product.name end
    for _, item in ipairs(step and step.productNames or {}) do
        for part in item:gmatch('#[^#]+') do
            local found = false
            for i, name in ipairs(onTray) do
                if name == part then onTray[i] = false found = true break end
            end
            if not found then
                if part == '#water' then return 'water_dispenser' end
                if part == '#pill' then return 'pill_cabinet' end
            end
        end
    end
    return nil
end
local function busy()
    return taskSystem:getScriptedAnimation('preShift') or taskSystem:getScriptedAnimation('fetch') or
           taskSystem:getScriptedAnimation('serve') or hero.state ~= 'idle' or taskSystem:hasAnyTaskFor(hero)
end
-- One errand at a time, as a player who waits to see her go: the register
-- while a group waits to pay, else the group waiting longest for its order.
-- Since when the group at each table has waited for its order, by the
-- table's name: groups carry no names of their own.
local waitingSince = {}
local function serve()
    if busy() then return end
    for _, group in ipairs(groups()) do
        if group.state == 'Paying' then press(level:getObject('register')) return end
    end
    -- The group waiting longest; on a challenge that counts the groups led
    -- by a child, as its bar tells, those first.
    local function rank(group)
        local first = group.customers and group.customers[1]
        local childLed = challengeBar and first and first.traits == 'child'
        return (childLed and 0 or 1e9) + waitingSince[group.table.name]
    end
    local waiting
    for _, group in ipairs(groups()) do
        local at = group.table and group.table.name
        if group.state == 'Ordering' and at and group.order and group.order:countProduct('#bandaid') == 0 then
            waitingSince[at] = waitingSince[at] or frames
            if not waiting or rank(group) < rank(waiting) then waiting = group end
        elseif at and group.state ~= 'Ordering' then
            waitingSince[at] = nil
        end
    end
    -- What no ordering patient's step can take goes off the tray: a click on it.
    for _, product in ipairs(tray().products) do
        local wanted = false
        for _, group in ipairs(groups()) do
            local step = group.state == 'Ordering' and group.order and group.order.currentStep
            for _, item in ipairs(step and step.productNames or {}) do
                wanted = wanted or item:find(product.name, 1, true) ~= nil
            end
        end
        if not wanted then press(product) return end
    end
    if not waiting then return end
    local station = nextStation(waiting.order)
    -- A full tray is brought over as it is.
    if station and #tray().products < tray().maxSize then
        local node = level:getObject(station)
        if node.state == 'available' then press(node) end
        return
    end
    press(waiting.table)
end
-- A shift as the player plays it: the game in its frame while one is open;
-- else the patient who asks for the game is seen to first; else the next
-- errand. Errands are paced by the shift's own clock, so that the player
-- is as quick on a busy machine, whose frames each take more of it.
local errandLevel, nextErrand = nil, 0
local frameSeen, frameLooks = nil, 0
local function playShift()
    for _, group in ipairs(groups()) do
        local frame = dialog('MINIGAME_' .. group.name)
        if frame then
            -- A player looks at the game before touching it.
            if frameSeen ~= group.name then frameSeen, frameLooks = group.name, 0 end
            frameLooks = frameLooks + 1
            if frameLooks > 5 then playBandaid(frame) end
            return
        end
    end
    frameSeen = nil
    if errandLevel ~= level then errandLevel, nextErrand = level, 0 end
    if level.elapsedTime < nextErrand then return end
    nextErrand = level.elapsedTime + 250
    for _, group in ipairs(groups()) do
        if group.order and group.order:countProduct('#bandaid') > 0 and group.state == 'Ordering' and group.table then
            stop('minigame_order')
            if not busy() then press(group.table) end
            return
        end
    end
    serve()
end
)lua";

// The first run: from the splash to the map that celebrates the first day;
// a day lost is played again from its button on the map.
constexpr const char* kFirstRun = R"lua(
local mapAt, quietFrom, dayWon
gameTree:newChild({ class = 'GameNode', name = 'whole_demo_player', onTick = function(self, ms)
    frames = frames + 1
    clock = clock + ms
    if not scene then return end
    stopWhereTheGameIs()
    if frames < nextAct then return end
    nextAct = frames + 2
    if reflexes() then
        return
    end
    if scene.name == 'game' and level then
        local continued = continueLevelDone()
        if continued ~= nil then
            if continued then
                dayWon = level.score >= level.star1Score
                nextAct = frames + 30
            end
            return
        end
        if level.isGamePlayLevel and hero then playShift() end
    elseif scene.name == 'map' and not dayWon then
        -- A day lost is played again, as a player would: its button on
        -- the map, then the start card's play.
        local card = dialog('levelStart')
        if card then
            press(child(card, 'play'))
            nextAct = frames + 30
        elseif not dialog('DIALOG_HINT') then
            note('again')
            press(scene:getChild('day_1'))
            nextAct = frames + 30
        end
    elseif scene.name == 'map' then
        -- The map celebrates the day just won: its first star fades in.
        -- The player leaves once nothing has stood over the map for a while.
        if stop('map') then mapAt, quietFrom = frames, frames end
        local open = openDialogs()
        if #open > 0 then
            quietFrom = frames
            for _, name in ipairs(open) do
                if not seen['open ' .. name] then seen['open ' .. name] = true note('open', name) end
            end
        elseif frames > mapAt + 60 and frames > quietFrom + 30 then
            local day = scene:getChild('day_1')
            note('day1', math.floor(day.screenX), math.floor(day.screenY))
            KX.exitApp()
            nextAct = math.huge
        end
    end
end })
)lua";

// The second run: the challenge day, the room, the trophies, and the quit.
constexpr const char* kSecondRun = R"lua(
local step, waitUntil, cameraTries = 'splash', 0, 0
local wantedLanguage, mapBefore = 'de', nil
local function toStep(name, wait) step = name waitUntil = frames + (wait or 10) end
-- A button of the map's overlay, which the map's menu button brings up
-- when it is not shown; then the step `name`, `wait` frames on.
local function overlayButton(button, name, wait)
    local overlay = dialog('MapOverlay')
    if overlay then
        press(child(overlay, button))
        toStep(name, wait)
    else
        press(scene:getChild('menu'))
        nextAct = frames + 30
    end
end
local roomWelcome = false
gameTree:newChild({ class = 'GameNode', name = 'whole_demo_player', onTick = function(self, ms)
    frames = frames + 1
    clock = clock + ms
    if not scene then return end
    if scene.name == 'splash' then stop('splash') end
    -- The room's first visit: its welcome says why a diamond arrives.
    if scene.name == 'metagame' and not roomWelcome then
        local balloon = level and level.topLayer and level.topLayer:getChild('story_balloon')
        local said = balloon and balloon:getChild('text')
        if said then roomWelcome = true note('room_welcome', said.text) end
    end
    if frames < nextAct or frames < waitUntil then return end
    nextAct = frames + 2
    -- The overlay the map opens with stands over everything on it.
    if step == 'splash' and scene.name == 'map' and dialog('MapOverlay') then
        stop('map_overlay')
        local play = child(dialog('MapOverlay'), 'play')
        if shown(play) then press(play) toStep('map', 20) end
        return
    end
    if reflexes() then return end
    if step == 'splash' and scene.name == 'map' then
        local overlay = dialog('MapOverlay')
        if overlay then
            stop('map_overlay')
            local play = child(overlay, 'play')
            if shown(play) then press(play) toStep('map', 20) end
        end
    elseif step == 'map' and scene.name == 'map' then
        stop('map')
        press(scene:getChild('day_2'))
        toStep('card', 20)
    elseif step == 'card' then
        local card = dialog('levelStart')
        if card then
            stop('start_card')
            press(child(card, 'play'))
            toStep('shift', 20)
        end
    elseif step == 'shift' and scene.name == 'game' and level and level.isGamePlayLevel then
        stop(tostring(levelDesc.levelFileName))
        local continue = level:getChild('choice_continue')
        if continue and continue.visible then
            stop('chooser')
            if level:getChild('priceTag') then stop('station_shop') end
            press(continue)
            return
        end
        if challengeBar then stop('challenge_bar') end
        local continued = continueLevelDone()
        if continued ~= nil then
            if continued then toStep('back', 30) end
            return
        end
        if hero then playShift() end
    elseif step == 'back' and scene.name == 'map' then
        stop('map_after_shift')
        toStep('to_room', 30)
    elseif step == 'to_room' and scene.name == 'map' then
        press(scene:getChild('metagame'))
        toStep('room', 20)
    elseif step == 'room' and scene.name == 'metagame' then
        -- The room's first visit tells its story first, the list waiting;
        -- then a place open to decorate (one with its edit mark) is chosen.
        stop('room')
        local list = scene:getChild('scroll')
        if not (list and list.screenY < 1536) then return end
        local slot = list:firstChild()
        while slot do
            local name = tostring(slot.name)
            if name:find('^slotP_') and scene:getChild('slot_button_edit_' .. name:sub(7)) then
                press(slot)
                toStep('product', 20)
                return
            end
            slot = slot:getSibling()
        end
        local names = {}
        slot = list:firstChild()
        while slot do names[#names + 1] = tostring(slot.name) slot = slot:getSibling() end
        note('decoration', 'none open:', table.concat(names, ','))
        toStep('photo', 10)
    elseif step == 'product' and scene.name == 'metagame' then
        -- The first of the place's products.
        local selector = scene:getChild('product_selector')
        local product = selector and selector:firstChild()
        while product and not (tostring(product.name):find('^product_') and shown(product)) do
            product = product:getSibling()
        end
        if product then
            note('product', product.name)
            press(product)
            toStep('ok', 20)
        elseif frames > waitUntil + 60 then
            local names, node = {}, selector and selector:firstChild()
            while node do
                names[#names + 1] = tostring(node.name) .. (shown(node) and '+' or '-')
                node = node:getSibling()
            end
            note('products', tostring(selector), table.concat(names, ','))
            -- The slot's click came while the room's story still held the
            -- list: it is clicked again.
            toStep('room', 10)
        end
    elseif step == 'ok' and scene.name == 'metagame' then
        local ok = scene:getChild('button_ok')
        if shown(ok) then press(ok) stop('decoration') toStep('photo', 30) end
    elseif step == 'photo' and scene.name == 'metagame' then
        local preview = dialog('screenshot_preview')
        if preview then
            stop('photo')
            local back = child(preview, 'back')
            if shown(back) then press(back) end
            toStep('leave_room', 30)
        elseif cameraTries < 6 then
            -- The camera answers once the room's tutorial gives it back.
            cameraTries = cameraTries + 1
            press(scene:getChild('take_screenshot'))
            nextAct = frames + 30
        else
            note('photo', 'the camera did not answer')
            toStep('leave_room', 10)
        end
    elseif step == 'leave_room' and scene.name == 'metagame' then
        -- The place's panel is closed by its cross, which gives the back
        -- button back.
        local close = scene:getChild('button_close')
        if dialog('screenshot_preview') then return end
        if shown(close) then
            press(close)
            nextAct = frames + 30
        else
            press(scene:getChild('back'))
            toStep('to_shop', 30)
        end
    elseif step == 'to_shop' and scene.name == 'map' then
        press(scene:getChild('button_shop'))
        toStep('shop', 20)
    elseif step == 'shop' and scene.name == 'shop' then
        -- A look along the shelves, and back.
        stop('shop')
        press(scene:getChild('back'))
        toStep('to_trophies', 30)
    elseif step == 'to_trophies' and scene.name == 'map' then
        press(scene:getChild('trophy'))
        toStep('trophies', 20)
    elseif step == 'trophies' and scene.name == 'trophy' then
        stop('trophy_room')
        toStep('leave_trophies', 30)
    elseif step == 'leave_trophies' and scene.name == 'trophy' then
        press(scene:getChild('back'))
        toStep('to_story', 30)
    elseif step == 'to_story' and scene.name == 'map' then
        press(scene:getChild('storyroom'))
        toStep('story', 20)
    elseif step == 'story' and scene.name == 'storyroom' then
        -- The book opens by itself: its first page and its arrow to the next.
        local wall = level and level:getObject('book_wall1')
        local nextPage = scene:getChild('scrollRight')
        if shown(wall) and shown(nextPage) and nextPage:isEnabled() then
            stop('story_room')
            press(scene:getChild('back'))
            toStep('to_language', 30)
        end
    elseif step == 'to_language' and scene.name == 'map' then
        -- The language is the overlay's: German, then back to English.
        overlayButton('language', 'language', 20)
    elseif step == 'language' then
        local choice = dialog('languageDialog')
        if choice then
            stop('language_choice')
            press(child(choice, 'lang.' .. wantedLanguage))
            toStep('confirm_language', 10)
        end
    elseif step == 'confirm_language' then
        local choice = dialog('languageDialog')
        if choice then
            press(child(choice, 'confirm'))
            mapBefore = scene
            toStep('language_set', 20)
        end
    elseif step == 'language_set' and scene.name == 'map' and scene ~= mapBefore then
        -- The map is built anew in the language chosen.
        stop('language_' .. tostring(KX.settings.language))
        note('language_' .. wantedLanguage, texts.MAP_TO_LEVEL)
        if wantedLanguage == 'de' then
            wantedLanguage = 'en'
            toStep('to_language', 30)
        else
            toStep('to_credits', 30)
        end
    elseif step == 'to_credits' and scene.name == 'map' then
        overlayButton('menu', 'menu_credits', 30)
    elseif step == 'menu_credits' then
        local menu = dialog('main_menu')
        local credits = menu and child(menu, 'credits')
        if shown(credits) then
            press(credits)
            toStep('credits', 20)
        end
    elseif step == 'credits' then
        if shown(dialog('credits')) then
            stop('credits')
            toStep('credits_done', 10)
        end
    elseif step == 'credits_done' then
        -- The credits roll to their end and close by themselves.
        if not dialog('credits') then
            stop('credits_done')
            toStep('to_menu', 30)
        end
    elseif step == 'to_menu' and scene.name == 'map' then
        if dialog('main_menu') then
            toStep('menu', 10)
        else
            overlayButton('menu', 'menu', 30)
        end
    elseif step == 'menu' then
        local menu = dialog('main_menu')
        local exit = menu and child(menu, 'exit')
        if shown(exit) then
            stop('menu')
            press(exit)
            toStep('question', 20)
        end
    elseif step == 'question' then
        local question = dialog('QUESTION_QUIT')
        if question then
            stop('quit_question')
            local x, y = press(child(question, 'button_yes'))
            note('question', math.floor(x), math.floor(y))
            toStep('quitting', 10)
        end
    end
end })
)lua";

std::string DemoPlayerHook(const fs::path& record, const char* run) {
    return "RECORD = '" + record.string() + "'\n" + KX::Test::kPlayerBasics + KX::Test::kPlayerHelpers +
           KX::Test::kBandaidPlayer + KX::Test::kLevelDoneCard + kShiftPlayer + KX::Test::kReflexes + run;
}

// The stops of a record, one a line, in order. Hints are left out: where
// one opens depends on the player's pace (the map's first hints wait for
// the first map the player sees, whichever run that is).
std::vector<std::string> DemoStops(const std::string& record) {
    std::vector<std::string> stops;
    std::istringstream in(record);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("stop ", 0) == 0 && line != "stop hint") stops.push_back(line.substr(5));
    return stops;
}

class WholeDemo : public KX::Test::GameCopyTest {
protected:
    // The one run through every screen keeps the memory checks on the game.
    WholeDemo() : GameCopyTest("maz_whole_demo", true) {}

    fs::path SaveFolder() const { return folder.Path() / "save/Quillfern/Games/Maz"; }

    // The log files of the save folder, each read whole, by name.
    std::vector<std::pair<std::string, std::string>> Logs() const {
        std::vector<std::pair<std::string, std::string>> logs;
        if (fs::is_directory(SaveFolder() / "log"))
            for (const auto& entry : fs::directory_iterator(SaveFolder() / "log"))
                logs.emplace_back(entry.path().filename().string(), KX::Test::ReadFile(entry.path()));
        return logs;
    }

    std::string RegistryText() const {
        std::string bytes = KX::Test::ReadFile(SaveFolder() / "registry.lua");
        // Saved scrambled; readable once unscrambled.
        if (bytes.find("KX.registry") == std::string::npos)
            KX::ApplyScramble(bytes.data(), 0, static_cast<int64_t>(bytes.size()));
        return bytes;
    }

    // One run of the player, its last frame to `shot`; the record it wrote.
    std::string Play(const char* run, const fs::path& record, const fs::path& shot) {
        KX::Test::WriteFile(game.content / "Personal.lua", DemoPlayerHook(record, run));
        const KX::Test::RunResult result = game.RunWithHints(shot, "900", 420, KX::Test::kQuickFrameMs);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(result.output.find("Script error"), std::string::npos) << result.output;
        return KX::Test::ReadFile(record);
    }

    // No entry of a run's log reports a fault: none was written where the
    // sources log an error (its header names the file and line), and no
    // script failed. A failure shows the log and the run's record of stops.
    void ExpectNoErrorLogged(const std::string& record) const {
        static const std::set<std::string> sites = ErrorSites();
        for (const auto& [name, text] : Logs()) {
            EXPECT_EQ(text.find("Script error"), std::string::npos) << name << "\n" << text << "\n" << record;
            std::istringstream lines(text);
            for (std::string line; std::getline(lines, line);) {
                const size_t end = line.find(") : [");
                if (line.empty() || line[0] == '\t' || end == std::string::npos) continue;
                EXPECT_FALSE(sites.count(line.substr(0, end + 1))) << name << ": " << line << "\n"
                                                                   << text << "\n"
                                                                   << record;
            }
        }
    }

    // Where the sources log an error, as a log entry's header names its
    // source: "file(line)" of every error and critical entry.
    static std::set<std::string> ErrorSites() {
        std::set<std::string> sites;
        const char* source = std::getenv("KX_SOURCE_DIR");
        const fs::path root = source ? source : ".";
        for (const char* top : {"engine", "source"}) {
            for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
                const std::string extension = entry.path().extension().string();
                if (extension != ".cpp" && extension != ".h") continue;
                std::ifstream in(entry.path());
                int number = 0;
                for (std::string line; std::getline(in, line);) {
                    ++number;
                    if (line.find("KX_LOG_ERROR(") != std::string::npos ||
                        line.find("KX_LOG_CRITICAL(") != std::string::npos)
                        sites.insert(fs::relative(entry.path(), root).generic_string() + "(" + std::to_string(number) +
                                     ")");
                }
            }
        }
        return sites;
    }
};

// A pixel of the picture at a point of the game's units.
struct DemoPicture : KX::Test::RgbPicture {
    uint32_t At(double x, double y) const {
        const double scale = width / KX::Test::kUnitWidth;
        const uint8_t* p = Pixel(int(x * scale), int(y * scale));
        return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
};

bool NearColour(uint32_t colour, uint32_t expected, int tolerance) {
    for (int shift : {16, 8, 0})
        if (std::abs(int((colour >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

TEST_F(WholeDemo, APlayerPlaysTheFirstDayThenTheChallengeAndVisitsEveryScreenOfTheMapBeforeQuitting) {
    const fs::path firstRecord = folder.Path() / "first.txt";
    const std::string first = Play(kFirstRun, firstRecord, folder.Path() / "first.png");
    // The second run starts where the first one left the player.
    ASSERT_EQ(DemoStops(first), (std::vector<std::string>{"splash", "story", "ward_day1", "cutscene", "minigame_order",
                                                          "minigame_tutorial", "minigame_played",
                                                          "minigame_bandaid_placed", "level_done", "map"}))
        << first;
    ExpectNoErrorLogged(first);
    EXPECT_NE(first.find("stop hint"), std::string::npos) << "the tutorial's hints, clicked away\n" << first;
    EXPECT_EQ(first.find("hint \n"), std::string::npos) << "a hint without its text\n" << first;
    // The last frame: the map, the first day's first star lit where the
    // celebration put it, up and left of the day's middle.
    {
        DemoPicture picture;
        ASSERT_TRUE(picture.Read(folder.Path() / "first.png"));
        double x = 0, y = 0;
        ASSERT_EQ(std::sscanf(KX::Test::RecordField(first, "day1").c_str(), "%lf %lf", &x, &y), 2) << first;
        const uint32_t star = picture.At(x - 45, y - 45);
        EXPECT_TRUE(((star >> 16) & 0xFF) > 0xD0 && ((star >> 8) & 0xFF) > 0xB0 && (star & 0xFF) < 0xA0)
            << std::hex << star;
    }
    fs::remove_all(SaveFolder() / "log");

    const fs::path secondRecord = folder.Path() / "second.txt";
    const std::string second = Play(kSecondRun, secondRecord, folder.Path() / "second.png");
    // The morning's cut-scene, seen on the first day, is not shown again
    // before the challenge.
    EXPECT_EQ(DemoStops(second), (std::vector<std::string>{"splash",
                                                           "map_overlay",
                                                           "map",
                                                           "start_card",
                                                           "ward_challenge_1",
                                                           "chooser",
                                                           "station_shop",
                                                           "challenge_bar",
                                                           "minigame_order",
                                                           "minigame_played",
                                                           "minigame_bandaid_placed",
                                                           "level_done",
                                                           "map_after_shift",
                                                           "room",
                                                           "decoration",
                                                           "photo",
                                                           "shop",
                                                           "trophy_room",
                                                           "story_room",
                                                           "language_choice",
                                                           "language_de",
                                                           "language_en",
                                                           "credits",
                                                           "credits_done",
                                                           "menu",
                                                           "quit_question"}))
        << second;
    ExpectNoErrorLogged(second);
    EXPECT_EQ(second.find("hint \n"), std::string::npos) << "a hint without its text\n" << second;
    // The room's first visit gives a diamond and says so while it comes.
    EXPECT_NE(KX::Test::RecordField(second, "room_welcome").find("a diamond"), std::string::npos) << second;
    // The map's words in German, then in English again.
    EXPECT_NE(KX::Test::RecordField(second, "language_de"), KX::Test::RecordField(second, "language_en")) << second;
    EXPECT_FALSE(KX::Test::RecordField(second, "language_en").empty()) << second;
    // The last frame: the quit question over the menu, its "yes" where the
    // player clicked it, in the answers' green beside its caption.
    {
        DemoPicture picture;
        ASSERT_TRUE(picture.Read(folder.Path() / "second.png"));
        double x = 0, y = 0;
        ASSERT_EQ(std::sscanf(KX::Test::RecordField(second, "question").c_str(), "%lf %lf", &x, &y), 2) << second;
        EXPECT_TRUE(NearColour(picture.At(x - 70, y), 0x4CAF50, 40)) << std::hex << picture.At(x - 70, y);
    }

    // What the two runs leave in the profile: the days unlocked past the
    // challenge, both shifts' records, the challenge's diamond (and the
    // room's, less what the decoration cost), the decoration in use and
    // the trophies; and the quit's clean shutdown in the registry.
    KX::Test::ScriptTestState lua;
    KX::LuaVar root;
    ASSERT_TRUE(KX::Test::ReadSavedProfiles(lua, folder.Path(), root));
    const KX::LuaVar player = root.Get("players").Get(1);
    EXPECT_GE(player.Get("_unlockedShift").ToNumberOrZero(), 3.0) << player.ToDebugString().c_str();
    const KX::LuaVar shifts = player.Get("sh").Get(1);
    for (int shift : {1, 2})
        EXPECT_GE(shifts.Get(shift).Get("cplv").ToNumberOrZero(), 1.0) << shift << "\n" << first << second;
    EXPECT_TRUE(shifts.Get(2).Get("hce").AsBool()) << "the challenge met, its diamond won";
    const KX::LuaVar upgrades = player.Get("upgrades");
    // A decoration's state is kept under its selection: 2 bought, 3 in use.
    const KX::LuaVar rug = upgrades.Get("DIAMOND_s5_p1");
    EXPECT_EQ(rug.Get("status").Get(rug.Get("s").ToString()).ToNumberOrZero(), 3.0) << rug.ToDebugString().c_str();
    // No trophy's goal lies on this path; the minigames trophy counts the
    // Bandaid game, won with all its hearts.
    EXPECT_EQ(player.Get("_trophyMinigames").Get(1).ToString(), "bandaid") << player.ToDebugString().c_str();
    EXPECT_NE(RegistryText().find("shutdowncorrect = true"), std::string::npos) << RegistryText();
}

}  // namespace
