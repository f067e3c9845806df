// Frames of a busy shift with 40 tables, each seating a group of one to
// three patients, the way their table queue seats them. In the first, the
// groups wait for their orders and every group ticks once: it prunes its
// members, runs its state's update, its mood step and its hearts, and
// retries nothing. In the second, the ward's shift runs on the benchmark's
// clock of 16 ms a frame: its groups think, order one or two of the ward's
// products, are handed them a second later (as the hero's work at the table
// would), eat, pay at their table with the floaters of their payment rising
// and leave, and a new group takes the freed table. The third plays the
// second with the shift's head-up display. The fourth plays the second with
// 20 on-rails objects moving about the ward beside the groups: flying,
// walking or teleporting between their waypoints and waiting there. The
// fifth is the demo's first day itself, played by the built program in its
// window under the virtual display (run it under xvfb-run) with forty
// groups and all its scenery (the street, the doors, the animals and their
// selector, the raccoon and the birds, the fern, the sparkles, the
// spotlight on a first order left waiting, the music), updated and drawn. The
// sixth plays the first day the same way as the demo's busiest kind of
// shift: a challenge shift with its rule and bar, hints and arrows,
// floaters and twelve groups. Goal: at most 4 ms of main-thread CPU per
// frame (the frameMeanMs and frameP99Ms counters, beside frameGoalMs).

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "benchmarks/ShiftLevel.h"
#include "engine/core/RefCount.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/TaskPurge.h"
#include "engine/framework/TaskTickUpdate.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/script/LuaState.h"
#include "engine/widgets/Label.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/level/LevelLayer.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/patients/CustomerGroupStates.h"
#include "source/game/places/Chair.h"
#include "source/game/places/Table.h"
#include "source/game/places/TableQueue.h"
#include "source/game/places/TableState.h"
#include "source/game/products/Order.h"
#include "source/game/products/Step.h"
#include "source/game/scenery/OnRailsObject.h"
#include "source/game/shift/ShiftState.h"
#include "source/game/shift/level/MazLevel.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

constexpr int kGroups = 40;
// The most main-thread CPU a frame may take.
constexpr double kFrameGoalMs = 4;
constexpr int kFrameMs = 16;

// The shift's tables in rows of eight with three chairs each, and the
// queue that seats groups at them.
class Ward {
public:
    explicit Ward(LevelTest::LevelWorld& world) : m_World(world), m_Shift(bench::StartShiftLevel(world)) {
        m_Queue = dynamic_cast<TableQueue*>(
            Add("{ class = 'TableQueue', name = 'table', queueDesc = { class = 'Queue', positions = { { {0, 0}, "
                "{10, 0} } } } }"));
        m_Queue->OnLevelInitialized();
        for (int i = 0; i < kGroups; ++i) {
            const std::string name = "t" + std::to_string(i);
            const std::string at = "x = " + std::to_string((i % 8) * 120) + ", y = " + std::to_string((i / 8) * 140);
            auto* table =
                dynamic_cast<Table*>(Add("{ class = 'Table', name = '" + name + "', skipCounter = true, " + at + " }"));
            for (int chair = 1; chair <= 3; ++chair)
                Add("{ class = 'Chair', name = '" + name + "_chair" + std::to_string(chair) + "', " + at + " }");
            table->OnLevelInitialized();
            m_Tables.push_back(table);
        }
    }

    MazLevel* Shift() const { return m_Shift; }
    const std::vector<Table*>& Tables() const { return m_Tables; }

    // A new group of `size` patients at the table, seated by the queue.
    KX::SmartPtr<CustomerGroup> Seat(Table* table, int size) {
        KX::SmartPtr<CustomerGroup> group(new CustomerGroup());
        m_Shift->GetGameLayer()->AddChild(group.Get());
        for (int member = 0; member < size; ++member) {
            KX::SmartPtr<Customer> customer(new Customer());
            customer->SetLocation(table->GetX(), table->GetY());
            m_Shift->GetGameLayer()->AddChild(customer.Get());
            group->AddCustomer(customer.Get());
        }
        group->ResolveHandler();
        group->AssignTable(table);
        m_Queue->SeatGroup(group.Get());
        return group;
    }

private:
    KX::GameNode* Add(const std::string& description) {
        return m_Shift->GetGameLayer()->AddChildFromDescription(m_World.Run("return " + description));
    }

