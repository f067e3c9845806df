// The ward's second day, which the map reaches after the first: the
// episode lists it; in the built program every object its level names is
// made by the class it names, and while a player who only clicks serves
// its patients at the beds and the examination table every group is
// watched: none may keep one state for a minute, as a group that the day's
// places leave without a way on would.

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/E2ESupport.h"
#include "tests/support/ScreenPlayer.h"
#include "tests/support/ScriptTestState.h"

namespace {

namespace fs = std::filesystem;

// A group may keep one state this long, as the group watchdog allows; the
// run lasts long enough past it to judge the groups of its first minute.
constexpr int kStuckLimitMs = 60000;
constexpr int kRunMs = 120000;
// The inspector's pause after each ruling of the judge is 201 frames, while
// her patient's hearts drain: at 40 ms a frame it lasts 8 s, so that three
// rulings in a row leave her patient neither out of patience nor held at her
// desk for the minute.
constexpr const char* kPlayerFrameMs = "40";

class SecondDay : public KX::Test::GameCopyTest {
protected:
    SecondDay() : GameCopyTest("maz_second_day") {}

    // The player has played each game of the ward before, so no game opens
    // on its first, untimed play: a player who only clicks cannot win one,
    // and the time bar is what ends it for her.
    // The record `text` of a run whose hook (made by `hook` for the
    // record's path) writes it and ends the run on the second day; the
    // run's time is a safety net for a busy machine.
    void RunEndedBy(std::string (*hook)(const fs::path&), const std::string& name, std::string& text) {
        const fs::path record = folder.Path() / (name + ".txt");
        KX::Test::WriteFile(game.content / "Personal.lua", hook(record));
        const KX::Test::RunResult run =
            game.TimedRun(folder.Path() / (name + ".png"), "120", 180, KX::Test::kQuickFrameMs);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        text = KX::Test::ReadFile(record);
        ASSERT_EQ(KX::Test::RecordField(text, "file"), "ward_day2") << text << run.output;
    }

    void MakeReturningPlayer() {
        WriteProfiles(R"(
profiles = { currentPlayer = 'Velmira', players = { {
    class = 'MazPlayer', _name = 'Velmira',
    _minigameTutorials = { 'bandaid', 'bloodpressure', 'germmatch', 'laser', 'lung', 'removal', 'serummatch',
                           'sorespot', 'ultrasound', 'vitamin', 'xray', 'yoga' },
} } })");
    }
};

// The game a patient of `kind` came for was played through its frame: the
// frame was seen open over the ward, or, in a build that cannot make that
// game, the frame said so and closed at once.
void ExpectPlayed(const std::string& text, const std::string& log, const std::string& kind, const std::string& game) {
    const bool framed = text.find("frame " + kind + " #" + game + "\n") != std::string::npos;
    const bool unmade = log.find("no game could be made for \"" + game + "\"") != std::string::npos;
    EXPECT_TRUE(framed || unmade) << kind << " " << game << "\n" << text;
}

TEST(SecondDayContent, TheEpisodeListsTheSecondDayAfterTheFirstChallengeAndEveryListedScriptExists) {
    KX::Test::ScriptTestState lua;
    lua.Run("dofile('" + KX::Test::ScriptTestState::SourcePath("content/script/Episodes.lua") + "')");
    const KX::LuaVar episodes = lua.State()->GetGlobals().Get("episodeLevels");
    const std::vector<std::vector<std::string>> expected = {
        {"ward_day1", "ward_challenge_1", "ward_day2", "ward_day3", "ward_day4", "ward_daily_challenge_1"},
        {"ward_day5", "ward_day6", "ward_day7", "ward_challenge_2", "ward_event_1", "ward_daily_challenge_2"},
    };
    ASSERT_EQ(episodes.GetLength(), static_cast<int>(expected.size())) << lua.DebugText();
    for (int e = 1; e <= static_cast<int>(expected.size()); ++e) {
        const KX::LuaVar shifts = episodes.Get(e).Get("shifts");
        ASSERT_EQ(shifts.GetLength(), static_cast<int>(expected[e - 1].size())) << "episode " << e;
        for (int s = 1; s <= shifts.GetLength(); ++s) {
            // The day is the shift's last part; a story part may come before it.
            const KX::LuaVar parts = shifts.Get(s);
            EXPECT_EQ(parts.Get(parts.GetLength()).Get(1).ToString(), expected[e - 1][s - 1] + ".lua") << e << "/" << s;
            for (int part = 1; part <= parts.GetLength(); ++part) {
                std::string name = parts.Get(part).Get(1).ToString().c_str();
                name = name.substr(0, name.size() - 4);
                // Named as the profile derives a level's scripts from its name.
                for (const std::string& script : {"content/script/levels/" + name + ".lua",
                                                  "content/script/animations/" + name + "_animations.lua"})
                    EXPECT_TRUE(fs::exists(KX::Test::ScriptTestState::SourcePath(script))) << script;
            }
        }
    }
}

// The start that every second-day hook shares: put in once (loading a
// level runs the hook again), the second day moved to the front of the
// episode so that the map's first day opens it, and `takeTheWay(frames)`,
// the way from the splash to the shift: true on every frame until the shift
// is reached and on the frame it is, with the hook's frame count held at 19
// on the way and set to 20 there.
std::string OnTheSecondDay(const std::string& guard) {
    return "if " + guard + " then return end\n" + guard + " = true\n" + KX::Test::kSecondDayFirst +
           KX::Test::kPressTowardsShift + R"(local onTheWay = true
local function takeTheWay(frames)
    if not onTheWay then return false, frames end
    onTheWay = pressTowardsShift(frames)
    return true, onTheWay and math.min(frames, 19) or 20
end
)";
}

