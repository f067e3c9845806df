// On-rails objects once started, frame by frame with a seeded random
// source: the order of their waypoints, the legs a transition serves, the
// hidden wait of a teleport, the animations around a flight, the action
// loop at an action waypoint, clicks, parking for a selector and the move
// backstage when the shift finishes.

#include "source/game/scenery/OnRailsObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/game/profile/Player.h"
#include "source/game/scenery/OnRailsTransition.h"
#include "source/game/scenery/OnRailsWaypoint.h"
#include "source/game/shift/ShiftState.h"
#include "tests/source/game/products/ProductTestSupport.h"

namespace {

// Plays a single on-rails object through scripted scenarios and checks what can be seen from
// outside: its state, position, visibility, animation and sounds. The fixture builds the waypoints
// and the object from script text and keeps them in rail and waypoints, which the helpers and
// tests share. A test adds its waypoints and the object first, then hands over the path with
// SetPath, and after that ticks the object in 16 ms steps. Most expectations are built from
// changes between one frame and the next, so a loop has to read the state before it ticks. Loops
// carry a time limit, so an object that gets stuck fails an expectation instead of hanging the
// run.
constexpr int kMovementFrameMs = 16;

class OnRailsMovementTest : public ProductTest::ProductFixture {
protected:
    void SetUp() override {
        shift->CreateTaskSystem();
        shift->SetShiftState(ShiftState::Running);
        // A fixed seed makes the random draws repeat from run to run. The home mode test seeds
        // again itself, because it has to know the draw in advance.
        KX::Random::Get().SetSeed(2014);
        // The names carry the suffix ':level' to match the defaultSection that AddRail sets. An
        // animation name missing from this list has no picture here, which one test uses on
        // purpose.
        for (const char* name : {"rail_idle", "rail_pre", "rail_fly", "rail_post", "rail_walk", "rail_start"})
            Picture(std::string(name) + ":level", 10, 10, 3);
    }

    // The extra text is pasted into the script table after a comma, so it must be a list of fields
    // without a leading comma, such as "waypointType = 'action'".
    OnRailsWaypoint* AddWaypoint(const std::string& name, float x, float y, const std::string& extra = "") {
        auto* waypoint = dynamic_cast<OnRailsWaypoint*>(
            Add("{ class = 'OnRailsWaypoint', name = '" + name + "', x = " + std::to_string(x) +
                ", y = " + std::to_string(y) + (extra.empty() ? "" : ", " + extra) + " }"));
        // The map keeps plain pointers for lookup and deletes nothing. Adding a second waypoint
        // under the same name replaces the entry, and StandingOn then no longer knows the first
        // one.
        waypoints[name] = waypoint;
        return waypoint;
    }

    // The object "rail" at (50, 300): flying at 100 units a second, waiting
    // 100 ms at each waypoint, never heading home on its own.
    OnRailsObject* AddRail(const std::string& extra = "") {
        // The extra fields come last in the table, and tests rely on that: they repeat keys such
        // as homeMode or defaultMinIdleDuration and expect the later value to win. Each call also
        // points rail at the new object, so the helpers follow the latest one.
        rail = dynamic_cast<OnRailsObject*>(
            Add("{ class = 'OnRailsObject', name = 'rail', x = 50, y = 300, defaultSection = 'level', "
                "idleAnimationName = 'rail_idle', idleAnimationFrameTime = 50, "
                "flyAnimationName = 'rail_fly', flyAnimationFrameTime = 50, "
                "preFlyAnimationName = 'rail_pre', preFlyAnimationFrameTime = 50, "
                "postFlyAnimationName = 'rail_post', postFlyAnimationFrameTime = 50, "
                "defaultFlySpeed = 10, defaultMinIdleDuration = 100, defaultMaxIdleDuration = 100, "
                "homeMode = 'Never', defaultOccasionalSoundEnabled = false" +
                (extra.empty() ? "" : ", " + extra) + " }"));
        return rail;
    }