    LevelTest::LevelWorld& m_World;
    MazLevel* m_Shift;
    TableQueue* m_Queue = nullptr;
    std::vector<Table*> m_Tables;
};

void BM_FrameOfSeatedGroups(benchmark::State& state) {
    ::setenv("KX_SOURCE_DIR", KX_SOURCE_DIR, 1);
    LevelTest::LevelWorld world;
    Ward ward(world);
    // The benchmark plays far more frames than a shift has: a heart every
    // 10 s would send every group home within the first runs, so hearts last
    // a day here and the mood step still runs each frame.
    world.Run("levelDesc = { metadifficultyMoodMultiplier = 1 } level.values = { moodDropTime = 86400000 }");

    std::vector<KX::SmartPtr<CustomerGroup>> groups;
    int customers = 0;
    for (int i = 0; i < kGroups; ++i) {
        groups.push_back(ward.Seat(ward.Tables()[i], i % 3 + 1));
        customers += i % 3 + 1;
    }

    for (auto _ : state)
        for (const KX::SmartPtr<CustomerGroup>& group : groups) group->Tick(kFrameMs);

    int waiting = 0;
    for (const KX::SmartPtr<CustomerGroup>& group : groups)
        waiting += group->GetState() == CustomerGroupState::Ordering && group->HasTable();
    state.counters["groups"] = kGroups;
    state.counters["customers"] = customers;
    state.counters["waitingAtTables"] = waiting;
    groups.clear();
}

// The ward's own scripts give the shift its orders, values and money; a
// patient who leaves is gone at once, since the benchmark's ward has no
// floor to walk out over.
void LoadWardScripts(LevelTest::LevelWorld& world) {
    for (const char* script : {"Customers.lua", "Floaters.lua", "WardDays.lua", "levels/ward_day1.lua"}) {
        std::ifstream in(std::string(KX_SOURCE_DIR) + "/content/script/" + script);
        std::stringstream text;
        text << in.rdbuf();
        world.Run(text.str());
    }
    world.Run(R"(
        for _, product in ipairs({ '#pill', '#water', '#water#pill' }) do level:addPossibleProduct(product) end
        level.generateOrderDescription = levelDesc.generateOrderDescription
        level.productSettings = levelDesc.productSettings
        level.values = levelDesc.values
        -- Hearts last a day: the groups leave because they were served.
        level.values.moodDropTime = 86400000
        for name, value in pairs(characterTypes.default) do
            if type(value) == 'number' and level.values[name] == nil then level.values[name] = value end
        end
        getClass('Customer').leaveRoom = function(self) self:setObsolete(true) end
        -- Deliveries fire the level's triggers; the ward's would only write them down.
        level.fireTrigger = function(self, name) end)");
}

// A second after it orders, the group is handed its step's products one by
// one, as the hero's work at its table hands over her tray; false when it
// had nothing to ask for.
bool HandOver(MazLevel* shift, CustomerGroup& group) {
    Order* order = group.GetOrder();
    Step* step = order ? order->GetCurrentStep() : nullptr;
    if (!step) return false;
    std::vector<KX::utf8string> products;
    for (const OrderItem& item : step->GetItemsToDeliver()) products.push_back(item.name);
    shift->BeginPendingBonuses();
    for (const KX::utf8string& product : products) group.DeliverProductsFromTray(nullptr, product);
    return true;
}

// The main thread's CPU time of each frame. The mean alone hides the rare
// long frame (a purge, a burst of spawns, a collector step), so the 99th
// percentile is reported beside it.
class FrameClock {
public:
    void Start() { m_StartMs = NowMs(); }
    void Stop() { m_FrameMs.push_back(NowMs() - m_StartMs); }
    void Add(double ms) { m_FrameMs.push_back(ms); }

    void Report(benchmark::State& state) {
        if (m_FrameMs.empty()) return;
        double total = 0;
        for (double ms : m_FrameMs) total += ms;
        std::sort(m_FrameMs.begin(), m_FrameMs.end());
        const size_t p99 = (m_FrameMs.size() * 99 + 99) / 100 - 1;
        state.counters["frameMeanMs"] = total / m_FrameMs.size();
        state.counters["frameP99Ms"] = m_FrameMs[p99];
        state.counters["frameGoalMs"] = kFrameGoalMs;
    }

private:
    static double NowMs() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
    }

    double m_StartMs = 0;
    std::vector<double> m_FrameMs;
};