// The hook: the second day moved to the front of the episode, so that
// the map's first day opens it. Once the level is built it writes down each named
// object's class as described and as made, and quits.
std::string ObjectsHook(const fs::path& record) {
    return OnTheSecondDay("hookStarted") + R"(local frames = 0
gameTree:newChild({ class = 'GameNode', name = 'objects_hook', onTick = function(self, ms)
    frames = frames + 1
    local away
    away, frames = takeTheWay(frames)
    if away then return end
    if frames < 30 or not level or not level.gameLayer or written then return end
    local lines = { 'file ' .. tostring(levelDesc.levelFileName) }
)" + std::string(KX::Test::kObjectLines) +
           R"(
)" + KX::Test::WriteLinesAndQuit(record) +
           R"(end })
)";
}

// The hook: the second day moved to the front of the episode, so that the
// map's first day opens it. It notes the text of every story balloon shown
// and clicks each away; 5 s into the shift it notes the level's file and
// quits.
std::string GreetingHook(const fs::path& record) {
    return OnTheSecondDay("greetingStarted") + R"(local frames, lines, noting = 0, {}, nil
gameTree:newChild({ class = 'GameNode', name = 'greeting_hook', onTick = function(self, ms)
    frames = frames + 1
    -- Loading a level defines the balloons anew.
    if newStoryBalloon and newStoryBalloon ~= noting then
        local shown = newStoryBalloon
        noting = function(actor, textId)
            local balloon = shown(actor, textId)
            -- Whether its last line stays inside the balloon's body.
            local fits = 'none'
            local text = balloon and balloon:getChild('text')
            if text then
                local last = text:toNodeGlobal(text.width - text.anchor.x, text.height - text.anchor.y)
                local body = balloon:toNodeGlobal(0, balloon.height * storyBalloonBody)
                fits = last.y <= body.y and 'inside' or 'outside'
            end
            lines[#lines + 1] = 'said ' .. tostring(textId) .. ' ' .. fits
            return balloon
        end
        newStoryBalloon = noting
    end
    local away
    away, frames = takeTheWay(frames)
    if away then return end
    if frames < 30 or not level or not level.gameLayer or written then return end
    local story = level.topLayer and level.topLayer:getChild('story_balloon')
    if story then KX.postClick(story.screenX + 20, story.screenY + 20) return end
    if level.elapsedTime < 5000 then return end
    lines[#lines + 1] = 'file ' .. tostring(levelDesc.levelFileName)
)" + KX::Test::WriteLinesAndQuit(record) +
           R"(end })
)";
}

// The player's hook: the second day moved to the front of the episode, so
// that the map's first day opens it. Once the level is built it has every
// patient ask for water and a pill (an untidy child its game as well; one
// who comes for a minigame keeps that); then it clicks the way a player
// would, each time where nothing else clickable covers what it aims at: an
// open minigame frame's middle, which plays (she has played each game
// before, so its time runs) and, once the game is over, closes it; the story's balloon; the judge as soon
// as there is a ruling to make; once Velmira is free, what the inspector
// asks to be brought, read off her balloon; a patient waiting in the
// waiting room and then the free examination table, which sends it there;
// else a station while her tray lacks a product of the waiting patient she
// serves first, then that patient's place. It watches every group, and
// after 120 s of the shift writes down what it saw: each kind of group and
// each of the day's special objects once, as "seen" and its class, whether
// each group the inspector saw to left served, the states of the special
// groups, with whether one that left was sent off served, where the carer
// stepped in, whether a bed's patient lay in its bed while it waited, the
// games ordered and the frames opened for them, the states of the patients
// sent to the examination table, with any wait chair one sat on again, and
// the shift's score.
std::string SecondDayPlayerScript(const fs::path& record) {
    return OnTheSecondDay("playerStarted") +
           R"(local lines, frames, nextClick, seen, watched, longest, kinds, leftServed = {}, 0, 0, false, {}, 0, {}, {}
local inspected, frames_, sent, lay, ordered, longestHeld = {}, {}, {}, {}, {}, nil
local function note(...) lines[#lines + 1] = table.concat({ ... }, ' ') end
)" + std::string(KX::Test::kPlayerHelpers) +
           KX::Test::kOrderBalloonReader +
           R"(-- Every clickable node under `node` but `skip`: where one overlaps the
-- node a click is meant for, the click may reach it instead.
local function clickables(node, into, skip)
    local child = node:firstChild()
    while child do
        if child.visible and not child.obsolete then
            if child ~= skip and child.clickable and child.isInside then into[#into + 1] = child end
            clickables(child, into, skip)
        end
        child = child:getSibling()
    end
    return into
end
-- Clicks the node where nothing else clickable covers it, searched from its
-- top, as a player aims past what stands in front: the inspector and the
-- judge show only above her desk and the patients around it.
local function clickClear(node)
    local covering = clickables(level.gameLayer, {}, node)
    local w, h = node:getWidth(), node:getHeight()
    for fy = -1.5, 1.5, 0.05 do
        for fx = -1, 1, 0.125 do
            local x, y = node.screenX + w * fx, node.screenY + h * fy
            local clear = node:isInside(x, y)
            for _, other in ipairs(clear and covering or {}) do clear = clear and not other:isInside(x, y) end
            if clear then KX.postClick(x, y) return end
        end
    end
    click(node)
end
-- What the inspector asks to be brought, read off her balloon as a player
-- sees it: the product whose icon it shows; nil while it shows none of them.
local function inspectorAsks(inspector)
    local icons = productIcons()
    local asked
    local balloon = level.systemLayer:firstChild()
    while balloon do
        -- Her own balloon floats right above her; one popping out is obsolete.
        if balloon.className == 'OrderBalloon' and not balloon.obsolete and math.abs(balloon.x - inspector.x) < 2 then
            local part = balloon:firstChild()
            while part do
                local slot = part:firstChild()
                while slot do
                    for name, image in pairs(icons) do
                        if image and slot.getImage and slot:getImage() == image then asked = name end
                    end
                    slot = slot:getSibling()
                end
                part = part:getSibling()
            end
        end
        balloon = balloon:getSibling()
    end
    return asked
end
-- Fetches a product the tray holds fewer of than wanted, from a station
-- that has one ready; with all of them on the tray, clicks the target.
-- Water melts on the tray, so it is fetched last.
local function bring(wanted, target)
    local lacking = false
    for _, need in ipairs({ { '#pill', 'pill_cabinet' }, { '#water', 'water_dispenser' } }) do
        if countOnTray(need[1]) < wanted(need[1]) then
            lacking = true
            local station = level:getObject(need[2])
            if station.state == 'available' then clickClear(station) nextClick = frames + 10 return end
        end
    end
    if lacking then return end
    clickClear(target)
    nextClick = frames + 10
end
-- When each waiting patient began to wait for her.
local waitingSince = {}
-- Whom she serves first of two waiting patients: one she has sent to the
-- examination table; then the ward's special patients and the one at the
-- inspector's desk, whom this run follows to the end, before the others;
-- then the one with the fewest hearts to spare, and of those the one
-- waiting longest. The patient at the desk
-- spares fewer than she has: her wait for the inspector is still to come,
-- and three rulings and an errand drain up to five hearts.
local deskReserve = 5
local function rank(group)
    if sent[group] then return -1 end
    return group.className == 'CustomerGroup' and group.place ~= 'zq' and 1 or 0
end
local function spare(group) return group.mood - (group.place == 'zq' and deskReserve or 0) end
local function before(a, b)
    if rank(a) ~= rank(b) then return rank(a) < rank(b) end
    if spare(a) ~= spare(b) then return spare(a) < spare(b) end
    return waitingSince[a] < waitingSince[b]
end
-- An open minigame frame: noted once, with the game of the patient it
-- opened for (the one just handed its game); a click at its middle plays,
-- and closes the frame once the game is over.
-- True while one is open.
local seenFrames = {}
local function playFrames()
    local frame
    for _, group in ipairs(groups()) do
        frame = frame or scene:getDialog('MINIGAME_' .. tostring(group.name))
    end
    if not frame or frame.obsolete then return false end
    if not seenFrames[frame] then
        seenFrames[frame] = true
        for _, group in ipairs(groups()) do
            if group.ordersGame and group.state == 'Eating' and not frames_[group] then
                frames_[group] = true
                note('frame', group.className, group.ordersGame)
            end
        end
    end
    KX.postClick(frame.screenX, frame.screenY)
    nextClick = frames + 25
    return true
end
-- A patient in the waiting room is picked (a click on it) and then sent to
-- the examination table once that is free (a click on the table): one in
-- the run, as the ward keeps her busy enough.
local picked, waited = nil, {}
local function sendToExamination()
    local exam = level:getObject('exam_table')
    if next(sent) or exam.group or exam.plateState ~= 'empty' then
        picked = nil
        return false
    end
    if picked and picked.state == 'WaitingAtLookout' then
        clickClear(exam)
        picked = nil
        nextClick = frames + 10
        return true
    end
    for _, group in ipairs(groups()) do
        if group.state == 'WaitingAtLookout' and group.place == 'waitzone' and group.main then
            picked = group
            clickClear(group.main)
            nextClick = frames + 10
            return true
        end
    end
    return false
end
local function serve()
    if taskSystem:getScriptedAnimation('preShift') then return end
    local inspector, judge = level:getObject('inspector'), level:getObject('judge')
    -- The inspector's patient waits for her and her judge: a ruling takes
    -- only a click, wherever Velmira is; what the inspector asks to be
    -- brought comes before anyone else's order.
    if judge.clickable and not inspector.clickable then
        clickClear(judge)
        nextClick = frames + 10
        return
    end
    -- A new errand once she is free: one clicked while she stays by a
    -- patient would wait behind that and find the ward changed.
    if hero.state ~= 'idle' or taskSystem:hasAnyTaskFor(hero) then return end
    if inspector.clickable then
        local asked = inspectorAsks(inspector)
        bring(function(name) return (not asked or name == asked) and 1 or 0 end, inspector)
        return
    end
    if sendToExamination() then return end
    local waiting, now = nil, level.elapsedTime
    for _, group in ipairs(groups()) do
        if group.state == 'Ordering' and group.table then
            waitingSince[group] = waitingSince[group] or now
            if not waiting or before(group, waiting) then waiting = group end
        end
    end
    if waiting then bring(function(name) return waiting.order:countProduct(name) end, waiting.table) end
end
local function watch()
    local now = level.elapsedTime
    local special = { level:getObject('teddy'), level:getObject('inspector'), level:getObject('judge'),
                      level:getObject('exam_table') }
    for _, node in ipairs(special) do
        if not kinds[node.className] then kinds[node.className] = true note('seen', node.className) end
    end
    for _, group in ipairs(groups()) do
        if not kinds[group.className] then kinds[group.className] = true note('seen', group.className) end
        local entry = watched[group]
        if not entry or entry.state ~= group.state then
            -- Whether a group that leaves was sent off served, as one that
            -- paid is (one out of patience is not).
            local served = group.main and leftServed[group.main] and 'served' or 'unserved'
            -- The special groups' states, and how each patient the
            -- inspector saw to leaves.
            if group.className ~= 'CustomerGroup' then
                note(group.className, group.state, group.state == 'Leaving' and served or nil)
            end
            if group.state == 'ZQ' then inspected[group] = true end
            if group.state == 'WaitingAtLookout' and group.place == 'waitzone' then waited[group] = true end
            if waited[group] and group.state == 'WalkingToTable' and group.place == 'examination' then
                sent[group] = true
            end
            if sent[group] then note('sent', group.state, group.state == 'Leaving' and served or nil) end
            if group.state == 'Ordering' and group.ordersGame and not ordered[group] then
                ordered[group] = true
                note('ordered', group.className, group.ordersGame, group.order:countProduct(group.ordersGame))
            end
            if inspected[group] and group.state == 'Leaving' then note('inspected', group.state, served) end
            watched[group] = { state = group.state, since = now, name = group.name }
            -- Whether a bed's patient waiting in line lies in its bed: it
            -- is not to be seen, and once it has a bed, the bed's figure is.
            if group.className == 'BedCustomerGroup' and group.state == 'Lookout' and group.main then
                local figure = group.table and group.table.fakeCustomer
                lay[group] = not group.main.visible and (not figure or figure.visible)
            end
            if group.className == 'BedCustomerGroup' and group.state == 'Leaving' and lay[group] then
                note('lay in bed')
            end
            -- The carer steps in where the carer sprite showed her waiting,
            -- its feet on her spot beside the nursery.
            if group.className == 'CarerCustomerGroup' and group.state == 'WalkingToTable' and group.main then
                local waiting = level:getSpriteExt('carer_waiting')
                local beside = waiting and math.abs(group.main.x - (waiting.x + waiting:getWidth() / 2)) < 150
                               and math.abs(group.main.y - (waiting.y + waiting:getHeight())) < 150
                note('carer stepped in', beside and 'beside the nursery' or 'elsewhere')
            end
        elseif group.state ~= 'Leaving' then
            local held = now - entry.since
            if held > longest then
                longest = held
                longestHeld = group.className .. ' ' .. group.state .. ' ' .. tostring(group.place)
            end
            if held > )" +
           std::to_string(kStuckLimitMs) + R"( and not entry.reported then
                entry.reported = true
                note('stuck', group.state, held)
            end
        end
    end
end
gameTree:newChild({ class = 'GameNode', name = 'player', onTick = function(self, ms)
    frames = frames + 1
    local away
    away, frames = takeTheWay(frames)
    if away then return end
    if frames < 30 or not level or not level.gameLayer or written then return end
    if not seen then
        seen = true
        -- Each patient sent off remembers whether it left served.
        local customerClass = getClass('Customer')
        local leaveRoom = customerClass.leaveRoom
        customerClass.leaveRoom = function(self, index, exit, served)
            leftServed[self] = served
            return leaveRoom(self, index, exit, served)
        end
        -- Every patient asks for a glass of water and a pill, which she
        -- fetches one by one.
        -- An untidy child keeps its game as the order's last step.
        level.generateOrderDescription = function(steps, size, group)
            if group and group.ordersGame then return { class = 'Order', steps = { { group.ordersGame } } } end
            local order = { class = 'Order', steps = { { '#water', '#pill' } } }
            if group and group.playsWith then order.steps[2] = { group.playsWith } end
            return order
        end
        -- The games' clocks run a fifth of their time: she cannot win one,
        -- and waiting out a whole clock tells this run nothing more.
        -- A game's description is the global named after its class.
        for _, game in pairs(_G) do
            local variations = type(game) == 'table' and rawget(game, 'variations')
            for _, variation in ipairs(type(variations) == 'table' and variations or {}) do
                for i, ms in ipairs(type(variation) == 'table' and variation.hearts or {}) do
                    variation.hearts[i] = ms / 5
                end
            end
        end
        note('file', levelDesc.levelFileName)
    end
    watch()
    -- A patient sent to the examination table never sits on a wait chair
    -- again.
    for group in pairs(sent) do
        for i = 1, 3 do
            local chair = level:getObject('waitzone_chair' .. i)
            local patient = group.main
            if chair and patient and not group.obsolete and group.state ~= 'Leaving'
               and math.abs(patient.x - (chair.x + 48)) < 2 and math.abs(patient.y - (chair.y + 152)) < 2 then
                note('sent patient on a wait chair', group.state)
                sent[group] = nil
                break
            end
        end
    end
    if level.elapsedTime >= )" +
           std::to_string(kRunMs) + R"( then
        note('longest', longest, longestHeld)
        note('score', level.score)
)" + KX::Test::WriteLinesAndQuit(record) +
           R"(
        return
    end
    if frames < nextClick then return end
    nextClick = frames + 5
    if playFrames() then return end
    local balloon = level.topLayer and level.topLayer:getChild('story_balloon')
    if balloon then click(balloon) else serve() end
end })
)";
}