    // The names are script text with their quotes, such as "'a', 'b'". The script finds the object
    // by its name 'rail', so AddRail must have run, and the path is set before the transitions
    // between its waypoints.
    void SetPath(const std::string& names) {
        world.Run("rail:setupPathWaypoints({ " + names + " }) rail:setupWaypointTransitions()");
    }

    // Ticks the object directly and not through the world, so a test decides exactly how many
    // steps it gets.
    void Frame() { rail->Tick(kMovementFrameMs); }
    // Rounds up to whole frames: 100 ms gives 7 frames or 112 ms, and 300 ms gives 19 frames or
    // 304 ms. Expectations on exact times have to allow for this.
    void Frames(int ms) {
        for (int t = 0; t < ms; t += kMovementFrameMs) Frame();
    }

    // The waypoint the object stands on, empty between waypoints.
    std::string StandingOn() const {
        // Goes by position alone and ignores the state, so a waypoint is also reported while a
        // landing animation still plays there. If two waypoints share a spot, the first by name is
        // returned.
        for (const auto& [name, waypoint] : waypoints) {
            if (std::fabs(rail->GetX() - waypoint->GetX()) < 0.01f &&
                std::fabs(rail->GetY() - waypoint->GetY()) < 0.01f)
                return name;
        }
        return "";
    }

    // Where the object arrives (it turns to waiting), the first `count` times.
    std::vector<std::string> Arrivals(size_t count, int limitMs = 60000) {
        std::vector<std::string> seen;
        // Reading the state before the first tick keeps a stay that has already begun from
        // counting as an arrival. A second call therefore reports the next waypoint, not the
        // current one.
        int before = rail->GetState();
        for (int t = 0; t < limitMs && seen.size() < count; t += kMovementFrameMs) {
            Frame();
            const int now = rail->GetState();
            // Only the change into waiting counts, so a stay of many frames adds one entry. An
            // arrival away from the known waypoints adds an empty string, which then fails the
            // comparison.
            if (now == OnRailsObject::kAtWaypoint && before != OnRailsObject::kAtWaypoint) seen.push_back(StandingOn());
            before = now;
        }
        // When the time limit runs out the list is shorter than count. Callers compare the whole
        // list or its size before they use an entry.
        return seen;
    }

    OnRailsObject* rail = nullptr;
    std::map<std::string, OnRailsWaypoint*> waypoints;
};

struct SequenceCase {
    // The exact script value, spaces included. It also serves as the printed value and, without
    // the spaces, as the test name.
    const char* mode;
    std::vector<std::string> visits;
};

// GoogleTest finds this by argument type, so it has to stay in the namespace of SequenceCase.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const SequenceCase& c, std::ostream* out) { *out << c.mode; }

// The fixture is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class OnRailsSequenceTest : public OnRailsMovementTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(OnRailsSequenceTest, TheSequenceModeVisitsThePathInItsOrder) {
    AddWaypoint("w1", 100, 100);
    AddWaypoint("w2", 200, 100);
    AddWaypoint("w3", 300, 100);
    AddRail(std::string("sequenceMode = '") + GetParam().mode + "'");
    SetPath("'w1', 'w2', 'w3'");
    // The expected list also sets how many arrivals to wait for. Each list runs past the end of
    // the path, so its last entries show the wrap or the turn: ping pong goes from w3 straight
    // back to w2 without stopping at w3 twice.
    EXPECT_EQ(Arrivals(GetParam().visits.size()), GetParam().visits);
}

INSTANTIATE_TEST_SUITE_P(Modes, OnRailsSequenceTest,
                         ::testing::Values(SequenceCase{"In order", {"w1", "w2", "w3", "w1"}},
                                           SequenceCase{"Reversed", {"w3", "w2", "w1", "w3"}},
                                           SequenceCase{"Ping pong", {"w1", "w2", "w3", "w2", "w1", "w2"}},
                                           SequenceCase{"Reversed ping pong", {"w3", "w2", "w1", "w2"}}),
                         [](const ::testing::TestParamInfo<SequenceCase>& info) {
                             std::string name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "Ping pong" becomes "Pingpong". The results must stay
                             // unique across the cases.
                             for (const char* c = info.param.mode; *c; ++c)
                                 if (*c != ' ') name += *c;
                             return name;
                         });