// The shift's head-up display as the game scene describes it (Hud.lua, with
// the content's description helpers), built by the level; its thresholds
// are the first day's. The benchmark's world has no window and no pictures:
// the display costs its per-frame work (score bar, label, stars, clock), not
// its drawing; and since no payment's floater lands on it there, the shown
// score stays where it started.
void BuildDisplay(LevelTest::LevelWorld& world, MazLevel* shift) {
    for (const char* script : {"engine/sprites.lua", "script/Hud.lua"}) {
        std::ifstream in(std::string(KX_SOURCE_DIR) + "/content/" + script);
        std::stringstream text;
        text << in.rdbuf();
        world.Run(text.str());
    }
    const KX::LuaVar game = world.State()->GetGlobals().Get("scenes").Get("game");
    // The display's layer, as the level's setup gives it.
    shift->SetLayer3(shift->GetLayer(3));
    shift->CreateGui(game.Get("guiHud"), game.Get("guiBar"));
    shift->star1Score = 50;
    shift->star2Score = 150;
    shift->star3Score = 250;
    // Playing: the level's tick keeps its display in step with the score.
    shift->StartShiftEnd();
}

constexpr int kOnRailsObjects = 20;

// On-rails objects on four routes of three waypoints around the tables, in
// turn flying, walking and teleporting, in each sequence mode, with short
// waits; all of them started by their first tick.
std::vector<OnRailsObject*> AddOnRailsScenery(LevelTest::LevelWorld& world, MazLevel* shift) {
    shift->SetShiftState(ShiftState::Running);
    for (int route = 0; route < 4; ++route) {
        for (int stop = 0; stop < 3; ++stop) {
            shift->GetGameLayer()->AddChildFromDescription(
                world.Run("return { class = 'OnRailsWaypoint', name = 'rail" + std::to_string(route) + "_" +
                          std::to_string(stop) + "', x = " + std::to_string(100 + stop * 300 + route * 40) +
                          ", y = " + std::to_string(100 + route * 180 + stop * 60) + " }"));
        }
    }
    const char* const modes[] = {"Fly", "Walk", "Teleport"};
    const char* const sequences[] = {"In order", "Reversed", "Ping pong", "Random"};
    std::vector<OnRailsObject*> objects;
    for (int i = 0; i < kOnRailsObjects; ++i) {
        const std::string name = "scenery" + std::to_string(i);
        const std::string route = "rail" + std::to_string(i % 4) + "_";
        auto* object = dynamic_cast<OnRailsObject*>(shift->GetGameLayer()->AddChildFromDescription(world.Run(
            "return { class = 'OnRailsObject', name = '" + name + "', x = 50, y = 50, defaultMoveMode = '" +
            modes[i % 3] + "', sequenceMode = '" + sequences[i % 4] +
            "', homeMode = 'Never', defaultFlySpeed = 60, defaultWalkSpeed = 200, defaultTeleportDelay = 400, "
            "defaultMinIdleDuration = 200, defaultMaxIdleDuration = 800, defaultOccasionalSoundEnabled = false }")));
        if (!object) continue;
        world.State()->GetGlobals()[name] = object->GetTable();
        world.Run(name + ":setupPathWaypoints({ '" + route + "0', '" + route + "1', '" + route + "2' })");
        objects.push_back(object);
    }
    return objects;
}