// The markers' player's hook: the second day moved to the front of the
// episode. Once the level is built it serves the floor markers only, as a
// player does: she reads the product off the balloon of the marker that
// shows one, fetches it from its station and clicks the marker; after `serves`
// requests she stops and lets the day run out. It writes down, with the
// shift's time, each balloon a marker shows ("ask") and takes back ("done"),
// each product handed over ("served"), the score and the markers' requests
// left as the ward closes and as the day's result shows, each balloon shown
// once the ward is closed, when the result shows and the scene its continue
// leads to.
std::string MarkersPlayerScript(const fs::path& record, int serves) {
    return OnTheSecondDay("markersStarted") +
           R"(local lines, frames, nextClick, served, shown, closed, cardAt = {}, 0, 0, 0, {}, false, nil
local function note(...) lines[#lines + 1] = table.concat({ ... }, ' ') end
)" + std::string(KX::Test::kPlayerHelpers) +
           KX::Test::kOrderBalloonReader + R"(local names = { 'marker_a', 'marker_b' }
-- The product a marker's balloon shows; nil without a balloon.
local function asked(marker)
    local balloon = marker.overhead
    if not balloon or balloon.obsolete then return nil end
    local icons = productIcons()
    local found = '?'
    local function search(node)
        local child = node:firstChild()
        while child do
            for name, image in pairs(icons) do
                if image and child.getImage and child:getImage() == image then found = name end
            end
            search(child)
            child = child:getSibling()
        end
    end
    search(balloon)
    return found
end
local function markersText()
    local texts = {}
    for _, name in ipairs(names) do texts[#texts + 1] = tostring(level:getObject(name).nrRequests) end
    return table.concat(texts, ' ')
end
gameTree:newChild({ class = 'GameNode', name = 'markers_player', onTick = function(self, ms)
    frames = frames + 1
    local away
    away, frames = takeTheWay(frames)
    if away then return end
    if written then return end
    if cardAt and scene.name == 'map' then
        note('then', scene.name)
)" + KX::Test::WriteLinesAndQuit(record) +
           R"(
        return
    end
    if frames < 30 or not level or not level.gameLayer then return end
    local story = level.topLayer and level.topLayer:getChild('story_balloon')
    if story then click(story) return end
    local now = math.floor(level.elapsedTime)
    if level.isShiftClosed and not closed then
        closed = true
        note('closed', now, 'score', level.score, 'requests', markersText())
    end
    for _, name in ipairs(names) do
        local marker = level:getObject(name)
        local product = asked(marker)
        local was = shown[name]
        if product and not was then
            note('ask', name, now, closed and 'closed' or 'open')
            shown[name] = { clickable = marker.clickable }
        elseif not product and was then
            note('done', name, now)
            shown[name] = nil
        elseif was and was.clickable and not marker.clickable and not closed then
            note('served', name, now)
            served = served + 1
        end
        if shown[name] then shown[name].clickable = marker.clickable end
    end
    -- The result card takes input once its entrance is over (1.25 s); its
    -- continue is pressed once, and the map must follow without more.
    local done = scene:getChild('levelDone')
    if done then
        if not cardAt then
            cardAt = frames
            note('card', now)
            note('result', 'score', level.score, 'requests', markersText())
        elseif frames == cardAt + 20 then
            local button = done:getChild('score_window'):getChild('continue')
            KX.postClick(button.screenX, button.screenY)
        end
        return
    end
    if cardAt then return end
    if closed or served >= )" +
           std::to_string(serves) + R"( or frames < nextClick then return end
    if taskSystem:getScriptedAnimation('preShift') or hero.state ~= 'idle' or taskSystem:hasAnyTaskFor(hero) then return end
    for _, name in ipairs(names) do
        local marker = level:getObject(name)
        local product = asked(marker)
        if product and product ~= '?' and marker.clickable then
            nextClick = frames + 10
            if countOnTray(product) > 0 then
                click(marker)
            else
                local station = level:getObject(product == '#pill' and 'pill_cabinet' or 'water_dispenser')
                if station.state == 'available' then click(station) end
            end
            return
        end
    end
end })
)";
}

