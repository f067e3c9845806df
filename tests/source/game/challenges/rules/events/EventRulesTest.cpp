// Event challenges: the script's reports of goal, progress and outcome; the
// breakdowns the rules stage themselves, shown through the level script's
// "showEventItem" and put back by the "onEventHide" it calls, which must do
// nothing once its rule or objects are gone.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "source/cm/actors/Character.h"
#include "source/cm/actors/WorkTask.h"
#include "source/game/challenges/rules/events/BreakingAppliancesChallenge.h"
#include "source/game/places/Table.h"
#include "tests/source/game/challenges/rules/RuleTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

// The level script's side of the protocol: it writes down every item it is
// asked to show, as "name [cancel] [reset]".
const char* const kShowEventItem = R"(
    shown = {}
    function level:fireTrigger(name, params)
        if name ~= 'showEventItem' then return end
        shown[#shown + 1] = params.name .. (params.cancelTasks and ' cancel' or '')
                            .. (params.resetShowForEvent and ' reset' or '')
    end
)";

// Tests move time with Tick, read what the script was asked to show through Shown, and end a
// breakdown with Hide. Googletest builds a new fixture for each test, so the clock starts at 0
// every time.
class EventRulesTest : public RuleTest::ProductRuleFixture {
protected:
    // The recorder goes in before the test body runs, so the very first showing is already written
    // down.
    void SetUp() override { world.Run(kShowEventItem); }
    // Lua arrays start at 1, hence the loop bounds. The names are copied out, so a result stays
    // valid after a test empties "shown".
    std::vector<std::string> Shown() {
        std::vector<std::string> names;
        const KX::LuaVar shown = world.State()->GetGlobals().Get("shown");
        for (int i = 1; i <= shown.GetLength(); ++i) names.push_back(shown.Get(i).ToString().Bytes());
        return names;
    }
    // The call goes through the Lua global named after the replacement object, so tests use it
    // after the breakdown that shows the replacement, and while that global still exists.
    void Hide(const std::string& replacement) { world.Run(replacement + ".onEventHide()"); }
    // Appliances that break every second; "drip" is hidden before its
    // first break, "pump" and "lamp" have no broken replacement.
    std::shared_ptr<BreakingAppliancesChallenge> Appliances(const std::string& keys) {
        // A replacement is matched by name: the object's own name plus "_break". The list leaves
        // out "pump_break" and "lamp_break" on purpose.
        for (const char* name : {"monitor", "monitor_break", "pump", "drip", "drip_break", "lamp"})
            objects.push_back(Add(std::string("{ class = 'Object', name = '") + name + "' }"));
        GetObject("drip")->SetVisible(false);
        // This gives three groups with a timer each: 0 is monitor and pump, 1 is drip, 2 is lamp.
        // GetBreakTimer counts them from 0, although the Lua list counts from 1. The caller's keys
        // are appended to the same description and set the durations.
        return Make<BreakingAppliancesChallenge>(
            "BreakingAppliancesChallenge", "breakObjects = { { 'monitor', 'pump' }, { 'drip' }, { 'lamp' } }, " + keys);
    }
    Object* GetObject(const char* name) { return level->GetObject(KX::utf8string(name)); }
    // Only the manager is updated, so a test decides to the millisecond how much time the rule has
    // seen.
    void Tick(int ms) {
        now += ms;
        Manager().Update(ms, static_cast<float>(now));
    }

    std::vector<Object*> objects;
    // Total of all ticks in ms, handed to the manager as the current time next to the step; it
    // only grows within a test.
    int now = 0;
};

