// Every class of the level and game subsystems (10 to 26, but the
// challenge rules, which their table tests make one by one) that the game
// wires is used by the demo, but for those a later issue places; and the
// second day's last patients and helpers do their jobs there: the hatch
// serves a patient standing, the recliner's drip gives back a heart and
// the trainee cheers its patient when it loses heart again, a patient asks
// for her by name at the fourth marker, the trainee keeps to the spot
// nearest her, turns to her, wipes down her spot and goes home at closing
// time, which sends the staff out by the exit at the day's end, she
// fetches the wheelchair back, and the camera's frame shows while she
// greets the player.

#include <cctype>
#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <lua5.1/lua.hpp>

#include "engine/core/ObjectFactory.h"
#include "engine/widgets/BorderSprite.h"
#include "source/game/app/ClassRegistry.h"
#include "tests/e2e/E2ESupport.h"
#include "tests/source/game/app/ClassRegistryRows.h"
#include "tests/support/ScriptTestState.h"

namespace {

namespace fs = std::filesystem;

// Classes no script names because the game makes them itself while it runs
// another class that a demo level uses.
struct MadeBy {
    const char* made;
    const char* by;
};
const MadeBy kMadeByTheGame[] = {
    {"TaskSystem", "MazLevel"},
    {"TriggerSystem", "MazLevel"},
    {"Focus9Slice", "MazLevel"},
    {"TasksAnimation", "TaskSystem"},
    {"Timer", "Task"},
    {"Animation", "Character"},
    {"CallTask", "OnRailsObject"},
    {"FlyToTask", "OnRailsObject"},
    {"NavigateToTask", "OnRailsObject"},
    {"QueueTask", "CustomerGroup"},
    {"OrderBalloon", "CustomerGroup"},
    {"Step", "Order"},
    {"QueuePosition", "Queue"},
    {"CinematicManager", "MazLevel"},
    {"Bandaid", "MinigameDialog"},
    {"BloodPressure", "MinigameDialog"},
    {"GermMatch", "MinigameDialog"},
    {"Laser", "MinigameDialog"},
    {"Lung", "MinigameDialog"},
    {"Removal", "MinigameDialog"},
    {"SerumMatch", "MinigameDialog"},
    {"SoreSpot", "MinigameDialog"},
    {"Ultrasound", "MinigameDialog"},
    {"Vitamin", "MinigameDialog"},
    {"XRay", "MinigameDialog"},
    {"Yoga", "MinigameDialog"},
};

// Classes the application makes for every player when it starts, whatever
// the levels hold.
const char* const kMadeAtStart[] = {"EpisodesConfig", "MazPlayer", "MazTrophyManager", "MazDailyChallengesManager",
                                    "GameStatistics", "Hints"};

// The class name of a "class = 'Name'" that starts at `at`; empty when the
// text there is no such key.
std::string ClassKeyAt(const std::string& text, size_t at) {
    size_t i = at + 5;
    const auto skipBlanks = [&]() {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    };
    skipBlanks();
    if (i >= text.size() || text[i] != '=') return std::string();
    ++i;
    skipBlanks();
    if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) return std::string();
    const char quote = text[i++];
    const size_t start = i;
    while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_')) ++i;
    if (i == start || i >= text.size() || text[i] != quote || std::isdigit(static_cast<unsigned char>(text[start])))
        return std::string();
    return text.substr(start, i - start);
}