// The draw of 0..99 that decides is set against the chance: a chance of d
// keeps a draw of d on the path, a chance of d + 1 sends it home.
TEST_F(OnRailsMovementTest, TheRandomHomeModeGoesHomeOnlyOnADrawBelowItsChance) {
    AddWaypoint("a", 100, 100);
    AddWaypoint("home", 150, 200);
    std::set<int> draws;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        KX::Random::Get().SetSeed(seed);
        // Repeats the draw that ChooseNextWaypoint is expected to make from the same seed. If the
        // way it draws changes there, this line has to change with it.
        const int drawn = KX::IntModulo(static_cast<int>(KX::Random::Get().NextBits(32)), 100);
        draws.insert(drawn);
        // Tests both sides of the limit. With a draw of 37, chance 37 stays on the path because 37
        // is not above 37, while chance 38 goes home.
        for (const int chance : {drawn, drawn + 1}) {
            SCOPED_TRACE(testing::Message() << "draw " << drawn << ", chance " << chance);
            AddRail("homeMode = 'Random', homeWaypoint = 'home', homeModeRandomness = " + std::to_string(chance));
            SetPath("'a'");
            // Seeded again right before the choice, so that numbers drawn while the object and its
            // path were set up cannot shift the one under test.
            KX::Random::Get().SetSeed(seed);
            EXPECT_EQ(rail->ChooseNextWaypoint().Get(), waypoints[chance > drawn ? "home" : "a"]);
        }
    }
    // Guards the loop itself: if the seeds gave nearly the same draw each time, the checks above
    // would cover only one or two chances.
    EXPECT_GT(draws.size(), 6u) << "the seeds give draws over the range";
}

TEST_F(OnRailsMovementTest, AHomeModeAlwaysObjectGoesHomeAndStandsThere) {
    AddWaypoint("a", 100, 100);
    AddWaypoint("b", 200, 100);
    AddWaypoint("home", 150, 200);
    AddRail("homeMode = 'Always', homeWaypoint = 'home'");
    SetPath("'a', 'b'");
    EXPECT_EQ(Arrivals(1), std::vector<std::string>{"home"});
    // Thirty times the idle wait of 100 ms, so an object that meant to leave home would have set
    // off long before the check.
    Frames(3000);
    EXPECT_EQ(rail->GetState(), OnRailsObject::kAtWaypoint);
    EXPECT_EQ(StandingOn(), "home");
}

class OnRailsTransitionLegTest : public OnRailsMovementTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OnRailsTransitionLegTest, ATransitionServesTheWayBackOnlyWhenItSaysSo) {
    const bool reverse = GetParam();
    AddWaypoint("a", 100, 100);
    AddWaypoint("b", 400, 100);
    // The transition is added before the object it names. Both exist by the time SetPath sets up
    // the transitions.
    Add(std::string("{ class = 'OnRailsTransition', name = 'leg', onRailsObject = 'rail', waypointA = 'a', "
                    "waypointB = 'b', customMoveMode = 'Teleport', customTeleportDelay = 100, "
                    "enableReverseDirection = ") +
        (reverse ? "true" : "false") + " }");
    AddRail();
    SetPath("'a', 'b'");
    // The first trip starts at (50, 300) and not at a waypoint of the transition, so it is
    // finished before the legs are recorded.
    ASSERT_EQ(Arrivals(1), std::vector<std::string>{"a"});

    // Each leg: where it ends and whether the object hid on the way.
    std::vector<std::string> legs;
    bool hid = false;
    int before = rail->GetState();
    for (int t = 0; t < 20000 && legs.size() < 3; t += kMovementFrameMs) {
        Frame();
        // Remembered over the whole leg, because the object is visible again when it arrives and
        // the last frame alone would not show a teleport.
        hid = hid || !rail->IsVisible();
        if (rail->GetState() == OnRailsObject::kAtWaypoint && before != OnRailsObject::kAtWaypoint) {
            legs.push_back(StandingOn() + (hid ? " teleported" : " flown"));
            hid = false;
        }
        before = rail->GetState();
    }
    // The third leg repeats the first, which shows that the way back, whether flown or teleported,
    // leaves the forward direction served as before.
    const std::vector<std::string> expected = {"b teleported", reverse ? "a teleported" : "a flown", "b teleported"};
    EXPECT_EQ(legs, expected);
}

