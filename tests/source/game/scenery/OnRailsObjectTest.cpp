// The on-rails object before it moves: its settings with their repairs, the
// animations it builds, how it shows itself after setup, the path and the
// transitions it collects from the level, and its script members.

#include "source/game/scenery/OnRailsObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/cm/objects/Animation.h"
#include "source/game/shift/ShiftSearch.h"
#include "tests/source/cm/objects/ObjectTestSupport.h"

namespace {

// The tests describe an object in Lua text, let the inherited fixture add it to a level, and then
// compare the C++ getters with what the keys should give. Scripts run through world reach the same
// object by its name, so a change made on one side can be checked on the other.
class OnRailsObjectTest : public CmTest::ObjectFixture {
protected:
    // The keys are spliced in behind a fixed class and name, and an empty string is fine because
    // Lua accepts a trailing comma in a table. The name stays 'bird', which the scripts and the
    // transitions below rely on. The cast gives null when the result is no OnRailsObject.
    OnRailsObject* Rails(const std::string& keys) {
        return dynamic_cast<OnRailsObject*>(Add("{ class = 'OnRailsObject', name = 'bird', " + keys + " }"));
    }
    // Joins name and path index into texts such as "A=1", so that one vector comparison checks
    // membership, order and numbering together.
    std::vector<std::string> PathNames(const OnRailsObject* object) const {
        std::vector<std::string> names;
        for (const auto& waypoint : object->GetPathWaypoints())
            names.push_back(waypoint->GetName().Bytes() + "=" + std::to_string(waypoint->GetPathIndex()));
        return names;
    }
};

TEST_F(OnRailsObjectTest, WithoutKeysEverySettingTakesItsDefault) {
    OnRailsObject* o = Rails("");
    ASSERT_NE(o, nullptr);
    const OnRailsObject::Settings& s = o->GetSettings();
    EXPECT_TRUE(o->IsMovementEnabled());
    EXPECT_STREQ(s.defaultMoveMode.c_str(), "Fly");
    EXPECT_STREQ(s.sequenceMode.c_str(), "In order");
    // The default depends on homeWaypoint: with one named the mode is "Random", as the repair and
    // path tests show.
    EXPECT_STREQ(s.homeMode.c_str(), "Never") << "no home waypoint to go to";
    EXPECT_EQ(s.homeModeRandomness, 50);
    EXPECT_FLOAT_EQ(s.defaultFlySpeed, 56.0f);
    EXPECT_FLOAT_EQ(s.defaultFlyCurve, 180.0f);
    // On the ground, not lifted out of sight.
    EXPECT_EQ(s.defaultFlyFloor, 0);
    EXPECT_EQ(s.defaultIdleFloor, 0);
    EXPECT_STREQ(s.defaultIdleDirection.c_str(), "Prediction");
    EXPECT_FLOAT_EQ(s.defaultMinIdleDuration, 1000.0f);
    EXPECT_FLOAT_EQ(s.defaultMaxIdleDuration, 5000.0f);
    EXPECT_FLOAT_EQ(s.defaultWalkSpeed, 150.0f);
    EXPECT_FLOAT_EQ(s.defaultTeleportDelay, 1000.0f);
    EXPECT_STREQ(s.defaultOnClickAction.c_str(), "Do nothing");
    // The switch defaults to on, but an empty sound name turns it off again, so the stored value
    // differs from the key's default.
    EXPECT_FALSE(s.defaultOccasionalSoundEnabled) << "on by default, but there is no sound";
    EXPECT_EQ(o->GetState(), OnRailsObject::kStanding);
    EXPECT_FALSE(o->IsStarted());
    EXPECT_TRUE(o->IsOnRailsObjectEnabled());
    EXPECT_EQ(o->GetDirection(), OnRailsObject::kDown);
    // A fresh object holds this marker instead of a time, which keeps "never played" apart from a
    // timer that has run.
    EXPECT_EQ(o->GetOccasionalSoundTimer(), OnRailsObject::kSoundNeverPlayed);
    EXPECT_TRUE(o->GetPingPongDirection().IsEmpty());
    EXPECT_TRUE(o->IsVisible());
    EXPECT_FALSE(o->IsClickable());
    EXPECT_STREQ(o->GetTable().Get("className").ToString().c_str(), "OnRailsObject");
}

// Rows give the keys and the values expected after reading and repair. A fresh object is made for
// each row, so no repair carries over to the next one.
TEST_F(OnRailsObjectTest, SettingsAreRepairedWhereTheyContradictThemselves) {
    struct Case {
        const char* keys;
        int randomness;
        const char* homeMode;
        float minIdle, maxIdle, teleport;
    };
    // Randomness is held to 0..100, so 250 gives 100 and -5 gives 0. Without a home waypoint the
    // mode is forced to "Never", while with one even the unknown text 'sometimes' is kept. For the
    // idle times the maximum is first raised to 0 and then caps the minimum: a maximum of -1
    // becomes 0 and pulls the default minimum of 1000 down to 0, and 6000 against 5000 gives 5000
    // for both. A delay of the wrong type falls back to 1000 and is not treated as 0.
    const Case cases[] = {
        {"homeModeRandomness = 250, homeWaypoint = 'nest'", 100, "Random", 1000, 5000, 1000},
        {"homeModeRandomness = -5, homeMode = 'Always', homeWaypoint = 'nest'", 0, "Always", 1000, 5000, 1000},
        {"homeMode = 'Always', homeModeRandomness = 80", 80, "Never", 1000, 5000, 1000},
        {"homeMode = 'sometimes'", 50, "Never", 1000, 5000, 1000},
        {"homeMode = 'sometimes', homeWaypoint = 'nest'", 50, "sometimes", 1000, 5000, 1000},
        {"defaultMinIdleDuration = 6000, defaultMaxIdleDuration = 5000", 50, "Never", 5000, 5000, 1000},
        {"defaultMaxIdleDuration = -1", 50, "Never", 0, 0, 1000},
        {"defaultMinIdleDuration = -7", 50, "Never", 0, 5000, 1000},
        {"defaultTeleportDelay = -300", 50, "Never", 1000, 5000, 0},
        {"defaultTeleportDelay = 'soon'", 50, "Never", 1000, 5000, 1000},
    };
    for (const Case& c : cases) {
        OnRailsObject* o = Rails(c.keys);
        ASSERT_NE(o, nullptr) << c.keys;
        const OnRailsObject::Settings& s = o->GetSettings();
        EXPECT_EQ(s.homeModeRandomness, c.randomness) << c.keys;
        EXPECT_STREQ(s.homeMode.c_str(), c.homeMode) << c.keys;
        EXPECT_FLOAT_EQ(s.defaultMinIdleDuration, c.minIdle) << c.keys;
        EXPECT_FLOAT_EQ(s.defaultMaxIdleDuration, c.maxIdle) << c.keys;
        EXPECT_FLOAT_EQ(s.defaultTeleportDelay, c.teleport) << c.keys;
    }

    // Naming a sound is enough to have it enabled, since the switch is on by default. No maximum
    // delay is given, so the minimum of 12000 is cut to the default maximum of 10000.
    const OnRailsObject::Settings& sound =
        Rails("defaultOccasionalSound = 'tweet', defaultOccasionalSoundMinDelay = 12000")->GetSettings();
    EXPECT_TRUE(sound.defaultOccasionalSoundEnabled);
    EXPECT_FLOAT_EQ(sound.defaultOccasionalSoundMinDelay, 10000.0f);
    // An explicit true does not help without a name: the empty sound still switches the setting
    // off.
    EXPECT_FALSE(Rails("defaultOccasionalSoundEnabled = true, defaultOccasionalSound = ''")
                     ->GetSettings()
                     .defaultOccasionalSoundEnabled);

    // The backstage position is read from its nested table and is independent of the object's own
    // x and y.
    const OnRailsObject::Settings& backstage =
        Rails("x = 5, y = 6, objectBackstagePosition = { x = -200, y = 310 }")->GetSettings();
    EXPECT_FLOAT_EQ(backstage.objectBackstagePosition.x, -200.0f);
    EXPECT_FLOAT_EQ(backstage.objectBackstagePosition.y, 310.0f);
    // Without that table the dotted key falls back to the description's own x and y, so the
    // backstage position is the place where the object was put.
    const OnRailsObject::Settings& flat = Rails("x = 5, y = 6")->GetSettings();
    EXPECT_FLOAT_EQ(flat.objectBackstagePosition.x, 5.0f);
    EXPECT_FLOAT_EQ(flat.objectBackstagePosition.y, 6.0f);
}

// Only the two exact texts start a direction. The comparison is case-sensitive, and "Reversed"
// alone is not a ping pong, so both of those leave the direction empty while the mode text itself
// is stored unchanged.
TEST_F(OnRailsObjectTest, ThePingPongDirectionFollowsTheExactSequenceText) {
    struct Case {
        const char* mode;
        const char* direction;
    };
    for (const Case& c : {Case{"Ping pong", "forwards"}, Case{"Reversed ping pong", "backwards"}, Case{"ping pong", ""},
                          Case{"Reversed", ""}}) {
        OnRailsObject* o = Rails(std::string("sequenceMode = '") + c.mode + "'");
        EXPECT_STREQ(o->GetPingPongDirection().c_str(), c.direction) << c.mode;
        EXPECT_STREQ(o->GetSettings().sequenceMode.c_str(), c.mode);
    }
}

// One description mixes given, zero and missing keys, so each section shows a different fallback
// for its name or cycle count.
TEST_F(OnRailsObjectTest, AnimationsComeFromTheirSectionsAndTheClickOneOnlyWithInteraction) {
    OnRailsObject* o = Rails(
        "defaultAnimation = 'raccoon', idleAnimationCycles = 0, flyAnimationName = 'leap', "
        "walkAnimationFrameTime = 40");
    ASSERT_NE(o->GetIdleAnimation(), nullptr);
    EXPECT_STREQ(o->GetIdleAnimation()->animation.c_str(), "raccoon");
    // 0 cycles in the description are stored as -1, the value for an endless run.
    EXPECT_EQ(o->GetIdleAnimation()->cycles, -1);
    EXPECT_STREQ(o->GetFlyAnimation()->animation.c_str(), "leap");
    EXPECT_EQ(o->GetFlyAnimation()->cycles, -1);
    // With no name of its own the take-off uses defaultAnimation, whereas the fly section above
    // keeps its own 'leap'.
    EXPECT_STREQ(o->GetPreFlyAnimation()->animation.c_str(), "raccoon");
    // Take-off and landing default to a single cycle, unlike the endless idle and fly animations.
    // They have to end, because their onFinished callbacks carry the movement on.
    EXPECT_EQ(o->GetPreFlyAnimation()->cycles, 1);
    EXPECT_EQ(o->GetPostFlyAnimation()->cycles, 1);
    // The walk animation does not fall back to defaultAnimation: its name stays empty although
    // 'raccoon' is set. The other walk keys are still read.
    EXPECT_TRUE(o->GetWalkAnimation()->animation.IsEmpty());
    EXPECT_EQ(o->GetWalkAnimation()->frameTime, 40);
    // The ends of the take-off and the landing hand on to the movement.
    EXPECT_TRUE(static_cast<bool>(o->GetPreFlyAnimation()->onFinished));
    EXPECT_TRUE(static_cast<bool>(o->GetPostFlyAnimation()->onFinished));
    // The idle animation runs endlessly here and carries no callback, so its end drives nothing.
    EXPECT_FALSE(static_cast<bool>(o->GetIdleAnimation()->onFinished));
    EXPECT_EQ(o->GetOnClickAnimation(), nullptr);

    // A click animation exists only once interaction is enabled, so code using GetOnClickAnimation
    // has to expect null otherwise. It plays once and has an end callback, like the take-off and
    // the landing.
    OnRailsObject* clickable = Rails("defaultEnableInteraction = true, onClickAnimationName = 'hiss'");
    ASSERT_NE(clickable->GetOnClickAnimation(), nullptr);
    EXPECT_STREQ(clickable->GetOnClickAnimation()->animation.c_str(), "hiss");
    EXPECT_EQ(clickable->GetOnClickAnimation()->cycles, 1);
    EXPECT_TRUE(static_cast<bool>(clickable->GetOnClickAnimation()->onFinished));
}

TEST_F(OnRailsObjectTest, SetupLeavesTheObjectShownAndClickableAsItsSettingsSay) {
    struct Case {
        const char* keys;
        bool visible, clickable, moving;
    };
    // Which key decides about clicks depends on movement. A moving object is clickable only with
    // defaultEnableInteraction, while a fixed one follows enableOnClick, which is on by default.
    // In the last row 'no' is a text and not a boolean, so enableMovement keeps its default of
    // true.
    const Case cases[] = {
        {"", true, false, true},
        {"hideObjectBeforeGameplay = true", false, false, true},
        {"enableMovement = false", true, true, false},
        {"enableMovement = false, enableOnClick = false", true, false, false},
        {"defaultEnableInteraction = true", true, true, true},
        {"enableMovement = 'no'", true, false, true},
    };
    for (const Case& c : cases) {
        OnRailsObject* o = Rails(c.keys);
        EXPECT_EQ(o->IsVisible(), c.visible) << c.keys;
        EXPECT_EQ(o->IsClickable(), c.clickable) << c.keys;
        EXPECT_EQ(o->IsMovementEnabled(), c.moving) << c.keys;
        EXPECT_EQ(o->GetState(), OnRailsObject::kStanding) << c.keys;
    }
}

// The level gets real waypoints, a disabled one and an object of another class, so that the list
// passed in can hold a bad entry of several kinds.
TEST_F(OnRailsObjectTest, ThePathKeepsEachEnabledLevelWaypointOnceNumberedWithoutGaps) {
    for (const char* name : {"A", "B", "C", "D", "nest", "gate"})
        Add(std::string("{ class = 'OnRailsWaypoint', name = '") + name + "', x = 10, y = 20 }");
    Add("{ class = 'OnRailsWaypoint', name = 'off', isEnabled = false }");
    Add("{ class = 'Object', name = 'poster' }");
    OnRailsObject* o = Rails("homeWaypoint = 'nest', exitWaypoint = 'nowhere'");

    // The second 'A' is a duplicate, 'off' is disabled, 'poster' is no waypoint, 'missing' names
    // nothing and 7 is no name. They are skipped without using up a number, so B follows A as 2
    // and C becomes 3.
    world.Run("bird:setupPathWaypoints({ 'A', 'A', 'off', 'poster', 'B', 'missing', 7, 'C' })");
    EXPECT_EQ(PathNames(o), (std::vector<std::string>{"A=1", "B=2", "C=3"}));
    ASSERT_NE(o->GetHomeWaypoint(), nullptr);
    EXPECT_EQ(o->GetHomeWaypoint()->GetName(), KX::utf8string("nest"));
    // Home is resolved by the same call but stays outside the path. Its index is 0, while path
    // waypoints count from 1.
    EXPECT_EQ(o->GetHomeWaypoint()->GetPathIndex(), 0);
    EXPECT_EQ(o->GetExitWaypoint(), nullptr) << "an exit that names nothing stays empty";
    EXPECT_STREQ(o->GetSettings().homeMode.c_str(), "Random");

    // A second call appends to the path.
    world.Run("bird:setupPathWaypoints({ 'B', 'D' })");
    // 'B' is already in the path and keeps its 2. 'D' continues the count at 4, so numbering does
    // not restart with the second call.
    EXPECT_EQ(PathNames(o), (std::vector<std::string>{"A=1", "B=2", "C=3", "D=4"}));

    // The object holds its waypoints: one the level lets go of stays usable.
    KX::SmartPtr<KX::GameNode> keep(ShiftSearch::GetWaypoint(*level, KX::utf8string("A")));
    // The local reference carries the waypoint through the detach and is then dropped, so that it
    // cannot be what keeps A alive. Were it still set, the last check would prove nothing about
    // the object's own reference.
    KX::GameNode::Detach(keep.Get());
    keep = nullptr;
    EXPECT_EQ(o->GetPathWaypoints()[0]->GetName(), KX::utf8string("A"));
}

// Two of the five transitions match. 'Bird' differs in case, 'cat' is another object, and t5 names
// no object at all.
TEST_F(OnRailsObjectTest, OnlyTransitionsNamingThisObjectExactlyAreCollectedInLevelOrder) {
    OnRailsObject* o = Rails("");
    Add("{ class = 'OnRailsTransition', name = 't1', onRailsObject = 'bird', waypointA = 'A', waypointB = 'B' }");
    Add("{ class = 'OnRailsTransition', name = 't2', onRailsObject = 'Bird', waypointA = 'A', waypointB = 'B' }");
    Add("{ class = 'OnRailsTransition', name = 't3', onRailsObject = 'cat', waypointA = 'A', waypointB = 'B' }");
    Add("{ class = 'OnRailsTransition', name = 't4', onRailsObject = 'bird', waypointA = 'B', waypointB = 'A' }");
    Add("{ class = 'OnRailsTransition', name = 't5', waypointA = 'B', waypointB = 'A' }");
    world.Run("bird:setupWaypointTransitions()");
    std::vector<std::string> names;
    for (const auto& transition : o->GetTransitions()) names.push_back(transition->GetName().Bytes());
    // The layer's own order, whatever the order of adding was.
    std::vector<std::string> layerOrder;
    // The expected order is taken from the layer's children and not written down as t1, t4,
    // because the order of adding need not be the order of the children.
    for (KX::GameNode::ChildIterator child(level->GetGameLayer()); child; ++child)
        if (child->GetName() == "t1" || child->GetName() == "t4") layerOrder.push_back(child->GetName().Bytes());
    EXPECT_EQ(names, layerOrder);
    // Guards the comparison above, which would also pass if both lists were empty.
    EXPECT_EQ(names.size(), 2u);
}

// Runs as one sequence on a single object, so later steps build on the state left by earlier ones,
// such as the position set by startAtHomeCall.
TEST_F(OnRailsObjectTest, ScriptMembersReadAndSwitchTheObject) {
    Add("{ class = 'OnRailsWaypoint', name = 'nest', x = 70, y = 80 }");
    OnRailsObject* o = Rails("x = 1, y = 2, homeWaypoint = 'nest'");
    EXPECT_EQ(world.Run("return bird.direction").ToString(), KX::utf8string("down"));
    // The script can read the direction, but assigning to it does not reach the object, which
    // still faces down afterwards.
    world.Run("bird.direction = 'up'");
    EXPECT_EQ(o->GetDirection(), OnRailsObject::kDown);
    // No target exists before the object has started to move, so scripts must expect nil here.
    EXPECT_TRUE(world.Run("return bird.targetWaypoint == nil").ToBoolean());
    EXPECT_EQ(world.Run("return bird.onClickAnimationDuration").ToNumber(), 1000.0);
    world.Run(
        "bird.clickableDuringMovement = true; bird.usingOnrailsObjectSelector = true; "
        "bird.onClickAnimationDuration = 250");
    EXPECT_TRUE(o->IsClickableDuringMovement());
    EXPECT_TRUE(o->IsUsingSelector());
    EXPECT_EQ(o->GetOnClickAnimationDuration(), 250);

    // Home is known only once the path is set up.
    world.Run("bird:startAtHomeCall()");
    // The object has not moved: homeWaypoint is only a name until setupPathWaypoints looks it up.
    EXPECT_FLOAT_EQ(o->GetX(), 1.0f);
    // An empty list is enough to resolve home, after which startAtHomeCall puts the object on the
    // nest at 70, 80 at once. The goToPosition call does not change the position within the same
    // step, so 5, 5 must not show up below.
    world.Run("bird:setupPathWaypoints({}); bird:startAtHomeCall(); bird:goToPosition({ x = 5, y = 5 })");
    EXPECT_FLOAT_EQ(o->GetX(), 70.0f);
    EXPECT_FLOAT_EQ(o->GetY(), 80.0f);

    // Disabling hides the object immediately, but enabling it again only sets the flag. Code that
    // needs it visible right after the call cannot rely on this method.
    world.Run("bird:setOnRailsObjectEnabled(false)");
    EXPECT_FALSE(o->IsOnRailsObjectEnabled());
    EXPECT_FALSE(o->IsVisible());
    EXPECT_FALSE(world.Run("return bird:isOnRailsObjectEnabled()").ToBoolean());
    world.Run("bird:setOnRailsObjectEnabled(true)");
    EXPECT_TRUE(o->IsOnRailsObjectEnabled());
    EXPECT_FALSE(o->IsVisible()) << "showing is the tick's business";
}

}  // namespace