// Every string "class" field of the tables reachable from the table on the
// top of the stack, which it pops.
void CollectClassFields(lua_State* L, std::set<const void*>& seen, std::set<std::string>& names) {
    if (!lua_istable(L, -1) || !seen.insert(lua_topointer(L, -1)).second) {
        lua_pop(L, 1);
        return;
    }
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        if (lua_type(L, -2) == LUA_TSTRING && lua_type(L, -1) == LUA_TSTRING &&
            std::string(lua_tostring(L, -2)) == "class")
            names.insert(lua_tostring(L, -1));
        if (lua_istable(L, -1))
            CollectClassFields(L, seen, names);
        else
            lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

// The class names the demo's scripts create objects by: every "class = ..."
// written in a script below content/script, and every "class" field of the
// tables the scripts build when they run in `L` as the game runs them (the
// engine's scripts, then the configuration's list in its order, then the
// levels and the rest): descriptions made by helper functions name their
// class as an argument. A script that stops on a call only the running game
// defines keeps what it built before.
std::set<std::string> ClassesTheScriptsName(lua_State* L) {
    std::set<std::string> names;
    const fs::path content = KX::Test::ScriptTestState::SourcePath("content");
    const std::string prelude =
        "local root = ... local load = dofile "
        "dofile = function(path) return load(root .. '/' .. path) end";
    luaL_loadstring(L, prelude.c_str());
    lua_pushstring(L, content.c_str());
    lua_call(L, 1, 0);
    std::vector<std::string> order = {"engine/sprites.lua", "engine/modifiers.lua"};
    const std::string config = KX::Test::ReadFile(content / "script/Application.lua");
    for (size_t at = config.find("file = \""); at != std::string::npos; at = config.find("file = \"", at + 1)) {
        const size_t start = at + 8;
        order.push_back(config.substr(start, config.find('"', start) - start));
    }
    for (const auto& entry : fs::recursive_directory_iterator(content / "script")) {
        if (entry.path().extension() != ".lua") continue;
        order.push_back(fs::relative(entry.path(), content).string());
        const std::string text = KX::Test::ReadFile(entry.path());
        for (size_t at = text.find("class"); at != std::string::npos; at = text.find("class", at + 5)) {
            const std::string name = ClassKeyAt(text, at);
            if (!name.empty()) names.insert(name);
        }
    }
    std::set<std::string> done;
    for (const std::string& file : order) {
        if (!done.insert(file).second) continue;
        if (luaL_dofile(L, (content / file).c_str()) != 0) lua_pop(L, 1);
    }
    std::set<const void*> seen;
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    CollectClassFields(L, seen, names);
    return names;
}

TEST(DemoClasses, EveryWiredClassOfTheLevelSubsystemsIsUsedByADemoLevel) {
    KX::Test::ScriptTestState lua;
    KX::ObjectFactory objects(lua.State());
    KX::Sprite::RegisterLuaClass(lua.State());
    RegisterGameClasses(objects);
    const auto registered = [&](const std::string& name) {
        return objects.HasFactory(KX::utf8string(name)) || objects.HasSharedFactory(KX::utf8string(name));
    };

    // Making an object of a class uses its bases too.
    std::set<std::string> used;
    const auto use = [&](const std::string& name) {
        for (KX::LuaVar cls = lua.State()->GetClass(KX::utf8string(name)); cls.IsTable(); cls = cls.Get("__base")) {
            const KX::LuaVar className = cls.Get("__className");
            if (!className.IsString()) break;
            used.insert(className.ToString().Bytes());
        }
    };
    for (const std::string& name : ClassesTheScriptsName(lua.L())) use(name);
    for (const MadeBy& made : kMadeByTheGame) {
        EXPECT_TRUE(registered(made.made) && registered(made.by)) << made.made << " by " << made.by;
        if (used.count(made.by)) use(made.made);
    }
    for (const char* made : kMadeAtStart) {
        EXPECT_TRUE(registered(made)) << made;
        use(made);
    }

    std::string missing;
    int walked = 0;
    for (size_t i = 0; i < kClassRegistrationCount; ++i) {
        const GameTest::ExpectedRow& row = GameTest::kExpected[i];
        // The challenge rules (18) are each made by their table tests.
        if (row.subsystem < 10 || row.subsystem == 18 || row.subsystem > 26 || !kClassRegistry[i].registerFactory)
            continue;
        ++walked;
        if (!used.count(row.name)) missing += std::string(" ") + row.name;
    }
    EXPECT_GT(walked, 80);
    EXPECT_EQ(missing, "") << "wired classes of the level and game subsystems that the demo does not use";
}

class SecondDayExtras : public KX::Test::GameCopyTest {
protected:
    SecondDayExtras() : GameCopyTest("maz_second_day_extras") {}
};

// The player's hook: the second day moved to the front of the episode and
// only its last three patients let in. It clicks the way a player would
// (the story's balloon; the wheelchair; a station while her tray lacks a
// product of a waiting patient, then where that patient is served; the
// recliner's patient once its drip has worked and the trainee has cheered
// it; the day's result) and writes down the camera's frame, the patients'
// states, the drip and its stand, the recliner's lost hearts and its cheer,
// the marker's order, the trainee's spots, turns, cloth and leaving, the
// wheelchair's places and where Velmira last stood, until all three
// patients and the trainee have left, the wheelchair is back and the day
// is over.
std::string ExtrasPlayerScript(const fs::path& record) {
    return R"lua(if extrasStarted then return end
extrasStarted = true
)lua" + std::string(KX::Test::kSecondDayFirst) +
           KX::Test::kPressTowardsShift + R"lua(local onTheWay = true
-- Of the day's patients only the last three come, one soon after another,
-- and the shift closes a minute later.
local secondDayFirst = getmetatable(_G).__newindex
setmetatable(_G, { __index = getmetatable(_G).__index, __newindex = function(globals, key, value)
    if key == 'levelDesc' and type(value) == 'table' and type(value.triggers) == 'table' then
        local kept = {}
        for _, entry in ipairs(value.triggers) do
            if entry.group == 'hatch' or entry.group == 'recliner' or entry.group == 'named' then
                entry.delay = 1500
                kept[#kept + 1] = entry
            end
        end
        value.triggers = kept
        value.values.closeDelay = 60000
    end
    secondDayFirst(globals, key, value)
end })
local lines, frames, nextClick, seen, states, leftServed = {}, 0, 0, false, {}, {}
local fetching, lastFilming, lastSpot, dripNoted, fetchNoted, lastChoice, facingCheck, dripStand, trainee, traineeGone
local clock, moods, cheerNoted, clothNoted, closingAnimation, heroAt, continued = 0, {}, false, false, nil, nil, false
local function note(...) lines[#lines + 1] = table.concat({ ... }, ' ') end
)lua" + std::string(KX::Test::kPlayerHelpers) +
           R"lua(-- A patient stands on its feet: its place is their middle.
local function clickPatient(customer)
    KX.postClick(customer.screenX, customer.screenY - customer:getHeight() / 2)
end
-- Which of the three a group is: by where it asks.
local function kind(group)
    if group.place == 'hatch' then return 'hatch' end
    local seat = group.table and group.table.name
    if seat == 'drip_recliner' or group.place == 'recliner' then return 'recliner' end
    if group.className == 'CrimeSceneMarkerCustomerGroup' then return 'named' end
end
-- Fetches what the group still lacks on her tray, one product a click; with
-- all of it there, clicks where she serves it.
local function bring(group, target)
    for _, need in ipairs({ { '#water', 'water_dispenser' }, { '#pill', 'pill_cabinet' } }) do
        if countOnTray(need[1]) < group.order:countProduct(need[1]) then
            local station = level:getObject(need[2])
            if station.state == 'available' then click(station) nextClick = frames + 10 end
            return
        end
    end
    if target.className == 'Customer' then clickPatient(target) else click(target) end
    nextClick = frames + 10
end
local function serve()
    if taskSystem:getScriptedAnimation('preShift') or taskSystem:getScriptedAnimation('fetch') or hero.state ~= 'idle' then
        return
    end
    local wheelchair = level:getObject('wheelchair')
    if wheelchair.clickable then
        if not fetching then note('wheelchair from', math.floor(wheelchair.x), math.floor(wheelchair.y)) end
        fetching = true
        click(wheelchair)
        nextClick = frames + 10
        return
    end
    for _, group in ipairs(groups()) do
        local which = kind(group)
        if group.state == 'Ordering' and which then
            -- The recliner's patient is served once its drip has given it a
            -- heart and the trainee has cheered it after it lost one again.
            if which == 'hatch' then bring(group, group.main) return end
            if which == 'named' then bring(group, group.table) return end
            if group.dripGiven and group.hasBeenEntertained then bring(group, group.table) return end
        end
    end
end
-- The balloon over a patient of the three once it has popped in, once per
-- step of its order: its edges (left, top, right, bottom; it stands on the
-- middle of its foot) and the widths of the icons it shows.
local balloonsNoted = {}
local function noteBalloon(which, group)
    local holder = group.table or group.main
    local balloon = holder and holder.overhead
    if not balloon or balloon.className ~= 'OrderBalloon' or math.abs(balloon:getScaleX() - 1) > 0.001 then return end
    local key = tostring(group.order and group.order.currentStep)
    if balloonsNoted[key] then return end
    balloonsNoted[key] = true
    local w, h = balloon:getWidth(), balloon:getHeight()
    local icons, part = {}, balloon:firstChild()
    while part do
        if part.className == 'GameNode' then
            local slot = part:firstChild()
            while slot do
                if slot:isVisible() and not slot.obsolete then icons[#icons + 1] = slot:getWidth() end
                slot = slot:getSibling()
            end
        end
        part = part:getSibling()
    end
    note('balloon', which, balloon.screenX - w / 2, balloon.screenY - h, balloon.screenX + w / 2, balloon.screenY,
         'window', KX.getUnitWidth(), KX.getUnitHeight(), 'icons', table.concat(icons, ' '))
end
local function watch()
    local icon = gameTree:getChild('recordingIcon')
    local filming = icon and not icon.obsolete and icon.visible
    if filming ~= lastFilming then
        lastFilming = filming
        local borders = 0
        for _, name in ipairs({ 'recordingTLBorder', 'recordingTRBorder', 'recordingBLBorder', 'recordingBRBorder' }) do
            local border = gameTree:getChild(name)
            if border and not border.obsolete then borders = borders + 1 end
        end
        local story = level.topLayer and level.topLayer:getChild('story_balloon')
        note('filming', filming and 'on' or 'off', borders, story and 'story' or 'play')
    end
    -- The trainee's spots, the side she turns to a moment after she
    -- arrives, and where she leaves the ward.
    local present = level:getObject('trainee')
    if present then
        trainee = present
        for i, spot in ipairs(present.waitPositions) do
            if math.abs(present.x - spot.x) <= 1 and math.abs(present.y - spot.y) <= 1 and lastSpot ~= i then
                lastSpot = i
                note('trainee at', i)
                -- A third of a second of the game's clock (twenty frames
                -- of a quiet machine), not a count of frames, which a busy
                -- machine makes longer.
                facingCheck = lastChoice and level.elapsedTime + 333
            end
        end
        -- Unless she has gone on by then (to cheer a patient).
        local stayed = lastSpot and math.abs(present.x - present.waitPositions[lastSpot].x) <= 1
        if facingCheck and level.elapsedTime >= facingCheck then
            facingCheck = nil
            if stayed then
                note('trainee faces', present.direction, 'with her at', lastChoice.heroX, 'from', lastChoice.spotX)
            end
        end
        -- Her cloth: first while she cheers, then at closing time.
        local shown = present.currentAnimation
        if shown == 'clean' and not level.isShiftClosed and not clothNoted then
            clothNoted = true
            local spot = level:getObject('drip_recliner').entertainPosition
            note('trainee cloth at', present.x, present.y, 'cheer spot', spot.x, spot.y)
        end
        if level.isShiftClosed and shown ~= closingAnimation then
            closingAnimation = shown
            note('trainee closing', shown, clock)
        end
    end
    if hero then heroAt = { x = hero.x, y = hero.y } end
    -- Where she leaves is noted as her exit task starts (see the hook on
    -- her tasks); here only that she is gone.
    if not present and trainee then traineeGone = true end
    local stand = level:getObject('drip_stand')
    if stand.baseAnimation ~= dripStand then
        dripStand = stand.baseAnimation
        note('stand', dripStand)
    end
    for _, group in ipairs(groups()) do
        local which = kind(group)
        if which and states[group] ~= group.state then
            if states[group] == 'Ordering' and which == 'hatch' then
                local spot = group.main.workPos
                note('hatch served from', hero.x, hero.y, 'at', spot.x, spot.y)
            end
            states[group] = group.state
            local served = group.state == 'Leaving' and (group.main and leftServed[group.main] and 'served' or 'unserved')
            note(which, group.state, served or nil)
            if which == 'named' and group.state == 'Leaving' then
                note('marker requests left', level:getObject('marker_c').nrRequests)
            end
            if which == 'named' and group.state == 'Ordering' then
                note('named order', group.order:countProduct('#water'), group.order:countProduct('#pill'),
                     group.order:countProduct('character'), level:getObject('marker_c').nrRequests)
            end
        end
        if which and group.state == 'Ordering' then noteBalloon(which, group) end
        if which == 'recliner' and group.dripGiven and not dripNoted then
            dripNoted = true
            note('drip', group.dripGiven.before, group.dripGiven.after, group.state)
        end
        if which == 'recliner' and moods[group] and group.mood < moods[group] and group.dripGiven then
            note('recliner lost a heart', moods[group], group.mood)
        end
        if which == 'recliner' and group.hasBeenEntertained and not cheerNoted then
            cheerNoted = true
            note('cheered', moods[group], group.mood)
        end
        moods[group] = group.mood
    end
    local wheelchair = level:getObject('wheelchair')
    if wheelchair.fetched and not fetchNoted then
        fetchNoted = true
        note('wheelchair at', math.floor(wheelchair.x), math.floor(wheelchair.y), wheelchair.clickable and 'clickable' or 'put away')
        -- What it and the plant cover: left, top, right, bottom.
        for _, name in ipairs({ 'wheelchair', 'plant' }) do
            local node = level:getObject(name) or level:getSpriteExt(name)
            note(name .. ' covers', math.floor(node.x), math.floor(node.y), math.floor(node.x + node:getWidth()),
                 math.floor(node.y + node:getHeight()))
        end
    end
end
local function done()
    for _, which in ipairs({ 'hatch', 'recliner', 'named' }) do
        local left = false
        for _, line in ipairs(lines) do left = left or line:find('^' .. which .. ' Leaving') ~= nil end
        if not left then return false end
    end
    return fetchNoted and traineeGone
end
local function finish()
)lua" + KX::Test::WriteLinesAndQuit(record) +
           R"lua(end
local entrance, exit
local function player(self, ms)
    frames = frames + 1
    clock = clock + ms
    if onTheWay then
        onTheWay = pressTowardsShift(frames)
        if onTheWay then frames = math.min(frames, 19) else frames = 20 end
        return
    end
    if written then return end
    -- Back on the map after the day's result: where she last stood in the ward.
    if continued and scene.name == 'map' then
        note('day over with her at', heroAt.x, heroAt.y, 'entrance', entrance[1], entrance[2], 'exit', exit[1], exit[2])
        return finish()
    end
    if clock >= 180000 then return finish() end
    if frames < 30 or not level or not level.gameLayer then return end
    if not seen then
        seen = true
        note('file', levelDesc.levelFileName)
        entrance, exit = levelDesc.areas[1].entranceList[1], levelDesc.areas[1].exitList[1]
        local customerClass = getClass('Customer')
        local leaveRoom = customerClass.leaveRoom
        customerClass.leaveRoom = function(self, index, exit, served)
            leftServed[self] = served
            return leaveRoom(self, index, exit, served)
        end
        level.generateOrderDescription = function(steps, size, group)
            return { class = 'Order', steps = { { '#water', '#pill' } } }
        end
        -- Each spot the trainee picks, with where Velmira is then.
        local follower = level:getObject('trainee')
        for i, spot in ipairs(follower.waitPositions) do note('spot', i, spot.x, spot.y) end
        -- Her place as she leaves: the exit task, given to her once her walk
        -- to the exit has ended, removes her as it starts, whatever the
        -- length of the frames before.
        local assigned = follower.onTaskAssigned
        follower.onTaskAssigned = function(self, task)
            if task.className == 'ExitTask' then
                local exit = levelDesc.areas[1].exitList[1]
                note('trainee left from', self.x, self.y, 'exit', exit[1], exit[2])
            end
            if assigned then return assigned(self, task) end
        end
        local goBack = follower.backToWaitPosition
        follower.backToWaitPosition = function(self)
            local chosen = self.waitPosition
            note('trainee chose', chosen.x, chosen.y, 'near', hero.x, hero.y)
            lastChoice = { heroX = hero.x, spotX = chosen.x }
            return goBack(self)
        end
    end
    watch()
    if level.elapsedTime >= 100000 then return finish() end
    if frames < nextClick then return end
    nextClick = frames + 5
    -- Her day done, the player goes on from the day's result.
    local dialog = done() and scene:getChild('levelDone')
    if dialog and not continued then
        -- Once the card has counted the score up, from its button (which
        -- sits on its centre).
        local window = dialog:getChild('score_window')
        if (window:getChild('score').text:gsub(',', '')) ~= tostring(level.score) then return end
        continued = true
        note('day result')
        local continue = window:getChild('continue')
        KX.postClick(continue.screenX, continue.screenY)
        return
    end
    local balloon = level.topLayer and level.topLayer:getChild('story_balloon')
    if balloon then click(balloon) else serve() end
end
-- The player ticks in a node of its own behind the scenes, so that the
-- game tree's first branch stays the scenes', where the camera's frame goes.
gameTree:newChild({ class = 'GameNode', name = 'extras_starter', onTick = function(self, ms)
    gameTree:newChild({ class = 'GameNode', name = 'extras_player', onTick = player })
    self:remove()
end })
)lua";
}