// Frames of the served shift, each timed on the main thread's CPU clock.
void PlayServedShift(benchmark::State& state, bool withDisplay, bool withOnRailsScenery = false) {
    ::setenv("KX_SOURCE_DIR", KX_SOURCE_DIR, 1);
    LevelTest::LevelWorld world;
    Ward ward(world);
    LoadWardScripts(world);
    if (withDisplay) BuildDisplay(world, ward.Shift());
    const std::vector<OnRailsObject*> scenery =
        withOnRailsScenery ? AddOnRailsScenery(world, ward.Shift()) : std::vector<OnRailsObject*>();
    // The level's animations (floaters, a paid group's leaving) run on the
    // application's tree, advanced with the level. Each frame ends with the
    // game's purge: obsolete nodes go and finished animations leave the tree,
    // which would otherwise grow with every frame played.
    const std::shared_ptr<KX::AnimTree> tree = KX::AnimTree::GetGlobal();
    tree->AtEnd(ward.Shift()->GetAnimationRoot());
    KX::TaskPurge purge(KX::SmartPtr<KX::GameNode>(world.Root()), tree, nullptr);

    struct Place {
        KX::SmartPtr<CustomerGroup> group;
        int orderingMs = 0;
    };
    std::vector<Place> places(kGroups);
    int seated = 0, served = 0, paid = 0, frames = 0;
    for (int i = 0; i < kGroups; ++i, ++seated) places[i].group = ward.Seat(ward.Tables()[i], i % 3 + 1);
    const int startScore = ward.Shift()->GetScore().GetValue();

    FrameClock clock;
    for (auto _ : state) {
        clock.Start();
        ++frames;
        for (size_t i = 0; i < places.size(); ++i) {
            Place& place = places[i];
            CustomerGroup& group = *place.group;
            const KX::utf8string& now = group.GetState();
            if (now == CustomerGroupState::Ordering) {
                place.orderingMs += kFrameMs;
                if (place.orderingMs >= 1000) {
                    served += HandOver(ward.Shift(), group);
                    place.orderingMs = 0;
                }
            } else if (now == CustomerGroupState::Leaving || group.IsObsolete()) {
                ++paid;
                Table* table = ward.Tables()[i];
                table->ResetTableState();
                place.group = ward.Seat(table, seated % 3 + 1);
                ++seated;
            }
        }
        KX::TaskTickUpdate::TickTree(ward.Shift(), kFrameMs);
        tree->Advance(kFrameMs);
        purge.Update(kFrameMs);
        clock.Stop();
    }
    clock.Report(state);

    state.counters["tables"] = kGroups;
    state.counters["groupsSeated"] = seated;
    state.counters["groupsServed"] = served;
    state.counters["groupsPaidAndLeft"] = paid;
    state.counters["scoreEarned"] = ward.Shift()->GetScore().GetValue() - startScore;
    state.counters["shiftSeconds"] = frames * kFrameMs / 1000.0;
    if (withOnRailsScenery) {
        int moving = 0;
        for (const OnRailsObject* object : scenery) moving += object->GetState() != OnRailsObject::kStanding;
        state.counters["onRailsObjects"] = static_cast<double>(scenery.size());
        state.counters["onRailsObjectsUnderWay"] = moving;
    }
    if (withDisplay) {
        // What the display shows at the end: the score (its digits) and the
        // stars lit.
        const KX::GameNode* shown = ward.Shift()->FindChild(KX::utf8string("score_value"), true);
        const auto* label = dynamic_cast<const KX::Label*>(shown);
        std::string digits;
        for (char c : label ? std::string(label->GetText().Bytes()) : std::string())
            if (c >= '0' && c <= '9') digits += c;
        state.counters["scoreShown"] = digits.empty() ? -1.0 : std::stod(digits);
        int lit = 0;
        for (const char* star : {"1star_indicator", "2star_indicator", "3star_indicator"}) {
            const KX::GameNode* indicator = ward.Shift()->FindChild(KX::utf8string(star), true);
            lit += indicator && indicator->GetTag() == 1;
        }
        state.counters["starsLit"] = lit;
    }
    places.clear();
}

// The hook beside the pack. It gives the first day forty groups of one to
// three patients, one every 1.5 s, and closes the ward 10 s after the last
// has come; follows the splash into the first shift (a new player's way,
// or through the map's first day when that day is a challenge), skips the
// cut-scenes, clicks the stories and the tutorial hints away and plays as a
// player would, every tenth frame (the register while a group waits there to
// pay, a station while the tray lacks what a waiting group ordered, that
// group's table). Every group orders a glass of water and a pill together, the
// products her stations make. It counts the groups sent in, those it saw in
// the ward and those that paid, the doors' moves, the animals' visits and
// the street's laps, says while the shift is played with no story or hint
// holding it (benchShiftPlaying), and quits at the level-done dialog. With
// benchChallenge set before it, the first day is played as a challenge
// shift (the rule of the episode's challenge shift, its bar, each paying
// group counted), with benchGroups groups in place of forty.
const char* const kDemoShiftHook = R"(
if benchHooked then return end
benchHooked = true
benchResults = { sent = 0, groups = 0, paid = 0, score = 0, frames = 0, doorMoves = 0, animalVisits = 0,
                 streetLaps = 0 }