INSTANTIATE_TEST_SUITE_P(BothWaysOrOne, OnRailsTransitionLegTest, ::testing::Bool());

TEST_F(OnRailsMovementTest, ATeleportHidesTheObjectForItsDelayAndShowsItAtTheTarget) {
    AddWaypoint("a", 100, 100);
    AddWaypoint("b", 400, 100);
    AddRail("defaultMoveMode = 'Teleport', defaultTeleportDelay = 500");
    SetPath("'a', 'b'");

    int hiddenFrom = -1;
    int shownAt = -1;
    // The checks start in the very frame that hides the object, so a jump to the target made
    // together with the hiding would be caught.
    for (int t = 0; t < 3000 && shownAt < 0; t += kMovementFrameMs) {
        Frame();
        if (!rail->IsVisible() && hiddenFrom < 0) hiddenFrom = t;
        if (hiddenFrom >= 0 && shownAt < 0) {
            if (rail->IsVisible()) {
                shownAt = t;
                EXPECT_EQ(StandingOn(), "a");
            } else {
                // Out of sight it has not moved yet.
                EXPECT_FLOAT_EQ(rail->GetX(), 50.0f);
                EXPECT_FLOAT_EQ(rail->GetY(), 300.0f);
            }
        }
    }
    ASSERT_GE(hiddenFrom, 0);
    ASSERT_GT(shownAt, hiddenFrom);
    // The wait, then one frame each for the start and end of the steps.
    EXPECT_GE(shownAt - hiddenFrom, 500);
    // In whole frames the wait of 500 ms takes at least 32 frames or 512 ms. The upper bound of
    // 564 ms leaves room for up to 35 frames or 560 ms.
    EXPECT_LE(shownAt - hiddenFrom, 500 + 4 * kMovementFrameMs);
}

TEST_F(OnRailsMovementTest, AFlightPlaysPreFlyThenFlyThenPostFlyAndArrivesOnlyAfterIt) {
    AddWaypoint("a", 350, 300);
    AddRail("defaultPreFlyAnimEnabled = true, defaultPostFlyAnimEnabled = true");
    SetPath("'a'");

    std::vector<std::string> log;
    std::string shown = rail->GetCurrentAnimation().animation.c_str();
    for (int t = 0; t < 5000 && log.size() < 5; t += kMovementFrameMs) {
        Frame();
        const std::string now = rail->GetCurrentAnimation().animation.c_str();
        // Only a change of name is logged, so an animation that runs for many frames gives one
        // entry. The suffix is taken in the same frame and tells whether the object had already
        // landed.
        if (now != shown) {
            log.push_back(now + (StandingOn() == "a" ? " at a" : ""));
            shown = now;
        }
        // Checked after the animation, so when both change in one frame the idle animation is
        // logged ahead of the arrival.
        if (rail->GetState() == OnRailsObject::kAtWaypoint) {
            log.push_back("arrived");
            break;
        }
    }
    // The flight of 3 s outlasts the pre-fly's 150 ms; the post-fly plays
    // on the landing spot and the arrival waits for its end.
    const std::vector<std::string> expected = {"rail_pre", "rail_fly", "rail_post at a", "rail_idle at a", "arrived"};
    EXPECT_EQ(log, expected);
}

// A character's floor lifts its picture by as much: an object left with the
// default floors flies and lands where it is seen.
TEST_F(OnRailsMovementTest, AFlightWithTheDefaultFloorsKeepsThePictureOnTheObject) {
    AddWaypoint("a", 350, 300);
    AddRail();
    SetPath("'a'");
    float highest = 0.0f;
    for (int t = 0; t < 6000 && rail->GetState() != OnRailsObject::kAtWaypoint; t += kMovementFrameMs) {
        Frame();
        // The absolute value catches a shift up or down, and the maximum keeps one that lasts only
        // a few frames in mid-flight.
        highest = std::max(highest, std::fabs(rail->GetFloor()));
    }
    // Needed because the loop also ends at its time limit. An object that never took off would
    // keep its floor at 0 and pass the checks below.
    ASSERT_EQ(StandingOn(), "a");
    EXPECT_EQ(highest, 0.0f);
    EXPECT_EQ(rail->GetFloor(), 0.0f);
}