TEST_F(EventRulesTest, TheScriptSetsTheGoalReportsProgressAsAFractionAndEndsTheEvent) {
    std::shared_ptr<Challenge> rule = Make("EventChallenge", "goal = 2");
    // The first argument replaces the goal of 2 from the description, the second switches on the
    // blinking.
    CallManager("setupEventChallenge(7, true)");
    EXPECT_EQ(rule->GetGoal(), 7);
    EXPECT_TRUE(rule->BlinksOnProgress());
    // Half of the goal of 7 is 3.5, and the fraction is cut off, so the progress is 3.
    CallManager("onEventProgress(0.5)");
    EXPECT_EQ(rule->GetProgress(), 3);
    EXPECT_FALSE(Manager().IsCompleted());
    CallManager("onEventProgress(1.0)");
    EXPECT_TRUE(Manager().IsCompleted());

    // Completion before the goal: the appliances wait for their breakdowns.
    struct Case {
        const char* rule;
        bool completes;
    };
    // Goal 4 at fraction 0.5 leaves the progress short of the goal when the script reports
    // completion, which is where the rules differ.
    const Case cases[] = {
        {"EventChallenge", true}, {"BreakingTablesChallenge", true}, {"BreakingAppliancesChallenge", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        std::shared_ptr<Challenge> early = Make(c.rule);
        // A manager for each case keeps one rule's outcome from showing up in the next case.
        std::shared_ptr<ChallengeManager> manager = OwnManager(early);
        early->SetupEventChallenge(4, false);
        early->OnEventProgress(0.5f);
        early->OnEventCompleted();
        EXPECT_EQ(manager->IsCompleted(), c.completes);
        // A failure reported after completion changes nothing, so only the rule that was still
        // open fails.
        early->OnEventFailed();
        EXPECT_EQ(manager->IsFailed(), !c.completes);
    }
}

TEST_F(EventRulesTest, ADueGroupBreaksOnlyItsObjectsWithAReplacementAndIsPutBackByOnEventHide) {
    auto rule = Appliances("breakDurationMin = 1000, breakDurationMax = 1000, hideItems = true");
    ASSERT_NE(rule, nullptr);
    CallManager("setupEventChallenge(4, false)");
    // Equal bounds fix the duration at 1000 ms, so this stops one millisecond before the groups
    // are due.
    Tick(999);
    EXPECT_TRUE(Shown().empty());
    {
        KX::TestSupport::LogCapture log;
        Tick(1);
        // One line is expected for the whole tick, although two objects, the pump and the lamp,
        // lack a replacement.
        EXPECT_EQ(log.Count("does not break"), 1) << log.Text();
    }
    // Both groups fall due in the same tick and are shown in the order of the list. The entries
    // carry "reset" but not "cancel": this rule does not ask for tasks to be cancelled, unlike the
    // tables rule below.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"monitor_break reset", "drip_break reset"}));
    EXPECT_EQ(rule->GetBrokenCount(), 2);
    Object* monitor = GetObject("monitor");
    EXPECT_FALSE(monitor->IsVisible());
    EXPECT_FALSE(monitor->IsUsedInGameplay());
    // Without a replacement of its own the pump stays in play.
    EXPECT_TRUE(GetObject("pump")->IsVisible());
    EXPECT_TRUE(GetObject("pump")->IsUsedInGameplay());
    EXPECT_TRUE(GetObject("lamp")->IsUsedInGameplay());

    // Unused until repaired: no timer runs.
    Tick(5000);
    EXPECT_EQ(Shown().size(), 2u);
    Hide("monitor_break");
    EXPECT_TRUE(monitor->IsVisible());
    EXPECT_TRUE(monitor->IsUsedInGameplay());
    // Alpha is checked besides visibility, since an object can be flagged visible and still be
    // drawn transparent.
    EXPECT_FLOAT_EQ(monitor->GetColor().alpha, 1.0f);
    EXPECT_FALSE(GetObject("monitor_break")->IsClickable());
    // The repair sets the group's timer to a full new duration, again exactly 1000 because the
    // bounds are equal.
    EXPECT_FLOAT_EQ(rule->GetBreakTimer(0), 1000.0f);
    // Hidden before it broke, hidden after its repair.
    Hide("drip_break");
    EXPECT_FALSE(GetObject("drip")->IsVisible());
    EXPECT_TRUE(GetObject("drip")->IsUsedInGameplay());

    // Re-armed, it breaks again; the repair at the goal completes the rule.
    Tick(1000);
    // Two breakdowns from the first round and two from this one reach the goal of 4, yet the rule
    // stays open until something is put back. One repair is enough: the drip is still broken when
    // the rule completes.
    EXPECT_EQ(rule->GetBrokenCount(), 4);
    EXPECT_FALSE(Manager().IsCompleted());
    Hide("monitor_break");
    EXPECT_TRUE(Manager().IsCompleted());
}

TEST_F(EventRulesTest, ADueGroupTheHeroWorksAtWaitsWhileTheNextGroupDueBreaks) {
    Character* hero = AddCharacter("hero");
    shift->SetHero(KX::SmartPtr<Character>(hero));
    auto rule = Appliances("breakDurationMin = 1000, breakDurationMax = 1000");
    // A goal of 9 is out of reach here, so completion cannot cut the sequence short.
    CallManager("setupEventChallenge(9, false)");
    auto work = std::make_shared<WorkTask>();
    work->SetActor(hero);
    // The monitor belongs to group 0, so the hero's work there holds up that whole group.
    work->SetWorkObject(GetObject("monitor"));
    hero->AddOwnTask(work);
    Tick(1000);
    EXPECT_EQ(Shown(), std::vector<std::string>{"drip_break reset"});
    // The blocked group gets the short postponement instead of a newly drawn duration. The next
    // lines pin its length: nothing after 1199 ms, a breakdown one millisecond later.
    EXPECT_FLOAT_EQ(rule->GetBreakTimer(0), BreakingAppliancesChallenge::kPostponeMs);
    Tick(1199);
    EXPECT_EQ(Shown().size(), 1u);
    // The task is cancelled and the test's own reference dropped before the last millisecond, so
    // the hero no longer works at the monitor when the group is tried again.
    hero->CancelTasks();
    work.reset();
    Tick(1);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"drip_break reset", "monitor_break reset"}));
    EXPECT_TRUE(GetObject("monitor")->IsVisible());  // not hidden without "hideItems"
    EXPECT_FALSE(GetObject("monitor")->IsUsedInGameplay());
}

