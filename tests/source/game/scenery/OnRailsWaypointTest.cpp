// The rails' waypoints: what a description sets and what it leaves to the
// on-rails object, the repairs of inconsistent durations, the animations each
// switch builds, the script properties, and the one action, which takes a
// station's stock one unit a step and offers the player the tip once.

#include "source/game/scenery/OnRailsWaypoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "source/cm/objects/Animation.h"
#include "source/game/profile/Player.h"
#include "tests/source/cm/objects/ObjectTestSupport.h"

namespace {

// Waypoints are built from description text or directly in code, then examined through their
// public fields and getters. The sound recorder lets the action tests count what was played
// without looking into the waypoint.
class OnRailsWaypointTest : public CmTest::ObjectFixture {
protected:
    // Takes the whole description, class included, so a test can choose the name by which its
    // scripts address the waypoint. The cast gives null for another class.
    OnRailsWaypoint* Waypoint(const std::string& description) {
        return dynamic_cast<OnRailsWaypoint*>(Add(description));
    }
    // The count covers the whole test so far, not just the last action, so callers compare it with
    // a running total.
    int Heard(const std::string& sound) const {
        return static_cast<int>(std::count(sounds.asked.begin(), sounds.asked.end(), sound));
    }

    CmTest::SoundRecorder sounds;
};

TEST_F(OnRailsWaypointTest, AWaypointWithoutKeysLeavesEverythingToTheObject) {
    OnRailsWaypoint* w = Waypoint("{ class = 'OnRailsWaypoint', name = 'plain', defaultAnimation = 'perch' }");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isEnabled);
    EXPECT_FALSE(w->IsActionWaypoint());
    EXPECT_STREQ(w->waypointType.c_str(), "default");
    EXPECT_FALSE(w->enableCustomIdleParams);
    EXPECT_FALSE(w->enableCustomInteractionParams);
    // Null here means that the waypoint has no idle animation of its own. The start animation
    // below is different: it is built for a described waypoint without any switch.
    EXPECT_EQ(w->GetIdleAnimation(), nullptr);
    EXPECT_EQ(w->GetOnClickAnimation(), nullptr);
    ASSERT_NE(w->GetStartAnimation(), nullptr);
    EXPECT_STREQ(w->GetStartAnimation()->animation.c_str(), "perch");
    EXPECT_EQ(w->GetStartAnimation()->cycles, 1);
    EXPECT_EQ(w->startAnimationWaitTime, 1000);
    EXPECT_FALSE(w->customOccasionalSoundEnabled);
    // -1 marks a waypoint that belongs to no path. Setting up an object's path replaces it with 0
    // for home or with numbers from 1.
    EXPECT_EQ(w->GetPathIndex(), -1);
    // Read only under its switch: the built values stay.
    EXPECT_FLOAT_EQ(w->idleFloor, 0.0f);
    EXPECT_EQ(w->GetIdleFloorInt(), 0);
    // The default "Auto" applies only when enableCustomIdleParams is on; without it the text stays
    // empty.
    EXPECT_TRUE(w->idleDirection.IsEmpty());
    // The click action's key default names no action.
    EXPECT_STREQ(w->customOnClickAction.c_str(), "Go home");
    EXPECT_STREQ(w->GetTable().Get("className").ToString().c_str(), "OnRailsWaypoint");

    // Made in code: placed, with no start animation.
    KX::SmartPtr<OnRailsWaypoint> made(new OnRailsWaypoint(30.0f, -4.0f));
    // This constructor takes only a position and reads no description, which is why
    // GetStartAnimation gives null here and callers must check for it.
    EXPECT_FLOAT_EQ(made->GetX(), 30.0f);
    EXPECT_FLOAT_EQ(made->GetY(), -4.0f);
    EXPECT_EQ(made->GetStartAnimation(), nullptr);
    EXPECT_EQ(made->GetPathIndex(), -1);
}