TEST_F(OnRailsMovementTest, AFlightWhosePreAndPostFlyAnimationsCannotPlayStillArrives) {
    AddWaypoint("a", 350, 300);
    AddRail(
        "defaultPreFlyAnimEnabled = true, defaultPostFlyAnimEnabled = true, "
        "preFlyAnimationName = 'no_such_picture', postFlyAnimationName = 'no_such_picture'");
    SetPath("'a'");
    // An arrival that waited for the end of an animation that cannot play would never come, and
    // the list would be empty after the time limit.
    EXPECT_EQ(Arrivals(1), std::vector<std::string>{"a"});
}

TEST_F(OnRailsMovementTest, AnActionWaypointEmptiesTheStationOneStealAtATimeThenSendsTheObjectOut) {
    Object* station = Add("{ class = 'Object', name = 'dispenser', initialMaxStock = 2 }");
    station->ResetStock();
    ASSERT_EQ(station->GetStock().GetValue(), 2);
    AddWaypoint("a", 100, 100);
    OnRailsWaypoint* steal = AddWaypoint("steal", 200, 100, "waypointType = 'action', startAnimationWaitTime = 300");
    steal->actionObject = KX::utf8string("dispenser");
    steal->actionType = KX::utf8string("StealRestock");
    AddWaypoint("out", 600, 100);
    // The waypoint 'out' is not part of the path below, so getting there shows that the exit
    // waypoint was used.
    AddRail("defaultMoveMode = 'Walk', defaultWalkSpeed = 400, exitWaypoint = 'out', sequenceMode = 'In order'");
    SetPath("'a', 'steal'");
    Player* player = GetCurrentGamePlayer();
    ASSERT_NE(player, nullptr);
    const KX::utf8string tip("RACCOON_TIP");
    // The hint must be unseen at the start, or the check at the end would hold without the tip
    // having been offered.
    ASSERT_FALSE(player->IsNeverShowHint(tip));
    // The tip opens as the hint dialog, which records it as shown.
    ASSERT_NE(world.ShowProbeScene(), nullptr);
    // Keeps a dialogs table that is already there and adds only the hint entry, which the tip
    // needs to open.
    world.Run("dialogs = dialogs or {}; dialogs.hint = { class = 'HintDialog' }");

    // Where it stands and the station's stock, each time either changes.
    std::vector<std::string> log;
    std::string last;
    for (int t = 0; t < 20000 && StandingOn() != "out"; t += kMovementFrameMs) {
        Frame();
        const std::string now = StandingOn() + " " + std::to_string(station->GetStock().GetValue());
        if (now != last && !StandingOn().empty()) log.push_back(now);
        // Updated between waypoints too, where nothing is logged. Coming back to the same place
        // with the same stock would therefore show up as a new entry.
        last = now;
    }
    const std::vector<std::string> expected = {"a 2", "steal 2", "steal 1", "steal 0", "out 0"};
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(player->IsNeverShowHint(tip)) << "the tip was offered";
    EXPECT_FALSE(steal->IsActionFinished()) << "cleared when the object left";
    EXPECT_EQ(rail->GetState(), OnRailsObject::kAtWaypoint);
}

