// The rails' transitions: a transition named only by its object and its two
// waypoints flies its leg with its own parameters, serves the way back only
// when asked, and builds its three animations from its own keys.

#include "source/game/scenery/OnRailsTransition.h"

#include <gtest/gtest.h>

#include <string>

#include "source/cm/objects/Animation.h"
#include "tests/source/cm/objects/ObjectTestSupport.h"

namespace {

// The transitions are built from description text and inspected directly. No object or waypoint is
// added with them, so their references to these are checked purely as names.
class OnRailsTransitionTest : public CmTest::ObjectFixture {
protected:
    // Fixes the object and the two ends of the leg, so that a test passes only the keys it is
    // about. The result is null if the added object is no OnRailsTransition.
    OnRailsTransition* Transition(const std::string& keys) {
        return dynamic_cast<OnRailsTransition*>(Add(
            "{ class = 'OnRailsTransition', onRailsObject = 'bird', waypointA = 'A', waypointB = 'B', " + keys + " }"));
    }
};

TEST_F(OnRailsTransitionTest, ABareTransitionFliesItsLegWithItsOwnParameters) {
    OnRailsTransition* t = Transition("defaultAnimation = 'glide'");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->enabled);
    EXPECT_STREQ(t->onRailsObject.c_str(), "bird");
    EXPECT_TRUE(t->enableCustomMoveMode);
    EXPECT_TRUE(t->enableCustomMoveParams);
    EXPECT_STREQ(t->customMoveMode.c_str(), "Fly");
    EXPECT_FLOAT_EQ(t->customFlySpeed, 56.0f);
    EXPECT_EQ(t->customFlyFloor, 0);
    EXPECT_FLOAT_EQ(t->customFlyCurve, 180.0f);
    EXPECT_FLOAT_EQ(t->customWalkSpeed, 150.0f);
    EXPECT_FLOAT_EQ(t->customTeleportDelay, 1000.0f);
    // The custom take-off and landing are switched off by default, yet both animations are built
    // all the same. A non-null animation therefore does not mean that its switch is on.
    EXPECT_FALSE(t->enableCustomPreFlyAnimation);
    EXPECT_FALSE(t->enableCustomPostFlyAnimation);
    EXPECT_FALSE(t->customPreFlyAnimEnabled);
    // All three animations are built, named after the transition's own animation.
    for (Animation* animation : {t->GetFlyAnimation(), t->GetPreFlyAnimation(), t->GetPostFlyAnimation()}) {
        ASSERT_NE(animation, nullptr);
        EXPECT_STREQ(animation->animation.c_str(), "glide");
    }
    // The flight loops for as long as the leg lasts, while take-off and landing play once.
    EXPECT_EQ(t->GetFlyAnimation()->cycles, -1);
    EXPECT_EQ(t->GetPreFlyAnimation()->cycles, 1);
    EXPECT_EQ(t->GetPostFlyAnimation()->cycles, 1);
    EXPECT_STREQ(t->GetTable().Get("className").ToString().c_str(), "OnRailsTransition");
}

// The keys are stored even where a switch is off: with enableCustomMoveParams false, the mode and
// floor are still read. A waypoint differs, as it reads its idle keys only under their switch.
TEST_F(OnRailsTransitionTest, KeysAreReadAsGivenAndZeroCyclesRunEndlessly) {
    OnRailsTransition* t = Transition(
        "enabled = false, enableReverseDirection = true, enableCustomMoveParams = false, customMoveMode = 'Walk', "
        "customFlyFloor = 12.9, customTeleportDelay = -40, flyAnimationName = 'flap', flyAnimationCycles = 0, "
        "preFlyAnimationCycles = 0, postFlyAnimationName = 'land', postFlyAnimationPlayback = 'Ping pong'");
    EXPECT_FALSE(t->enabled);
    EXPECT_TRUE(t->enableReverseDirection);
    EXPECT_FALSE(t->enableCustomMoveParams);
    EXPECT_STREQ(t->customMoveMode.c_str(), "Walk");
    // The fraction is cut off and not rounded: 12.9 gives 12.
    EXPECT_EQ(t->customFlyFloor, 12);
    // The object's own defaultTeleportDelay is raised to 0 when negative, but here the value is
    // passed on, so whoever uses it has to cope with -40.
    EXPECT_FLOAT_EQ(t->customTeleportDelay, -40.0f) << "nothing is clamped";
    EXPECT_STREQ(t->GetFlyAnimation()->animation.c_str(), "flap");
    EXPECT_EQ(t->GetFlyAnimation()->cycles, -1);
    // Zero turns into an endless run for the take-off as well, although its default is a single
    // cycle.
    EXPECT_EQ(t->GetPreFlyAnimation()->cycles, -1);
    EXPECT_STREQ(t->GetPostFlyAnimation()->animation.c_str(), "land");
    EXPECT_EQ(t->GetPostFlyAnimation()->playbackType, Animation::kPingPong);
}

TEST_F(OnRailsTransitionTest, TheWayBackIsServedOnlyWithTheReverseDirection) {
    struct Case {
        const char* from;
        const char* to;
        bool oneWay, bothWays;
    };
    // The names must match exactly, so 'a' does not stand for 'A'. The reverse switch adds only
    // the swapped pair B to A. It does not accept a leg that has just one of the ends, such as A
    // to C, nor one from B to itself.
    const Case cases[] = {
        {"A", "B", true, true},   {"B", "A", false, true},  {"a", "B", false, false},
        {"A", "C", false, false}, {"B", "B", false, false},
    };
    OnRailsTransition* oneWay = Transition("");
    OnRailsTransition* bothWays = Transition("enableReverseDirection = true");
    for (const Case& c : cases) {
        EXPECT_EQ(oneWay->Serves(KX::utf8string(c.from), KX::utf8string(c.to)), c.oneWay) << c.from << c.to;
        EXPECT_EQ(bothWays->Serves(KX::utf8string(c.from), KX::utf8string(c.to)), c.bothWays) << c.from << c.to;
    }
}

}  // namespace