TEST_F(OnRailsWaypointTest, CustomIdleParametersTakeTheirKeyDefaultsAndDurationsAreRepairedOnce) {
    struct Case {
        const char* keys;
        float min, max;
    };
    // The maximum is first raised to 0 and then caps the minimum. So 6000 against 4000 gives 4000
    // for both, and a maximum of -5 becomes 0 and pulls the default minimum of 2000 down with it.
    // A minimum of -50 is raised to 0 and leaves the maximum alone.
    const Case cases[] = {
        {"", 2000.0f, 5000.0f},
        {"idleMinDuration = 6000, idleMaxDuration = 4000", 4000.0f, 4000.0f},
        {"idleMaxDuration = -5", 0.0f, 0.0f},
        {"idleMinDuration = -50", 0.0f, 5000.0f},
    };
    for (const Case& c : cases) {
        OnRailsWaypoint* w =
            Waypoint(std::string("{ class = 'OnRailsWaypoint', enableCustomIdleParams = true, ") + c.keys + " }");
        ASSERT_NE(w, nullptr);
        EXPECT_FLOAT_EQ(w->idleMinDuration, c.min) << c.keys;
        EXPECT_FLOAT_EQ(w->idleMaxDuration, c.max) << c.keys;
        EXPECT_FLOAT_EQ(w->idleFloor, 0.0f) << c.keys;
        EXPECT_STREQ(w->idleDirection.c_str(), "Auto") << c.keys;
    }
    // Without the switch the keys are not read, but the repair still runs.
    OnRailsWaypoint* off = Waypoint("{ class = 'OnRailsWaypoint', idleFloor = 3, idleMaxDuration = 1 }");
    EXPECT_FLOAT_EQ(off->idleFloor, 0.0f);
    // The key's 1 was ignored, so the built-in 5000 remains.
    EXPECT_FLOAT_EQ(off->idleMaxDuration, 5000.0f);

    // The properties assign as given: no later repair.
    OnRailsWaypoint* w = Waypoint(
        "{ class = 'OnRailsWaypoint', name = 'perch', enableCustomIdleParams = true, "
        "idleFloor = 12.75 }");
    EXPECT_DOUBLE_EQ(world.Run("return perch.idleFloor").ToNumber(), 12.75);
    EXPECT_EQ(w->GetIdleFloorInt(), 12);
    // Script writes skip the repair made on reading, so a minimum of 9000 can stand above a
    // maximum of 10. Code that picks a duration cannot assume they are in order.
    world.Run("perch.idleMinDuration = 9000; perch.idleMaxDuration = 10; perch.idleFloor = -3.9");
    EXPECT_FLOAT_EQ(w->idleMinDuration, 9000.0f);
    EXPECT_FLOAT_EQ(w->idleMaxDuration, 10.0f);
    // The integer floor is cut towards zero: -3.9 gives -3, not -4.
    EXPECT_EQ(w->GetIdleFloorInt(), -3);
    world.Run("perch.idleFloor = 1e30");
    // Large values are clamped before the conversion. The limit is the largest float below 2^31,
    // because 2147483647 itself has no exact float and would round up to a value that overflows
    // the integer.
    EXPECT_EQ(w->GetIdleFloorInt(), 2147483520);
}

TEST_F(OnRailsWaypointTest, EachAnimationIsBuiltOnlyUnderItsSwitches) {
    struct Case {
        const char* keys;
        bool idle, click;
    };
    // The click animation needs both the interaction switch and the exact action text. Switching
    // interaction on alone leaves the action at "Go home", which builds none.
    const Case cases[] = {
        {"enableCustomIdleAnim = true", true, false},
        {"customEnableInteraction = true, customOnClickAction = 'Play animation'", false, true},
        {"customEnableInteraction = false, customOnClickAction = 'Play animation'", false, false},
        {"customEnableInteraction = true, customOnClickAction = 'play animation'", false, false},
        {"customEnableInteraction = true", false, false},
    };
    for (const Case& c : cases) {
        OnRailsWaypoint* w = Waypoint(std::string("{ class = 'OnRailsWaypoint', ") + c.keys + " }");
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->GetIdleAnimation() != nullptr, c.idle) << c.keys;
        EXPECT_EQ(w->GetOnClickAnimation() != nullptr, c.click) << c.keys;
    }
    OnRailsWaypoint* w = Waypoint(
        "{ class = 'OnRailsWaypoint', defaultAnimation = 'sit', enableCustomIdleAnim = true, idleAnimationCycles = 0, "
        "startAnimationName = 'grab', startAnimationCycles = 0, startAnimationRange = { x = 4 } }");
    EXPECT_STREQ(w->GetIdleAnimation()->animation.c_str(), "sit");
    // The idle section turns 0 cycles into -1, but the start section keeps them. The two must not
    // be read through the same rule.
    EXPECT_EQ(w->GetIdleAnimation()->cycles, -1);
    EXPECT_STREQ(w->GetStartAnimation()->animation.c_str(), "grab");
    EXPECT_EQ(w->GetStartAnimation()->cycles, 0) << "a start of 0 cycles stays 0";
    // The range of x = 4 in the description is ignored, so the start animation begins at its
    // default frame 1.
    EXPECT_EQ(w->GetStartAnimation()->startFrame, 1) << "the start has no range keys";
}

TEST_F(OnRailsWaypointTest, TheOccasionalSoundNeedsANameAndItsMinimumStaysBelowItsMaximum) {
    // The minimum of 12000 is cut to the default maximum of 10000 even though the missing name
    // switches the sound off.
    OnRailsWaypoint* nameless = Waypoint(
        "{ class = 'OnRailsWaypoint', customOccasionalSoundEnabled = true, customOccasionalSoundMinDelay = 12000 }");
    EXPECT_FALSE(nameless->customOccasionalSoundEnabled);
    EXPECT_FLOAT_EQ(nameless->customOccasionalSoundMinDelay, 10000.0f);
    EXPECT_FLOAT_EQ(nameless->customOccasionalSoundMaxDelay, 10000.0f);
    // With -20 below -10 the pair is already in order and is left as given. Unlike the idle
    // durations, these delays are not raised to 0.
    OnRailsWaypoint* named = Waypoint(
        "{ class = 'OnRailsWaypoint', customOccasionalSoundEnabled = true, customOccasionalSound = 'chirp', "
        "customOccasionalSoundMinDelay = -20, customOccasionalSoundMaxDelay = -10 }");
    EXPECT_TRUE(named->customOccasionalSoundEnabled);
    EXPECT_FLOAT_EQ(named->customOccasionalSoundMinDelay, -20.0f) << "no lower bound";
}