TEST_F(OnRailsMovementTest, WhenTheShiftFinishesTheObjectMovesBackstageAndHides) {
    AddWaypoint("a", 100, 100);
    AddWaypoint("b", 400, 100);
    AddRail("moveObjectAfterGameplay = true, objectBackstagePosition = { x = 700, y = -50 }");
    SetPath("'a', 'b'");
    ASSERT_EQ(Arrivals(1), std::vector<std::string>{"a"});

    shift->SetShiftState(ShiftState::FinishStart);
    bool hid = false;
    for (int t = 0; t < 20000 && !hid; t += kMovementFrameMs) {
        Frame();
        // Stops in the first hidden frame, so the position checks below require the object to be
        // backstage by the time it disappears.
        hid = !rail->IsVisible();
    }
    ASSERT_TRUE(hid);
    EXPECT_FLOAT_EQ(rail->GetX(), 700.0f);
    EXPECT_FLOAT_EQ(rail->GetY(), -50.0f);
    EXPECT_FALSE(rail->IsMovementEnabled());
    // The level still plays while the shift finishes; the object stays out of sight.
    Frames(2000);
    EXPECT_FALSE(rail->IsVisible());
    EXPECT_FLOAT_EQ(rail->GetX(), 700.0f);
}

TEST_F(OnRailsMovementTest, ASelectorDrivenObjectParksAtHomeOnceItGetsThere) {
    AddWaypoint("a", 100, 100);
    AddWaypoint("home", 300, 100);
    AddRail("homeMode = 'Always', homeWaypoint = 'home'");
    // Set before the path, so the object counts as driven by a selector from its first tick.
    world.Run("rail.usingOnrailsObjectSelector = true");
    SetPath("'a'");
    // The path waypoints it arrives at before it parks at home.
    auto parkedAfter = [this](const std::vector<std::string>& visits) {
        std::vector<std::string> seen;
        int before = rail->GetState();
        // Parking switches the object off, which ends the loop. If it were off from the start
        // nothing would be ticked, and the check for standing at home would fail, since it begins
        // at (50, 300).
        for (int t = 0; t < 20000 && rail->IsOnRailsObjectEnabled(); t += kMovementFrameMs) {
            Frame();
            if (rail->GetState() == OnRailsObject::kAtWaypoint && before != OnRailsObject::kAtWaypoint &&
                StandingOn() != "home")
                seen.push_back(StandingOn());
            before = rail->GetState();
        }
        EXPECT_EQ(seen, visits);
        EXPECT_FALSE(rail->IsOnRailsObjectEnabled());
        EXPECT_FALSE(rail->IsStarted());
        EXPECT_FALSE(rail->IsVisible());
        EXPECT_EQ(StandingOn(), "home");
    };
    // Sent home first, it parks as it gets there.
    parkedAfter({});
    // Enabled again, it shows itself, visits the path and parks once more.
    rail->SetOnRailsObjectEnabled(true);
    // One tick is enough for it to show itself; the check comes before the second trip begins to
    // be recorded.
    Frame();
    EXPECT_TRUE(rail->IsVisible());
    parkedAfter({"a"});
}

TEST_F(OnRailsMovementTest, AClickWhileMovingOnlyCountsWhenTheObjectIsClickableDuringMovement) {
    AddWaypoint("a", 100, 100);
    AddWaypoint("b", 1100, 100);
    AddWaypoint("home", 100, 300);
    AddRail("defaultOnClickAction = 'Go home waypoint', homeWaypoint = 'home', homeMode = 'Never'");
    SetPath("'a', 'b'");
    ASSERT_EQ(Arrivals(1), std::vector<std::string>{"a"});
    // On the way to b, a click changes nothing.
    for (int t = 0; t < 2000 && rail->GetState() != OnRailsObject::kMoving; t += kMovementFrameMs) Frame();
    // Ten frames, about 16 units into a leg of 1000, so the object is still far from b when the
    // clicks come.
    Frames(160);
    rail->OnClick();
    EXPECT_EQ(rail->GetTargetWaypoint(), waypoints["b"]);

    world.Run("rail.clickableDuringMovement = true");
    rail->OnClick();
    // No frame lies between the click and this check: the click itself changes the target, and the
    // arrival below shows that the object follows it.
    EXPECT_EQ(rail->GetTargetWaypoint(), waypoints["home"]);
    EXPECT_EQ(Arrivals(1), std::vector<std::string>{"home"});
}