// The shift's time on a record line "<word> <marker> <ms> ...", for each
// such line in order.
std::vector<int> TimesOf(const std::string& record, const std::string& word, const std::string& marker) {
    std::vector<int> times;
    std::istringstream in(record);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string first, name;
        int ms = 0;
        if (words >> first >> name >> ms && first == word && name == marker) times.push_back(ms);
    }
    return times;
}

TEST_F(SecondDay, EveryObjectItsLevelNamesIsMadeByItsClass) {
    std::string text;
    ASSERT_NO_FATAL_FAILURE(RunEndedBy(ObjectsHook, "second_day", text));

    EXPECT_GE(KX::Test::ExpectObjectsMadeAsDescribed(text), 15) << text;
    // The day's places: a wait spot, a special station, two beds and their queue, two markers.
    for (const char* name : {"waitzone", "exam_table", "bed1", "bed2", "bed", "marker_a", "marker_b"})
        EXPECT_NE(text.find(std::string("object ") + name + " "), std::string::npos) << name;
}

TEST_F(SecondDay, VelmiraGreetsThePlayerOnceAndNotWithTheFirstDaysWords) {
    std::string text;
    ASSERT_NO_FATAL_FAILURE(RunEndedBy(GreetingHook, "second_day_greeting", text));
    EXPECT_EQ(text, "said STORY_WARD_BACK inside\nfile ward_day2\n");
}