// Adds a station with two units of stock and an action waypoint. The tests choose the action and
// its target by script, so one waypoint can be tried with several combinations.
class StealRestockTest : public OnRailsWaypointTest {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests may use the three
    // pointers without checking them.
    void SetUp() override {
        player = GetCurrentGamePlayer();
        ASSERT_NE(player, nullptr);
        dispenser = Add("{ class = 'Object', name = 'dispenser', values = { initialMaxStock = 2 } }");
        Add("{ class = 'Object', name = 'poster' }");
        // The description sets only the initial maximum. The reset fills the stock from it, giving
        // the 2 units that the tests count down from.
        dispenser->ResetStock();
        ASSERT_EQ(dispenser->GetStock().GetValue(), 2);
        waypoint = Waypoint(
            "{ class = 'OnRailsWaypoint', name = 'sink', waypointType = 'action', "
            "actionSound = 'rummage' }");
        ASSERT_NE(waypoint, nullptr);
    }

    Player* player = nullptr;
    Object* dispenser = nullptr;
    OnRailsWaypoint* waypoint = nullptr;
    const KX::utf8string tip{"RACCOON_TIP"};
};

// Follows the stock from 2 to 1 to 0 and then one call beyond, checking after each step whether
// the waypoint reports its action as finished.
TEST_F(StealRestockTest, EachStepTakesOneUnitUntilTheStationIsEmptyAndTheTipIsOfferedOnce) {
    world.Run("sink.actionType = 'StealRestock'; sink.actionObject = 'dispenser'");
    EXPECT_FALSE(player->IsNeverShowHint(tip));
    // The tip opens as the hint dialog, which records it as shown.
    ASSERT_NE(world.ShowProbeScene(), nullptr);
    // The scene and the dialog entry have to exist before the first action, since that is when the
    // tip opens and gets recorded for the player.
    world.Run("dialogs = dialogs or {}; dialogs.hint = { class = 'HintDialog' }");

    waypoint->PerformAction();
    EXPECT_EQ(dispenser->GetStock().GetValue(), 1);
    EXPECT_EQ(dispenser->GetStock().GetDisplayedValue(), 1) << "the display drops at once";
    EXPECT_FALSE(waypoint->IsActionFinished());
    EXPECT_TRUE(player->IsNeverShowHint(tip)) << "the tip was offered";

    waypoint->PerformAction();
    EXPECT_EQ(dispenser->GetStock().GetValue(), 0);
    EXPECT_EQ(dispenser->GetStock().GetDisplayedValue(), 0);
    // The action is finished by the very step that takes the last unit, so no extra call is needed
    // to find the station empty.
    EXPECT_TRUE(waypoint->IsActionFinished());

    // Emptied: only the sound, and the waypoint says so again.
    waypoint->SetActionFinished(false);
    // The flag was cleared by hand, so finding it set again shows that the empty station itself
    // reports the end. The stock stays at 0 and does not go negative.
    waypoint->PerformAction();
    EXPECT_EQ(dispenser->GetStock().GetValue(), 0);
    EXPECT_TRUE(waypoint->IsActionFinished());
    // Three calls gave three sounds, the one on the empty station included.
    EXPECT_EQ(Heard("rummage"), 3);
}

TEST_F(StealRestockTest, WithoutAStockedTargetOnlyTheSoundPlays) {
    // The first three setups have the right action but an empty target, an unknown one, or an
    // object without stock. The last two name the real station but have an action type in the
    // wrong case or none at all.
    const char* setups[] = {
        "sink.actionType = 'StealRestock'; sink.actionObject = ''",
        "sink.actionType = 'StealRestock'; sink.actionObject = 'nowhere'",
        "sink.actionType = 'StealRestock'; sink.actionObject = 'poster'",
        "sink.actionType = 'stealrestock'; sink.actionObject = 'dispenser'",
        "sink.actionType = ''; sink.actionObject = 'dispenser'",
    };
    int played = 0;
    for (const char* setup : setups) {
        world.Run(setup);
        waypoint->PerformAction();
        // The recorder is not cleared between setups, so the expected count grows by one with each
        // call.
        EXPECT_EQ(Heard("rummage"), ++played) << setup;
        EXPECT_EQ(dispenser->GetStock().GetValue(), 2) << setup;
        // A missing or unstocked target does not count as finished, in contrast to a station that
        // has been emptied. Code that waits for the flag would not see it set by these calls.
        EXPECT_FALSE(waypoint->IsActionFinished()) << setup;
        EXPECT_FALSE(player->IsNeverShowHint(tip)) << setup;
    }
}

}  // namespace