TEST_F(OnRailsMovementTest, AGoRandomWaypointClickNeverPicksTheWaypointItStandsAt) {
    AddWaypoint("a", 100, 100);
    AddWaypoint("b", 200, 100);
    AddWaypoint("c", 300, 100);
    AddRail(
        "defaultOnClickAction = 'Go random waypoint', defaultMinIdleDuration = 60000, "
        "defaultMaxIdleDuration = 60000");
    SetPath("'a', 'b', 'c'");
    ASSERT_EQ(Arrivals(1), std::vector<std::string>{"a"});
    std::set<std::string> picked;
    for (int i = 0; i < 12; ++i) {
        const std::string at = StandingOn();
        // The idle time of a minute keeps the object from leaving by itself, so the click is what
        // starts each trip.
        rail->OnClick();
        const std::vector<std::string> next = Arrivals(1);
        ASSERT_EQ(next.size(), 1u);
        EXPECT_NE(next[0], at);
        picked.insert(next[0]);
    }
    // All three waypoints turn up within twelve clicks, so the choice does not just swing between
    // two of them.
    EXPECT_EQ(picked.size(), 3u);
}

TEST_F(OnRailsMovementTest, TheFirstDueOccasionalSoundIsOnlyScheduledThenItPlaysAtItsDelay) {
    CmTest::SoundRecorder sounds;
    AddWaypoint("a", 100, 100);
    AddRail(
        "defaultOccasionalSoundEnabled = true, defaultOccasionalSound = 'chirp', "
        "defaultOccasionalSoundMinDelay = 300, defaultOccasionalSoundMaxDelay = 300");
    SetPath("'a'");
    // Counts the whole record afresh on each call, so the numbers below are totals since the
    // start.
    auto chirps = [&sounds] { return std::count(sounds.asked.begin(), sounds.asked.end(), "chirp"); };
    Frames(300);
    EXPECT_EQ(chirps(), 0);
    // Brings the total to 416 ms, past the delay of 300 ms but short of a second one. The next 320
    // ms end at 736 ms, which has room for the second sound and not for a third.
    Frames(100);
    EXPECT_EQ(chirps(), 1);
    Frames(320);
    EXPECT_EQ(chirps(), 2);
}

TEST_F(OnRailsMovementTest, AWalkPlaysTheWalkAnimationMirroredWhenHeadingLeft) {
    AddWaypoint("right", 400, 300);
    AddWaypoint("left", 100, 300);
    AddRail(
        "defaultMoveMode = 'Walk', defaultWalkSpeed = 300, walkAnimationName = 'rail_walk', "
        "walkAnimationFrameTime = 50");
    SetPath("'right', 'left'");
    // Out along the first leg, then back along the second.
    for (int t = 0; t < 2000 && rail->GetX() <= 60.0f; t += kMovementFrameMs) Frame();
    EXPECT_EQ(std::string(rail->GetCurrentAnimation().animation.c_str()), "rail_walk");
    // Both waypoints lie at the object's own height of 300, so each leg is purely horizontal and
    // the direction is clear.
    EXPECT_EQ(rail->GetDirection(), OnRailsObject::kRight);
    EXPECT_FALSE(rail->IsFlippedHorizontally());
    ASSERT_EQ(Arrivals(1), std::vector<std::string>{"right"});
    // Waits until the object has left x = 400 by more than a unit, so the checks see the way back
    // and not the stop at the waypoint.
    for (int t = 0; t < 2000 && rail->GetX() >= 399.0f; t += kMovementFrameMs) Frame();
    EXPECT_EQ(std::string(rail->GetCurrentAnimation().animation.c_str()), "rail_walk");
    EXPECT_EQ(rail->GetDirection(), OnRailsObject::kLeft);
    EXPECT_TRUE(rail->IsFlippedHorizontally());
}

TEST_F(OnRailsMovementTest, AnObjectThatNotifiesItselfIsClickedOnce) {
    AddWaypoint("a", 100, 100);
    // A click passed on to notifyOther comes back to the same object here. The test can pass only
    // if that chain ends and the outer click still returns true.
    AddRail("notifyOther = 'rail'");
    SetPath("'a'");
    ASSERT_EQ(Arrivals(1), std::vector<std::string>{"a"});
    EXPECT_TRUE(rail->OnClick());
}

}  // namespace
