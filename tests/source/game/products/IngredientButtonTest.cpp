// The ingredient button: its four states moved on by the state timer with
// their hooks and sounds, the timers standing while the button is worked on
// or its ingredient is on the tray, the restock, the stock-dependent looks,
// and the scripts' ways to change it.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/modifiers/ModifierDelay.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/actors/WorkTask.h"
#include "source/game/products/IngredientButton.h"
#include "source/game/products/ProductAnimations.h"
#include "source/game/scenery/MoodModifier.h"
#include "source/game/shift/ShiftState.h"
#include "tests/source/game/products/ProductTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using Log = std::vector<std::string>;

// Puts a button described in Lua on a running shift and moves it through its states by script
// assignments and ticks. AddButton gives the button script hooks that write into two Lua lists,
// which Hooks and Updates read back, while the sound recorder keeps the sounds asked for. WorkAt,
// AddPlant and the shift supply the surroundings that hold or shorten the button's timers. Time
// passes in the amounts a test asks for, so the expected values can be worked out to the
// millisecond.
class IngredientButtonTest : public ProductTest::ProductFixture {
protected:
    void SetUp() override {
        // The button's timers stand in PreShift, so tests that count ticks need the shift running
        // first.
        shift->SetShiftState(ShiftState::Running);
        // The numbers are the share taken off a preparation: calm takes a quarter, and strong
        // takes more than the whole, which tests the lower limit.
        world.Run("moodModifiers = { calm = 0.25, strong = 1.5 }");
    }