// The numbers after `key` on the lines of the record that start with it.
std::vector<std::vector<double>> Numbers(const std::string& record, const std::string& key) {
    std::vector<std::vector<double>> found;
    std::istringstream in(record);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key + " ", 0) != 0) continue;
        std::istringstream words(line.substr(key.size() + 1));
        std::vector<double> numbers;
        for (std::string word; words >> word;) {
            char* end = nullptr;
            const double value = std::strtod(word.c_str(), &end);
            if (end && *end == '\0') numbers.push_back(value);
        }
        found.push_back(numbers);
    }
    return found;
}

TEST_F(SecondDayExtras, TheHatchTheDripTheNamedMarkerTheTraineeTheWheelchairAndTheCameraDoTheirJobs) {
    const fs::path record = folder.Path() / "extras.txt";
    KX::Test::WriteFile(game.content / "Personal.lua", ExtrasPlayerScript(record));
    // The player ends the run by the game's clock. It counts frames between
    // its looks, so its quick frames are a quiet machine's, 20 ms each: the
    // run's own seconds are a safety net well beyond its day.
    const KX::Test::RunResult run = game.TimedRun(folder.Path() / "extras.png", "400", 480, KX::Test::kSteadyFrameMs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string text = KX::Test::ReadFile(record);
    ASSERT_EQ(KX::Test::RecordField(text, "file"), "ward_day2") << text << run.output;
    const auto after = [&](const std::string& first, const std::string& then) {
        const size_t at = text.find(first);
        return at != std::string::npos && text.find(then, at) != std::string::npos;
    };

    // The camera's frame, its four corners and the live sign, shows while
    // she greets the player and is gone once the shift runs.
    EXPECT_TRUE(after("filming on 4 story\n", "filming off 0 play\n")) << text;

    // The hatch's patient asks standing and is served from the hatch's
    // work position, then pays and goes.
    EXPECT_TRUE(after("hatch WalkingToCounter\n", "hatch Ordering\n")) << text;
    const auto served = Numbers(text, "hatch served from");
    ASSERT_EQ(served.size(), 1u) << text;
    ASSERT_EQ(served[0].size(), 4u) << text;
    EXPECT_NEAR(served[0][0], served[0][2], 1.0) << text;
    EXPECT_NEAR(served[0][1], served[0][3], 1.0) << text;
    EXPECT_TRUE(after("hatch served from", "hatch Leaving served\n")) << text;

    // The drip gives a patient who lost heart a heart back and leaves it
    // asking; served, it pays and goes.
    const auto drip = Numbers(text, "drip");
    ASSERT_EQ(drip.size(), 1u) << text;
    EXPECT_EQ(drip[0][1], drip[0][0] + 1) << text;
    EXPECT_NE(text.find(" Ordering\n", text.find("drip ")), std::string::npos) << text;
    EXPECT_TRUE(after("drip ", "recliner Leaving served\n")) << text;
    // Its drip stand drips from when the patient lies down until it gets up.
    EXPECT_TRUE(after("stand drip_stand_drip\n", "recliner Ordering\n")) << text;
    EXPECT_TRUE(after("recliner Ordering\n", "stand drip_stand\n")) << text;
    EXPECT_TRUE(after("stand drip_stand\n", "recliner Leaving")) << text;
    // Given the drip, its patient still waits for its order and loses heart
    // again; then the trainee sits with it at the recliner's foot, her cloth
    // in hand, and cheers it by a heart.
    EXPECT_TRUE(after("drip ", "recliner lost a heart")) << text;
    const auto cheered = Numbers(text, "cheered");
    ASSERT_EQ(cheered.size(), 1u) << text;
    EXPECT_EQ(cheered[0][1], cheered[0][0] + 1) << text;
    EXPECT_TRUE(after("recliner lost a heart", "cheered")) << text;
    EXPECT_TRUE(after("cheered", "recliner Leaving served\n")) << text;
    const auto cloth = Numbers(text, "trainee cloth at");
    ASSERT_EQ(cloth.size(), 1u) << text;
    EXPECT_NEAR(cloth[0][0], cloth[0][2], 2.0) << text;
    EXPECT_NEAR(cloth[0][1], cloth[0][3], 2.0) << text;

    // Each of their balloons stands wholly inside the window, the hatch's
    // just below its top too, and shows a picture of what the patient asks
    // for, also the notes the marker's patient asks for last.
    const auto balloons = Numbers(text, "balloon");
    EXPECT_GE(balloons.size(), 4u) << text;
    for (const auto& balloon : balloons) {
        ASSERT_GE(balloon.size(), 7u) << text;
        EXPECT_GE(balloon[0], 0.0) << text;
        EXPECT_GE(balloon[1], 0.0) << text;
        EXPECT_LE(balloon[2], balloon[4]) << text;
        EXPECT_LE(balloon[3], balloon[5]) << text;
        for (size_t i = 6; i < balloon.size(); ++i) EXPECT_GT(balloon[i], 0.0) << text;
    }
    EXPECT_EQ(Numbers(text, "balloon hatch").size(), 1u) << text;
    EXPECT_EQ(Numbers(text, "balloon named").size(), 2u) << text;

    // At the marker with one request left the patient asks for one remedy
    // of the marker's list, then for her notes; once it leaves, the marker
    // has no request left.
    const auto orders = Numbers(text, "named order");
    ASSERT_EQ(orders.size(), 2u) << text;
    EXPECT_EQ(orders[0][0] + orders[0][1], 1) << text;  // water or pill
    EXPECT_EQ(orders[0][2], 1) << text;                 // then her notes
    EXPECT_EQ(orders[0][3], 1) << text;                 // the marker's one request
    EXPECT_EQ(orders[1][0] + orders[1][1], 0) << text;  // the notes alone are left
    EXPECT_TRUE(after("named Ordering\n", "named Leaving served\n")) << text;
    EXPECT_EQ(KX::Test::RecordField(text, "marker requests left"), "0") << text;

    // Each spot the trainee picks is the one nearest to Velmira, and she
    // goes to more than one.
    const auto spots = Numbers(text, "spot");
    ASSERT_EQ(spots.size(), 3u) << text;
    const auto choices = Numbers(text, "trainee chose");
    ASSERT_FALSE(choices.empty()) << text;
    for (const auto& choice : choices) {
        ASSERT_EQ(choice.size(), 4u) << text;
        size_t nearest = 0;
        for (size_t i = 1; i < spots.size(); ++i)
            if (std::hypot(spots[i][1] - choice[2], spots[i][2] - choice[3]) <
                std::hypot(spots[nearest][1] - choice[2], spots[nearest][2] - choice[3]))
                nearest = i;
        EXPECT_EQ(spots[nearest][1], choice[0]) << choice[2] << " " << choice[3] << "\n" << text;
        EXPECT_EQ(spots[nearest][2], choice[1]) << choice[2] << " " << choice[3] << "\n" << text;
    }
    std::set<double> reached;
    for (const auto& at : Numbers(text, "trainee at")) reached.insert(at.at(0));
    EXPECT_GE(reached.size(), 2u) << text;
    // Arrived, she turns to Velmira's side.
    std::istringstream in(text);
    int turns = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string trainee, faces, direction, with, her, at, from;
        double heroX = 0, spotX = 0;
        if (!(words >> trainee >> faces >> direction >> with >> her >> at >> heroX >> from >> spotX) ||
            faces != "faces")
            continue;
        ++turns;
        EXPECT_EQ(direction, heroX < spotX ? "left" : "right") << line;
    }
    EXPECT_GE(turns, 2) << text;
    // At closing time she wipes down her spot, two rounds of her cloth of
    // 4 frames at 150 ms, and only then goes home by the exit.
    const auto wiped = Numbers(text, "trainee closing clean");
    const auto walked = Numbers(text, "trainee closing walk");
    ASSERT_EQ(wiped.size(), 1u) << text;
    ASSERT_FALSE(walked.empty()) << text;
    EXPECT_TRUE(after("trainee closing clean", "trainee closing walk")) << text;
    double setOff = -1;
    for (const auto& walk : walked)
        if (setOff < 0 && walk.at(0) >= wiped[0].at(0)) setOff = walk[0];
    EXPECT_GE(setOff - wiped[0][0], 1100) << text;
    EXPECT_TRUE(after("trainee closing walk", "trainee left from")) << text;
    const auto left = Numbers(text, "trainee left from");
    ASSERT_EQ(left.size(), 1u) << text;
    EXPECT_NEAR(left[0][0], left[0][2], 30.0) << text;
    EXPECT_NEAR(left[0][1], left[0][3], 30.0) << text;

    // The wheelchair is taken from where it stood to its place by the wall.
    const auto from = Numbers(text, "wheelchair from");
    const auto to = Numbers(text, "wheelchair at");
    ASSERT_EQ(from.size(), 1u) << text;
    ASSERT_EQ(to.size(), 1u) << text;
    EXPECT_NE(from[0], to[0]) << text;
    EXPECT_LT(to[0][1], 600) << text;
    EXPECT_NE(text.find(" put away\n"), std::string::npos) << text;
    // There it is seen: the plant, drawn in front of what stands higher on
    // the floor, does not cover it.
    const auto chair = Numbers(text, "wheelchair covers");
    const auto plant = Numbers(text, "plant covers");
    ASSERT_EQ(chair.size(), 1u) << text;
    ASSERT_EQ(plant.size(), 1u) << text;
    const bool apart = chair[0][2] <= plant[0][0] || plant[0][2] <= chair[0][0] || chair[0][3] <= plant[0][1] ||
                       plant[0][3] <= chair[0][1];
    EXPECT_TRUE(apart) << text;

    // Her leaving told the ward that the staff go out: after the day's
    // result Velmira walks on from the entrance to the exit before the day
    // is over.
    const auto over = Numbers(text, "day over with her at");
    ASSERT_EQ(over.size(), 1u) << text;
    ASSERT_EQ(over[0].size(), 6u) << text;
    EXPECT_TRUE(after("day result", "day over")) << text;
    EXPECT_NEAR(over[0][0], over[0][4], 30.0) << text;
    EXPECT_NEAR(over[0][1], over[0][5], 30.0) << text;
}

}  // namespace