TEST_F(EventRulesTest, DurationsAreDrawnBetweenTheBoundsAndAMaximumBelowTheMinimumGivesTheMinimum) {
    // A fixed seed makes the draws the same in every run.
    KX::Random::Seed(7);
    auto drawn = Appliances("breakDurationMin = 1000, breakDurationMax = 2000");
    for (int group = 0; group < 3; ++group) {
        // The lower bound may be drawn, the upper one may not: 1000 passes, 2000 would not.
        EXPECT_GE(drawn->GetBreakTimer(group), 1000.0f);
        EXPECT_LT(drawn->GetBreakTimer(group), 2000.0f);
    }
    auto reversed = Make<BreakingAppliancesChallenge>(
        "BreakingAppliancesChallenge",
        "breakObjects = { { 'monitor' } }, breakDurationMin = 800, breakDurationMax = 100");
    // With a minimum of 800 and a maximum of 100 there is no range to draw from, and the minimum
    // wins.
    EXPECT_FLOAT_EQ(reversed->GetBreakTimer(0), 800.0f);
    auto missing = Make<BreakingAppliancesChallenge>("BreakingAppliancesChallenge", "breakObjects = { { 'monitor' } }");
    // With neither bound given both count as 0, so the timer starts at 0.
    EXPECT_FLOAT_EQ(missing->GetBreakTimer(0), 0.0f);
}

TEST_F(EventRulesTest, AfterTheShiftClosedARepairedGroupIsNotReArmed) {
    auto rule = Appliances("breakDurationMin = 10, breakDurationMax = 10");
    CallManager("setupEventChallenge(5, false)");
    Tick(10);
    // The shift closes between breakdown and repair, so the repair itself meets a closed shift.
    shift->isShiftClosed = true;
    Hide("monitor_break");
    // A re-armed timer would read 10 here; it stays run out instead.
    EXPECT_LE(rule->GetBreakTimer(0), 0.0f);
    EXPECT_FALSE(Manager().IsCompleted());
}