    // A button from the description's keys (Lua text), its hooks writing
    // "hook automatic" lines to `hooks` and its updates to `fractions`.
    IngredientButton* AddButton(const std::string& keys) {
        auto* button = dynamic_cast<IngredientButton*>(
            Add("{ class = 'IngredientButton', name = 'dispenser', initialMaxStock = 5" +
                (keys.empty() ? std::string() : ", " + keys) + " }"));
        // The hooks are installed once the button exists, so nothing it did while being added is
        // in the lists. Running this again for the next button also starts both lists afresh.
        world.Run(R"(
            hooks = {}
            fractions = {}
            for _, name in ipairs({ 'onDeactivate', 'onStartPreparing', 'onBecomeAvailable', 'onDecay' }) do
                dispenser[name] = function(self, automatic) hooks[#hooks + 1] = name .. ' ' .. tostring(automatic) end
            end
            function dispenser:updateStatusObjects(f) fractions[#fractions + 1] = f end
        )");
        return button;
    }

    // Empties the Lua list after reading it, so each call returns what was written since the one
    // before. Tests also call it for that alone, to drop the lines of their own preparation.
    Log Hooks() {
        Log lines;
        const KX::LuaVar hooks = world.Run("return hooks");
        for (int i = 1; i <= hooks.GetLength(); ++i) lines.push_back(hooks.Get(i).ToString().Bytes());
        world.Run("hooks = {}");
        return lines;
    }
    // Counts the progress updates since the button was added; Hooks does not clear them.
    int Updates() { return world.Run("return #fractions").ToNumber(); }
    // A sound stays in the record until a test clears it, so a check that it was not heard has to
    // come before the step that plays it.
    bool Heard(const std::string& sound) const {
        return std::find(sounds.asked.begin(), sounds.asked.end(), sound) != sounds.asked.end();
    }
    void Ticks(IngredientButton* button, int count, int ms) {
        for (int i = 0; i < count; ++i) button->Tick(ms);
    }
    // A work task at the button, waiting in the level's task system.
    std::shared_ptr<WorkTask> WorkAt(IngredientButton* button) {
        if (!level->GetTaskSystem()) level->CreateTaskSystem();
        auto work = std::make_shared<WorkTask>();
        work->SetWorkObject(button);
        // The task is added but not started. That is already enough to hold the state timer; a
        // test that needs the work under way starts it itself with the returned task.
        EXPECT_TRUE(level->GetTaskSystem()->AddTask(work));
        return work;
    }
    MoodModifier* AddPlant(const char* moodId, bool bought) {
        auto* plant = dynamic_cast<MoodModifier*>(
            Add(std::string("{ class = 'MoodModifier', name = 'plant', moodId = '") + moodId + "' }"));
        plant->SetUpgradeMark(bought);
        return plant;
    }

    CmTest::SoundRecorder sounds;
};

TEST_F(IngredientButtonTest, ANewButtonIsAvailableClickableAndNeverDecaysWithoutADelay) {
    IngredientButton* button = AddButton("");
    EXPECT_EQ(button->GetState(), IngredientButton::Available);
    EXPECT_TRUE(button->IsVisible());
    EXPECT_TRUE(button->IsClickable());
    // Without a decayDelay the timer is not running, so the 10000 ms of ticks below cannot bring
    // on the decay.
    EXPECT_FALSE(button->GetStateTimer().IsRunningFlag());
    EXPECT_TRUE(sounds.asked.empty());
    Ticks(button, 100, 100);
    EXPECT_EQ(button->GetState(), IngredientButton::Available);
    EXPECT_TRUE(world.Run("return dispenser.state == 'available'").ToBoolean());
}

TEST_F(IngredientButtonTest, ABoughtMoodModifierShortensPreparationAndTheButtonBecomesAvailableOnTime) {
    AddPlant("calm", true);
    IngredientButton* button =
        AddButton("moodModifier = 'plant', prepareDuration = 4000, availableSound = 'ding:sound'");
    world.Run("dispenser:setIngredientState('prepare')");
    // The hooks' argument tells who made the change: false for one asked for by a script, true
    // further down, where the timer ends the preparation.
    EXPECT_EQ(Hooks(), (Log{"onStartPreparing false"}));
    EXPECT_FALSE(button->IsClickable());
    // The bought plant is calm, so a quarter of 4000 is taken off.
    EXPECT_EQ(world.Run("return dispenser.timer.duration").ToNumber(), 3000);
    // 299 ticks of 10 make 2990 of the 3000, so the button is still preparing and the last update
    // is the share of time passed. The next tick reaches 3000 exactly, and that already ends the
    // state.
    Ticks(button, 299, 10);
    EXPECT_EQ(button->GetState(), IngredientButton::Prepare);
    EXPECT_FALSE(Heard("ding:sound"));
    EXPECT_NEAR(world.Run("return fractions[#fractions]").ToNumber(), 2990.0 / 3000.0, 1e-6);
    button->Tick(10);
    EXPECT_EQ(button->GetState(), IngredientButton::Available);
    EXPECT_EQ(Hooks(), (Log{"onBecomeAvailable true"}));
    EXPECT_TRUE(Heard("ding:sound"));
    EXPECT_TRUE(button->IsClickable());
}

TEST_F(IngredientButtonTest, OnlyABoughtModifierWithAKnownStrengthShortensPreparationAndNeverBelowZero) {
    // duration is what is left of 4000. Without a purchase or with an unknown moodId nothing comes
    // off, calm takes 1000, and strong would take 6000, which is held at 0.
    struct Case {
        const char* moodId;
        bool bought;
        int duration;
    };
    MoodModifier* plant = AddPlant("calm", false);
    IngredientButton* button = AddButton("moodModifier = 'plant', prepareDuration = 4000");
    for (const Case& c :
         {Case{"calm", false, 4000}, Case{"unknown", true, 4000}, Case{"calm", true, 3000}, Case{"strong", true, 0}}) {
        SCOPED_TRACE(c.moodId);
        plant->SetMoodId(KX::utf8string(c.moodId));
        plant->SetUpgradeMark(c.bought);
        // Assigning prepare again starts it anew, even though the button is already in it from the
        // case before, and the duration is worked out from the plant as it is now.
        world.Run("dispenser.state = 'prepare'");
        EXPECT_EQ(button->GetStateTimer().GetDuration(), c.duration);
    }
    // A preparation of no time ends on the next tick.
    button->Tick(10);
    EXPECT_EQ(button->GetState(), IngredientButton::Available);
}

TEST_F(IngredientButtonTest, TheStateTimerStandsWhileAWorkTaskTargetsTheButtonButTheRestockGoesOn) {
    IngredientButton* button = AddButton("prepareDuration = 1000, restockInterval = 500, restockActive = true");
    button->SetStock(0);
    world.Run("dispenser.state = 'prepare'");
    std::shared_ptr<WorkTask> work = WorkAt(button);
    // 2000 ms pass, twice the preparation, yet the state timer stays at 0. The restock, with an
    // interval of 500, adds one at 600, 1100 and 1600; at 2000 its time is exactly 500 again,
    // which is not yet past the interval, so the stock is 3 and not 4.
    Ticks(button, 20, 100);
    EXPECT_EQ(button->GetState(), IngredientButton::Prepare);
    EXPECT_EQ(button->GetStateTimer().GetTime(), 0);
    EXPECT_EQ(Updates(), 0);
    EXPECT_EQ(button->GetStock().GetValue(), 3);
    // With the work gone the timer starts from the 0 it was held at, so the full 1000 ms are still
    // needed.
    level->GetTaskSystem()->CancelTask(work.get(), nullptr);
    Ticks(button, 10, 100);
    EXPECT_EQ(button->GetState(), IngredientButton::Available);
}

TEST_F(IngredientButtonTest, NoTimerRunsWhileTheShiftIsNotBeingPlayed) {
    IngredientButton* button = AddButton("prepareDuration = 100, restockInterval = 100, restockActive = true");
    button->SetStock(0);
    world.Run("dispenser.state = 'prepare'");
    // Changed after the state was set, so both timers have something to do. The 1000 ms below are
    // ten times either duration, and neither may move.
    shift->SetShiftState(ShiftState::PreShift);
    Ticks(button, 10, 100);
    EXPECT_EQ(button->GetState(), IngredientButton::Prepare);
    EXPECT_EQ(button->GetStock().GetValue(), 0);
}

TEST_F(IngredientButtonTest, AnIngredientOnTheTrayHoldsTheTimerAndLeavingItDeactivatesWhenAsked) {
    Tray* tray = shift->AddTray(nullptr, true, 3);
    tray->SetMainTray(true);
    IngredientButton* button = AddButton("prepareDuration = 500, deactivateOnWorkCancel = true");
    world.Run("dispenser.state = 'prepare'");
    Hooks();
    KX::SmartPtr<Object> helper(new Object());
    TrayQueue* queue = tray->GetQueue(helper.Get());
    // The ingredient names the button as its object, which ties the button to what lies on the
    // tray.
    queue->Gather(IngDesc{KX::utf8string("water"), KX::SmartPtr<Object>(button)});
    // 1000 ms are twice the preparation, so a timer that was not held would have ended it.
    Ticks(button, 10, 100);
    EXPECT_TRUE(button->IsTrayReserved());
    EXPECT_EQ(button->GetStateTimer().GetTime(), 0);

    queue->ClearCurrentIngredients();
    // The button takes note of the emptied tray in its tick, so one is needed before the checks.
    // With deactivateOnWorkCancel it then goes inactive instead of preparing on, and the hook is
    // told false although no script asked for the change.
    button->Tick(100);
    EXPECT_EQ(button->GetState(), IngredientButton::Inactive);
    EXPECT_FALSE(button->IsTrayReserved());
    EXPECT_EQ(Hooks(), (Log{"onDeactivate false"}));
}

TEST_F(IngredientButtonTest, AStateHookTheScriptLeftOutIsLoggedAndTheStateStillChanges) {
    IngredientButton* button = AddButton("decayDuration = 0");
    // Takes away the hook that AddButton has just installed.
    world.Run("dispenser.onDecay = nil");
    KX::TestSupport::LogCapture log;
    world.Run("dispenser.state = 'decay'");
    // A decayDuration of 0 leads straight on to inactive, so the onDeactivate line shows that the
    // missing hook did not stop the chain.
    EXPECT_EQ(Hooks(), (Log{"onDeactivate true"}));
    EXPECT_EQ(button->GetState(), IngredientButton::Inactive);
    EXPECT_EQ(log.Count("Script error: the ingredient button 'dispenser' has no script function 'onDecay'"), 1)
        << log.Text();
    // Counts script errors of whatever text, so the missing hook is reported once and causes no
    // further error.
    EXPECT_EQ(log.Count("Script error"), 1) << log.Text();
}

TEST_F(IngredientButtonTest, ADecayWithoutDurationDeactivatesAndHidesAtOnce) {
    IngredientButton* button = AddButton("decayDuration = 0, failChallengeOnDecay = true, ingredientName = 'water'");
    world.Run("dispenser.state = 'decay'");
    // The script asked for the decay, so that hook gets false; the deactivation follows from the
    // duration of 0 and gets true.
    EXPECT_EQ(Hooks(), (Log{"onDecay false", "onDeactivate true"}));
    EXPECT_EQ(button->GetState(), IngredientButton::Inactive);
    EXPECT_FALSE(button->IsVisible());
    EXPECT_FALSE(button->IsClickable());
    // With failChallengeOnDecay set, the challenge is told the ingredientName and not the button's
    // name.
    EXPECT_EQ(challenge->log, (Log{"decayed water"}));
}

TEST_F(IngredientButtonTest, TheTimerMovesAvailableToDecayAndDecayToInactive) {
    struct Case {
        int decayDuration;
        int endState;
    };
    // A decayDuration of 300 is over well within the 5000 ms ticked below, while -1 keeps the
    // button decaying without end.
    for (const Case& c : {Case{300, IngredientButton::Inactive}, Case{-1, IngredientButton::Decay}}) {
        SCOPED_TRACE(c.decayDuration);
        IngredientButton* button = AddButton("decayDelay = 200, decaySound = 'fizz:sound', decayDuration = " +
                                             std::to_string(c.decayDuration));
        world.Run("dispenser.state = 'available'");
        Hooks();
        // Two ticks of 100 reach the decayDelay of 200 exactly, and that is enough for the state
        // to change.
        Ticks(button, 2, 100);
        EXPECT_EQ(button->GetState(), IngredientButton::Decay);
        EXPECT_TRUE(Heard("fizz:sound"));
        Ticks(button, 50, 100);
        EXPECT_EQ(button->GetState(), c.endState);
        // A decaying button is still seen and an inactive one is not, but neither takes clicks.
        EXPECT_EQ(button->IsVisible(), c.endState == IngredientButton::Decay);
        EXPECT_FALSE(button->IsClickable());
        // The next case adds another button under the same name, so this one is given up first.
        button->SetObsolete(true);
    }
}

TEST_F(IngredientButtonTest, TheRestockAddsOneForEachIntervalPassedAndKeepsTheRest) {
    // timeLeft is what the restock timer holds afterwards. 2500 at an interval of 1000 adds 2 and
    // keeps 500, and 1000 followed by 10 makes 1010, which adds 1 and keeps 10. The interval of 0
    // must neither add stock nor loop forever, and it leaves no time behind.
    struct Case {
        int interval;
        std::vector<int> ticks;
        int added;
        int timeLeft;
    };
    const Case cases[] = {
        {1000, {2500}, 2, 500},
        // Reaching the interval exactly adds nothing until the time passes it.
        {1000, {1000}, 0, 1000},
        {1000, {1000, 10}, 1, 10},
        // An interval of 0 adds nothing and ends.
        {0, {2500, 2500}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        IngredientButton* button = AddButton("restockActive = true, restockInterval = " + std::to_string(c.interval));
        button->SetStock(0);
        for (int ms : c.ticks) button->Tick(ms);
        EXPECT_EQ(button->GetStock().GetValue(), c.added);
        EXPECT_EQ(button->GetStock().GetDisplayedValue(), c.added);
        EXPECT_EQ(button->GetRestockTimer().GetTime(), c.timeLeft);
        button->SetObsolete(true);
    }
}

TEST_F(IngredientButtonTest, APausedRestockKeepsItsTimeAndANewIntervalDoesNotResetIt) {
    IngredientButton* button = AddButton("restockActive = true, restockInterval = 1000");
    button->SetStock(0);
    button->Tick(600);
    world.Run("dispenser.restockActive = false");
    button->Tick(5000);
    EXPECT_EQ(button->GetRestockTimer().GetTime(), 600);
    world.Run("dispenser.restockActive = true; dispenser.restockInterval = 500");
    // The kept 600 and these 100 make 700, which is past the new interval of 500: one is added and
    // 200 stay. Had the pause or the new interval cleared the time, 100 would add nothing.
    button->Tick(100);
    EXPECT_EQ(button->GetStock().GetValue(), 1);
    EXPECT_EQ(button->GetRestockTimer().GetTime(), 200);
}

TEST_F(IngredientButtonTest, ScriptsChangeTheStateByNameOnlyAndTheSameStateAgainPlaysNoSound) {
    IngredientButton* button = AddButton("availableSound = 'ding:sound', prepareDuration = 800");
    // An unknown name and a plain number are both turned down: the state stays as it was and no
    // hook runs.
    world.Run("dispenser.state = 'cooking'; dispenser:setIngredientState(3)");
    EXPECT_EQ(button->GetState(), IngredientButton::Available);
    EXPECT_TRUE(Hooks().empty());

    world.Run("dispenser.state = 'available'");
    // Setting the state the button is already in still runs its hook; only the sound is left out.
    EXPECT_EQ(Hooks(), (Log{"onBecomeAvailable false"}));
    EXPECT_FALSE(Heard("ding:sound"));

    // Coming from prepare, the button would sound on becoming available, so the silence here is
    // due to the false in the table.
    world.Run("dispenser.state = 'prepare'; dispenser:setIngredientState({ 'available', false })");
    EXPECT_FALSE(Heard("ding:sound"));
    world.Run("dispenser.state = 'prepare'");
    button->Tick(300);
    world.Run("dispenser.state = 'prepare'");
    // Entering prepare again drops the 300 ms already passed, and the change counts as one from
    // prepare to prepare.
    EXPECT_EQ(button->GetStateTimer().GetTime(), 0);
    EXPECT_EQ(button->GetPreviousState(), IngredientButton::Prepare);
}

TEST_F(IngredientButtonTest, ALoopingSoundOfAStateWinsOverItsOneShotAndATableMayKeepTheStateQuiet) {
    // change is pasted between the parentheses of the script call, so it holds either a quoted
    // state name or a table with the name and a sound flag. A null in heard means that no sound is
    // expected.
    struct Case {
        const char* keys;
        const char* change;
        const char* heard;
        const char* notHeard;
    };
    const Case cases[] = {
        {"prepareLoop = 'hum:sound', prepareSound = 'ping:sound'", "'prepare'", "hum:sound", "ping:sound"},
        {"prepareSound = 'ping:sound'", "'prepare'", "ping:sound", "hum:sound"},
        {"decayLoop = 'rot:sound', decaySound = 'fizz:sound', decayDuration = -1", "'decay'", "rot:sound",
         "fizz:sound"},
        {"prepareSound = 'ping:sound'", "{ 'prepare', false }", nullptr, "ping:sound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // The record outlasts a case: the ping of the second case would otherwise fail the last
        // one, which must not hear it.
        sounds.asked.clear();
        IngredientButton* button = AddButton(c.keys);
        world.Run(std::string("dispenser:setIngredientState(") + c.change + ")");
        if (c.heard) {
            EXPECT_TRUE(Heard(c.heard));
        }
        EXPECT_FALSE(Heard(c.notHeard));
        button->SetObsolete(true);
    }
}

TEST_F(IngredientButtonTest, SwitchingTheButtonOffAndOnReturnsItToItsStateUnlessSwitchedOffTwice) {
    IngredientButton* button = AddButton("prepareDuration = 800");
    world.Run("dispenser.state = 'prepare'; dispenser.usedInGameplay = false");
    EXPECT_EQ(button->GetState(), IngredientButton::Inactive);
    world.Run("dispenser.usedInGameplay = true");
    EXPECT_EQ(button->GetState(), IngredientButton::Prepare);
    // The first switch-off leaves the button inactive, so the second one finds that as the state
    // to come back to, and prepare is lost.
    world.Run("dispenser.usedInGameplay = false; dispenser.usedInGameplay = false; dispenser.usedInGameplay = true");
    EXPECT_EQ(button->GetState(), IngredientButton::Inactive);
}

TEST_F(IngredientButtonTest, TheFrameFollowsTheShownStockAndTheMouseState) {
    IngredientButton* button = AddButton("initialMaxStock = 3, matchStockFrame = true, hideWhenStockEmpty = true");
    button->SetImage(Picture("dispenser", 20, 20, 4));
    button->SetStock(2);
    EXPECT_EQ(button->GetFrame(), 1);
    EXPECT_TRUE(button->IsClickable());
    // With hideWhenStockEmpty a stock of 0 also ends the clicks, although the button's state has
    // not changed.
    button->SetStock(0);
    EXPECT_FALSE(button->IsClickable());

    IngredientButton* pressable = AddButton("matchMouseFrame = true");
    pressable->SetImage(Picture("pressable", 20, 20, 3));
    // The mouse state's own value serves as the frame number, so the picture's frames have to be
    // in the order of those constants.
    for (int state : {Object::MouseStateNone, Object::MouseStateHighlighted, Object::MouseStatePressed}) {
        pressable->SetMouseState(state);
        EXPECT_EQ(pressable->GetFrame(), state);
    }
}

TEST_F(IngredientButtonTest, AButtonHiddenWhileWorkedOnTakesNoClicksDuringTheWork) {
    IngredientButton* button = AddButton("hideWhenWorkedOn = true");
    EXPECT_TRUE(button->IsClickable());
    std::shared_ptr<WorkTask> work = WorkAt(button);
    // The work is started as well as added, so it is under way when the clicks are checked.
    ASSERT_TRUE(level->GetTaskSystem()->StartTask(work, nullptr));
    EXPECT_FALSE(button->IsClickable());
}

TEST_F(IngredientButtonTest, TheStockChecksCountOnlyForAButtonWithStock) {
    // single is the result expected from checkStock and twice the one from checkStockDouble. They
    // need a stock of 1 and of 2, but a maximum of 0 means the button keeps no stock, and then
    // both pass with nothing there.
    struct Case {
        int maxStock;
        int stock;
        bool single;
        bool twice;
    };
    for (const Case& c :
         {Case{0, 0, true, true}, Case{3, 0, false, false}, Case{3, 1, true, false}, Case{3, 2, true, true}}) {
        // Puts both numbers into one label: 31 is a maximum of 3 with a stock of 1.
        SCOPED_TRACE(c.maxStock * 10 + c.stock);
        IngredientButton* button = AddButton("initialMaxStock = " + std::to_string(c.maxStock));
        button->SetStock(c.stock);
        EXPECT_EQ(world.Run("return dispenser:checkStock()").ToBoolean(), c.single);
        EXPECT_EQ(world.Run("return dispenser:checkStockDouble()").ToBoolean(), c.twice);
        button->SetObsolete(true);
    }
}

TEST_F(IngredientButtonTest, TheShownStockRisesWhenTheModifierEndsAndNeedsAModifier) {
    IngredientButton* button = AddButton("");
    button->SetStock(1);
    auto wait = std::make_shared<KX::ModifierDelay>(100);
    ProductAnimations::RunOnLevel(wait);
    // Makes the modifier reachable for the script call below under a global name.
    world.State()->GetGlobals()["wait"] = wait->GetTable();
    EXPECT_TRUE(world.Run("return dispenser:animateIncDisplayStock(2, wait) ~= nil").ToBoolean());
    // The modifier lasts 100 ms, so at 90 the shown stock is still 1. At 120 it has ended and the
    // 2 are added, which makes 3, while the real stock stays at 1.
    AdvanceTo(90);
    EXPECT_EQ(button->GetStock().GetDisplayedValue(), 1);
    AdvanceTo(120);
    EXPECT_EQ(button->GetStock().GetDisplayedValue(), 3);
    EXPECT_EQ(button->GetStock().GetValue(), 1);

    KX::TestSupport::LogCapture log;
    // Without a modifier there is no end to wait for: the call returns nil and logs its name, and
    // the shown stock is still 3 much later.
    EXPECT_TRUE(world.Run("return dispenser:animateIncDisplayStock(2, nil) == nil").ToBoolean());
    EXPECT_TRUE(log.Contains("animateIncDisplayStock"));
    AdvanceTo(300);
    EXPECT_EQ(button->GetStock().GetDisplayedValue(), 3);
}

TEST_F(IngredientButtonTest, AThrownCopyFliesToThePointInTheTargetAndGoes) {
    // Sets the length of the flight, so 250 is halfway and 510 is just past the end.
    world.Run("globalThrowDuration = 500");
    IngredientButton* button = AddButton("");
    button->SetImage(Picture("dispenser", 40, 40));
    button->SetLocation(500.0f, 300.0f);
    KX::SmartPtr<KX::GameNode> tray(new KX::GameNode("tray"));
    // The target is away from the origin, so the two coordinate systems differ. The point 100, 50
    // is meant inside the tray, where the copy ends as its child; on the layer that would be 300,
    // 150.
    tray->SetLocation(200.0f, 100.0f);
    level->GetGameLayer()->AddChild(tray.Get());
    world.State()->GetGlobals()["trayNode"] = tray->GetTable();

    world.Run("thrown = dispenser:throwCopy({ 100, 50, trayNode, false, nil, '' })");
    auto* copy = dynamic_cast<SpriteExt*>(tray->GetLastChild());
    ASSERT_NE(copy, nullptr);
    // What flies is a plain sprite and not a second button, so it brings no states, timers or
    // stock with it.
    EXPECT_FALSE(dynamic_cast<IngredientButton*>(copy));
    EXPECT_TRUE(world.Run("return thrown.ing") == copy->GetTable());
    AdvanceTo(10);
    EXPECT_TRUE(Heard("food_to_tray:sound"));
    AdvanceTo(250);
    EXPECT_FALSE(copy->IsObsolete());
    AdvanceTo(510);
    EXPECT_FLOAT_EQ(copy->GetX(), 100.0f);
    EXPECT_FLOAT_EQ(copy->GetY(), 50.0f);
    EXPECT_TRUE(copy->IsObsolete());
    // The script gets the sprite as ing and the flight as mod, so it can see for itself when the
    // throw is over.
    EXPECT_TRUE(world.Run("return thrown.mod.isDone").ToBoolean());
    EXPECT_FALSE(Heard("food_on_tray:sound"));
}

}  // namespace