setmetatable(_G, { __newindex = function(globals, key, value)
    if key == 'challenges' and benchChallenge then value[1][1] = value[1][2] end
    if key == 'levelDesc' and type(value) == 'table' and type(value.values) == 'table' then
        value.values.closeDelay = 10000
        local triggers = {}
        for i = 1, benchGroups or 40 do
            triggers[i] = { trigger = 'spawn', delay = 1500, group = 'group' .. i, size = (i - 1) % 3 + 1,
                            children = i % 2 }
        end
        value.triggers = triggers
        if benchChallenge then value.hasEventBar = true end
        local fire = value.fireTrigger
        value.fireTrigger = function(level, name, entry)
            if name == 'spawn' then benchResults.sent = benchResults.sent + 1 end
            return fire(level, name, entry)
        end
    end
    rawset(globals, key, value)
end })
local function click(node)
    KX.postClick(node.screenX + node:getWidth() / 2, node.screenY + node:getHeight() / 2)
end
local frames, nextClick, stage = 0, 0, 'splash'
local seen, paid = {}, {}
local function countOnTray(name)
    local n = 0
    for _, product in ipairs(level:getChild('tray').products) do n = n + (product.name == name and 1 or 0) end
    return n
end
local function waterAndPill() return { class = 'Order', steps = { { '#water', '#pill' } } } end
local doors, animals = {}, {}
local function watchScenery()
    for _, name in ipairs({ 'entrance_door', 'exit_door' }) do
        local now = level:getObject(name).currentAnimation
        if now ~= '' and doors[name] ~= now then benchResults.doorMoves = benchResults.doorMoves + 1 end
        doors[name] = now
    end
    for _, name in ipairs({ 'cat', 'mouse', 'duckling' }) do
        local shown = level:getObject(name):isVisible()
        if shown and not animals[name] then benchResults.animalVisits = benchResults.animalVisits + 1 end
        animals[name] = shown
    end
    benchResults.streetLaps = level:getObject('street').lampsPassed or 0
end
local function play()
    level.generateOrderDescription = waterAndPill
    watchScenery()
    local ordering, paying
    local node = level.gameLayer:firstChild()
    while node do
        if node.className == 'CustomerGroup' then
            if not seen[node] then seen[node] = true benchResults.groups = benchResults.groups + 1 end
            if node.state == 'Paying' then
                paying = paying or node
                if not paid[node] then
                    paid[node] = true
                    benchResults.paid = benchResults.paid + 1
                    -- The challenge shift counts each group that comes to pay.
                    if benchChallenge then level:handleTrigger('challenge', { group = node.name }) end
                end
            elseif node.state == 'Ordering' then
                ordering = ordering or node
            end
        end
        node = node:getSibling()
    end
    local busy = taskSystem:getScriptedAnimation('preShift') or taskSystem:getScriptedAnimation('fetch') or
                 taskSystem:getScriptedAnimation('serve') or hero.state ~= 'idle'
    if busy then return end
    if paying then
        click(level:getObject('register'))
        return
    end
    if not ordering or not ordering.order then return end
    for _, need in ipairs({ { '#water', 'water_dispenser' }, { '#pill', 'pill_cabinet' } }) do
        if countOnTray(need[1]) < ordering.order:countProduct(need[1]) then
            local station = level:getObject(need[2])
            if station.state == 'available' then click(station) end
            return
        end
    end
    click(ordering.table)