TEST_F(EventRulesTest, AStoredOnEventHideDoesNothingOnceItsRuleOrItsReplacementIsGone) {
    // The returned pointer is dropped on purpose: the test must not keep the rule alive once the
    // manager lets go of it.
    Appliances("breakDurationMin = 10, breakDurationMax = 10, hideItems = true");
    CallManager("setupEventChallenge(5, false)");
    Tick(10);
    // Both functions are saved in globals of their own, so they can still be called after their
    // rule or replacement has gone.
    world.Run("keptMonitor = monitor_break.onEventHide keptDrip = drip_break.onEventHide");
    // The rule goes with the level's next challenge.
    Manager().SetCurrentChallenge(std::make_shared<Challenge>());
    world.Run("keptMonitor()");
    // "hideItems" hid the monitor when it broke. A call that still worked would have made it
    // visible.
    EXPECT_FALSE(GetObject("monitor")->IsVisible());

    // The replacement goes, removed by the script, while its function is kept.
    auto again = Make<BreakingAppliancesChallenge>(
        "BreakingAppliancesChallenge", "breakObjects = { { 'drip' } }, breakDurationMin = 10, breakDurationMax = 10");
    CallManager("setupEventChallenge(5, false)");
    Tick(10);
    // This rule is held by "again" and has a breakdown to put back, so the missing replacement is
    // the only reason left for the call to do nothing.
    ASSERT_EQ(again->GetBrokenCount(), 1);
    // The function is kept while the global naming the replacement is cleared, so that the global
    // does not hold the object.
    world.Run("keptDrip = drip_break.onEventHide drip_break = nil");
    KX::WeakPtr<Object> removed(GetObject("drip_break"));
    // Removal takes three steps: mark the object, purge it from the tree, then collect the
    // script's leftover references.
    removed.Lock()->SetObsolete(true);
    KX::GameNode::PurgeObsolete(world.Root());
    world.Run("collectgarbage()");
    // If anything still held the replacement, the call below would meet a live object and prove
    // nothing.
    ASSERT_FALSE(removed.Lock());
    world.Run("keptDrip()");
    EXPECT_FALSE(GetObject("drip")->IsUsedInGameplay());
}

TEST_F(EventRulesTest, ALeavingMarkedGroupBreaksItsTableOnlyWithAReplacementAndTheTableComesBack) {
    Table* ward = AddTable("ward", 100, 100);
    Table* bare = AddTable("bare", 300, 100);
    // Only "ward" gets a replacement; "bare" has none, so it can never break.
    Add("{ class = 'Object', name = 'ward_break' }");
    Make("BreakingTablesChallenge", "hideTable = true, floater = 'TABLE_BROKE'");
    struct Case {
        Table* table;
        int state;
        const char* keys;
        bool breaks;
    };
    // In turn: not marked; marked, but the table is not in the required state; marked without a
    // replacement; marked with the table in state 2; and marked with 1 instead of true, which
    // counts as well.
    const Case cases[] = {
        {ward, 1, "breaking = false", false}, {ward, 1, "breaking = true, onlyWhenTableDirty = true", false},
        {bare, 3, "breaking = true", false},  {ward, 2, "breaking = true, onlyWhenTableDirty = true", true},
        {ward, 1, "breaking = 1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table->GetName().Bytes() + " " + c.keys);
        // Emptied for each case, because the count below is compared with 0 or 1.
        world.Run("shown = {}");
        c.table->SetTableState(c.state);
        CustomerGroup* group = Group(1);
        // The keys are written as table fields, separated by commas, so they are wrapped in a
        // table and copied over one by one instead of being run as statements.
        world.Run(std::string("for k, v in pairs({ ") + c.keys + " }) do g[k] = v end");
        group->AssignTable(c.table);
        // Floaters of earlier cases may still be in the layer, so only the difference counts.
        const size_t floaters = Floaters().size();
        group->Leave(false);
        EXPECT_EQ(Shown().size(), c.breaks ? 1u : 0u);
        EXPECT_EQ(c.table->IsUsedInGameplay(), !c.breaks);
        EXPECT_EQ(c.table->IsVisible(), !c.breaks);
        EXPECT_EQ(Floaters().size(), floaters + (c.breaks ? 1 : 0));
        // Where nothing broke there is nothing to put back.
        if (!c.breaks) continue;
        // Here "cancel" comes with "reset": this rule also asks the script to cancel tasks.
        EXPECT_EQ(Shown()[0], "ward_break cancel reset");
        EXPECT_EQ(c.table->GetTableState(), 3);
        Hide("ward_break");
        // The table goes from 3 while broken to 0 once put back, which also lets "ward" break
        // again in the last case.
        EXPECT_EQ(c.table->GetTableState(), 0);
        EXPECT_TRUE(c.table->IsUsedInGameplay());
        EXPECT_TRUE(c.table->IsVisible());
    }
}

}  // namespace