TEST_F(SecondDay, WhileAClickingPlayerServesNoGroupKeepsOneStateForAMinute) {
    // The ward sends more patients in its first minute than one heroine can
    // serve before they give up, so whom she serves first decides the run.
    // The patient at the inspector's desk still has the inspector's wait
    // ahead, up to three rulings and then an errand, while her hearts drain:
    // she is served while she has hearts to spare, and the special patients
    // before the ordinary ones, who may leave unserved.
    const fs::path record = folder.Path() / "second_day_play.txt";
    ASSERT_NO_FATAL_FAILURE(MakeReturningPlayer());
    KX::Test::WriteFile(game.content / "Personal.lua", SecondDayPlayerScript(record));
    // The player ends the run; the time is a safety net for a busy machine.
    const KX::Test::RunResult run = game.TimedRun(folder.Path() / "second_day_play.png", "300", 480, kPlayerFrameMs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string text = KX::Test::ReadFile(record);
    ASSERT_EQ(KX::Test::RecordField(text, "file"), "ward_day2") << text << run.output;
    EXPECT_EQ(text.find("stuck"), std::string::npos) << text;
    EXPECT_FALSE(KX::Test::RecordField(text, "longest").empty()) << text;
    // The inspector's patients are reached, and those she saw to pay and go.
    EXPECT_NE(text.find("inspected Leaving served\n"), std::string::npos) << text << run.output;
    EXPECT_EQ(text.find("inspected Leaving unserved"), std::string::npos) << text << run.output;
    // The untidy child plays, then pays and goes.
    const size_t played = text.find("UntidyCustomerGroup Playing\n");
    ASSERT_NE(played, std::string::npos) << text << run.output;
    EXPECT_NE(text.find("UntidyCustomerGroup Leaving served\n", played), std::string::npos) << text;
    // The gesturing patient rests between its gestures, then pays and goes.
    const size_t rested = text.find("GestureCustomerGroup HidingGesture\n", text.find("GestureCustomerGroup Eating\n"));
    ASSERT_NE(rested, std::string::npos) << text << run.output;
    EXPECT_NE(text.find("GestureCustomerGroup Leaving served\n", rested), std::string::npos) << text;
    // The carer steps in from beside the nursery, where she was seen waiting,
    // walks from her cradle to where she is served, then pays and goes.
    EXPECT_NE(text.find("carer stepped in beside the nursery\n"), std::string::npos) << text;
    const size_t walked = text.find("CarerCustomerGroup WalkToActionPosition\n");
    ASSERT_NE(walked, std::string::npos) << text << run.output;
    EXPECT_NE(text.find("CarerCustomerGroup Leaving served\n", walked), std::string::npos) << text << run.output;
    for (const char* kind : {"CustomerGroup", "EventObject", "ZQ", "Judge", "UntidyCustomerGroup",
                             "GestureCustomerGroup", "CarerCustomerGroup", "BedCustomerGroup", "SpecialStationWait"})
        EXPECT_NE(text.find(std::string("seen ") + kind + "\n"), std::string::npos) << kind << "\n" << text;

    // A bed's patient lies in its bed while it waits in line, comes for its
    // lungs, plays that game, waits for its bed to be made up and then pays
    // and goes.
    const std::string log = run.output + LogText();
    EXPECT_NE(text.find("lay in bed\n"), std::string::npos) << text;
    EXPECT_NE(text.find("ordered BedCustomerGroup #lung 1\n"), std::string::npos) << text;
    ExpectPlayed(text, log, "BedCustomerGroup", "lung");
    // Its bed made up, it pays at once (in the tick it is tidied).
    const size_t made = text.find("BedCustomerGroup AskCleanToPay\n");
    ASSERT_NE(made, std::string::npos) << text;
    EXPECT_NE(text.find("BedCustomerGroup PayingAnimation\n", made), std::string::npos) << text;
    EXPECT_NE(text.find("BedCustomerGroup Leaving served\n", made), std::string::npos) << text;
    // A patient picked in the waiting room and sent to the examination table
    // comes for the laser there, plays it, pays there and goes, never seated
    // on a wait chair again.
    const size_t sentOff = text.find("sent WalkingToTable\n");
    ASSERT_NE(sentOff, std::string::npos) << text;
    EXPECT_NE(text.find("ordered CustomerGroup #laser 1\n"), std::string::npos) << text;
    ExpectPlayed(text, log, "CustomerGroup", "laser");
    EXPECT_NE(text.find("sent Leaving served\n", sentOff), std::string::npos) << text;
    EXPECT_EQ(text.find("sent patient on a wait chair"), std::string::npos) << text;

    // Serving most of the day's patients wins its first star. The run plays
    // the day as the episode's first shift; its own star scores are those of
    // the third.
    const double firstStar = KX::Test::StoryFirstStar(1, 3);
    ASSERT_GT(firstStar, 0.0);
    const std::string score = KX::Test::RecordField(text, "score");
    ASSERT_FALSE(score.empty()) << text;
    EXPECT_GE(std::stod(score), firstStar) << text;
}

TEST_F(SecondDay, TheFloorMarkersAskOneRequestAtATimeAndTheClosingWardPaysNoneUnserved) {
    // Marker A asks once; then B asks, each request 2 s after the one before
    // is done. The player serves A and B twice, then serves no more: B's
    // next request shows until the ward closes, which takes it back
    // without paying it or handing anything over.
    const fs::path record = folder.Path() / "second_day_markers.txt";
    KX::Test::WriteFile(game.content / "Personal.lua", MarkersPlayerScript(record, 3));
    const KX::Test::RunResult run =
        game.TimedRun(folder.Path() / "second_day_markers.png", "600", 900, KX::Test::kQuickFrameMs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string text = KX::Test::ReadFile(record);
    ASSERT_FALSE(KX::Test::RecordField(text, "result").empty()) << text << run.output;

    const std::vector<int> asksA = TimesOf(text, "ask", "marker_a"), doneA = TimesOf(text, "done", "marker_a");
    const std::vector<int> asksB = TimesOf(text, "ask", "marker_b"), doneB = TimesOf(text, "done", "marker_b");
    ASSERT_EQ(asksA.size(), 1u) << text;
    ASSERT_EQ(doneA.size(), 1u) << text;
    EXPECT_EQ(TimesOf(text, "served", "marker_b").size(), 2u) << text;
    // Two of B's requests done, a third shown until the ward closes.
    ASSERT_EQ(doneB.size(), 3u) << text;
    ASSERT_EQ(asksB.size(), 3u) << text;
    const int delayMs = 2000;
    EXPECT_GE(asksB[0] - doneA[0], delayMs) << text;
    for (size_t i = 0; i + 1 < doneB.size(); ++i) EXPECT_GE(asksB[i + 1] - doneB[i], delayMs) << i << "\n" << text;

    // The score and the requests left stand as the ward closed them, and
    // the request nobody served goes as it closes.
    const std::string closed = KX::Test::RecordField(text, "closed");
    const std::string result = KX::Test::RecordField(text, "result");
    ASSERT_FALSE(closed.empty()) << text;
    EXPECT_LE(doneB[2] - std::stoi(closed), 500) << "a balloon left over a closed ward\n" << text;
    EXPECT_EQ(closed.substr(closed.find("score")), result) << text;
    EXPECT_EQ(text.find(" closed\n"), std::string::npos) << "a balloon shown after closing\n" << text;

    // At closing every patient still in the ward, whatever place it came
    // for, goes home: the day's result follows within seconds, and its
    // continue leads to the map without another click.
    const std::string card = KX::Test::RecordField(text, "card");
    ASSERT_FALSE(card.empty()) << text;
    EXPECT_LE(std::stoi(card) - std::stoi(closed), 10000) << text;
    EXPECT_NE(text.find("then map\n"), std::string::npos) << text << run.output;
}

}  // namespace