end
gameTree:newChild({ class = 'GameNode', name = 'bench_player', onTick = function(self, ms)
    frames = frames + 1
    if frames > 60 * 240 then KX.exitApp() return end
    -- A tutorial hint pauses the shift until it is clicked away; it is, as
    -- soon as it lets itself be closed.
    local hint = scene and scene.getDialog and scene:getDialog('DIALOG_HINT')
    if hint then
        benchShiftPlaying = false
        hint:close()
        return
    end
    if frames < nextClick or stage == 'done' then return end
    -- A cut-scene is skipped by its control as soon as that shows.
    local cinematic = scene and scene.getDialog and scene:getDialog('cinematic')
    if cinematic then
        benchShiftPlaying = false
        local skip = cinematic:getChild('skipButton')
        if skip and skip:isVisible() then KX.postClick(skip.screenX - 20, skip.screenY - 20) end
        nextClick = frames + 10
        return
    end
    if stage == 'splash' and scene.name == 'game' then
        stage = 'shift'
    elseif stage == 'splash' and scene.name == 'map' then
        -- A first day that is a challenge is reached through the map, as
        -- a player does: its day, then its card's play.
        local card = scene:getDialog('levelStart')
        local button = card and card:getChild('play') or scene:getChild('day_1')
        if button then button.onClick(button) end
        nextClick = frames + 20
    elseif stage == 'shift' and scene.name == 'game' and level then
        local dialog = scene:getChild('levelDone')
        local balloon = level.topLayer:getChild('story_balloon')
        if dialog then
            benchShiftPlaying = false
            benchResults.score = level.score
            stage = 'done'
            KX.exitApp()
        elseif balloon then
            benchShiftPlaying = false
            click(balloon)
            nextClick = frames + 10
        else
            -- Not while a story or its cinematic holds the shift.
            benchShiftPlaying = level.isPlaying
            if benchShiftPlaying then benchResults.frames = benchResults.frames + 1 end
            if frames % 10 == 0 then play() end
        end
    end
end })
)";

// The first day played whole, once: every frame of the shift is timed.
void PlayDemoShiftDrawn(benchmark::State& state, const std::string& hook) {
    FrameClock clock;
    std::map<std::string, double> results;
    bool played = false;
    for (auto _ : state) {
        played = bench::PlayDemoShift(
            KX_BINARY_DIR, hook, [&clock](double ms) { clock.Add(ms); }, results);
    }
    if (!played) {
        state.SkipWithError("no main.dat in the build folder (build the content first)");
        return;
    }
    if (results["frames"] == 0) {
        state.SkipWithError("the shift was never played (no window? run it under xvfb-run)");
        return;
    }
    clock.Report(state);
    state.counters["groupsSent"] = results["sent"];
    state.counters["groupsSeen"] = results["groups"];
    state.counters["groupsPaid"] = results["paid"];
    state.counters["score"] = results["score"];
    state.counters["framesPlayed"] = results["frames"];
    state.counters["doorMoves"] = results["doorMoves"];
    state.counters["animalVisits"] = results["animalVisits"];
    state.counters["streetLaps"] = results["streetLaps"];
}

void BM_FrameOfTheDemoShiftDrawn(benchmark::State& state) { PlayDemoShiftDrawn(state, kDemoShiftHook); }

// The demo's busiest shift: the first day, with its tutorial hints and
// arrows, played as a challenge shift with the rule and bar of the ward's
// first challenge, the floaters of its payments and twelve groups.
void BM_FrameOfTheDemoChallengeShiftDrawn(benchmark::State& state) {
    PlayDemoShiftDrawn(state, std::string("benchChallenge = true benchGroups = 12\n") + kDemoShiftHook);
}

void BM_FrameOfAServedShift(benchmark::State& state) { PlayServedShift(state, false); }

void BM_FrameOfAServedShiftWithItsDisplay(benchmark::State& state) { PlayServedShift(state, true); }

void BM_FrameOfAServedShiftWithOnRailsScenery(benchmark::State& state) { PlayServedShift(state, false, true); }

}  // namespace

BENCHMARK(BM_FrameOfSeatedGroups)->Unit(benchmark::kMicrosecond);
// 32 s of the shift: every first group and those after them go through.
BENCHMARK(BM_FrameOfAServedShift)->Iterations(2000)->Unit(benchmark::kMicrosecond);
// The same with the shift's head-up display following the score and clock.
BENCHMARK(BM_FrameOfAServedShiftWithItsDisplay)->Iterations(2000)->Unit(benchmark::kMicrosecond);
// The same with 20 on-rails objects moving about the ward.
BENCHMARK(BM_FrameOfAServedShiftWithOnRailsScenery)->Iterations(2000)->Unit(benchmark::kMicrosecond);
// The first day as the program plays and draws it, with forty groups: about
// 75 s of frames at the program's 60 a second, played once.
BENCHMARK(BM_FrameOfTheDemoShiftDrawn)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
// The same as a challenge shift with twelve groups: about 30 s of frames, played once.
BENCHMARK(BM_FrameOfTheDemoChallengeShiftDrawn)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
