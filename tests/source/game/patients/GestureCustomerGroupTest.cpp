// The gesture group: where its mood falls, its treatment at the station and
// away from one, the hero let go when it pays or leaves, its hearts fading
// while the gesture hides and standing at the scripted spot or over the
// station while it is treated, and its script methods and tip.

#include "source/game/patients/GestureCustomerGroup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/widgets/Sprite.h"
#include "source/cm/actors/Task.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/actors/WorkTask.h"
#include "source/game/places/SpecialStationTable.h"
#include "source/game/places/TableState.h"
#include "source/game/profile/Player.h"
#include "source/game/shift/ShiftState.h"
#include "tests/source/game/patients/CustomerGroupTestSupport.h"

namespace {

namespace State = CustomerGroupState;
// Bound by reference to the state's own constant, like the other states the cases below refer to,
// so no string is copied.
const KX::utf8string& kHidingGesture = CarerCustomerGroupState::HidingGesture;

class GestureGroupTest : public GroupTest::GroupFixture {
protected:
    // Runs before each test: the handler must be in the level before Patient resolves it. The
    // station's position of (40, 10) enters the heart coordinates further down, and waitAtStation
    // lets a hero stay there after work.
    GestureGroupTest() {
        AddHandler();
        station = dynamic_cast<SpecialStationTable*>(
            Add("{ class = 'SpecialStationTable', name = 'S', x = 40, y = 10, waitAtStation = true }"));
    }

    // A gesture group made by the level from its class name, known to scripts
    // as "g" with its patient "p1", at the table when one is given.
    GestureCustomerGroup* Patient(Table* table) {
        // allowConstructEmpty lets the group be built without patients; its single patient is
        // added by hand right after.
        KX::GameNode* made = level->GetGameLayer()->AddChildFromDescription(
            world.Run("return { class = 'GestureCustomerGroup', name = 'g', allowConstructEmpty = true }"));
        auto* group = dynamic_cast<GestureCustomerGroup*>(made);
        // A null result tells the caller that the class name did not produce a gesture group,
        // which is why the tests assert on it first.
        if (!group) return nullptr;
        // Each call points "g" at the newest group, so in a test that makes several, scripts reach
        // only the last one.
        world.State()->GetGlobals()["g"] = group->GetTable();
        AddCustomer("p1", group);
        // Replaces the patient's script method with an empty one, so a group that is sent off runs
        // no leaving script.
        world.Run("function p1:leaveRoom() end");
        group->ResolveHandler();
        if (table) group->AssignTable(table);
        return group;
    }
    // Advances only the hearts, in steps of 10 ms. The group's Tick is not called, so neither its
    // state timer nor a change of state interferes.
    static void Ticks(CustomerGroup* group, int ms) {
        for (int t = 0; t < ms; t += 10) group->CreateMoodHearts(10);
    }

    CmTest::SoundRecorder sounds{true};
    SpecialStationTable* station = nullptr;
};

TEST_F(GestureGroupTest, TheMoodFallsWhileTreatedAndRestsWhileTheGestureHidesOrTheGroupLooksOut) {
    GestureCustomerGroup* group = Patient(station);
    ASSERT_NE(group, nullptr);
    struct Case {
        const KX::utf8string& state;
        bool dropping;
    };
    // The states are overwritten one after the other on the same group, so each answer must follow
    // from the present state and not from the path that led there.
    const Case cases[] = {{State::Eating, true},           {State::Ordering, true},
                          {State::InQueueAtCounter, true}, {kHidingGesture, false},
                          {State::Lookout, false},         {State::WaitingAtLookout, false},
                          {State::Thinking, false},        {State::WalkingToCounterFromTable, false}};
    for (const Case& c : cases) {
        group->OverwriteState(c.state);
        EXPECT_EQ(group->IsMoodDropping(), c.dropping) << c.state.Bytes();
    }
    // Back in a state where the mood falls. Each condition below is switched on alone and undone
    // before the next, so every false answer has just one cause.
    group->OverwriteState(State::Eating);
    EXPECT_TRUE(world.Run("return g:isMoodDropping()").ToBoolean()) << "scripts ask the gesture's answer";
    group->SetMoodDropPaused(true);
    EXPECT_FALSE(group->IsMoodDropping()) << "paused";
    group->SetMoodDropPaused(false);
    level->StartStory(false, false, false);
    EXPECT_FALSE(group->IsMoodDropping()) << "a story runs";
    level->EndStory(false, false);
    shift->SetShiftState(ShiftState::Finishing);
    EXPECT_FALSE(group->IsMoodDropping()) << "the shift finishes";
    shift->SetShiftState(ShiftState::None);
    group->SetMoodDropEnabled(false);
    EXPECT_FALSE(group->IsMoodDropping()) << "disabled";
}

TEST_F(GestureGroupTest, TreatmentAtTheStationRunsUntilTheScriptsEndItAndAwayFromOneForTheEatTime) {
    world.Run("started = 0 function S:onStartEating() started = started + 1 end");
    struct Case {
        const char* what;
        bool atStation;
        const char* patientKeys;
        const char* stationKeys;
        int duration;
        const char* loop;
    };
    // At the station the patient's eatTime of 3000 is passed over and the duration is 99999. Away
    // from it the eatTime counts, cut to whole milliseconds, so 3000.9 becomes 3000, and a missing
    // one gives 0. An empty eatingLoop means no sound, while a missing one means the default loop.
    const Case cases[] = {
        {"at the station", true, "p1.eatTime = 3000", "", 99999, "customer_eating_1_loop"},
        {"its own loop", true, "", "S.eatingLoop = 'drill_loop'", 99999, "drill_loop"},
        {"no loop", true, "", "S.eatingLoop = ''", 99999, ""},
        {"away", false, "p1.eatTime = 3000.9", "", 3000, "customer_eating_1_loop"},
        {"away without a time", false, "", "", 0, "customer_eating_1_loop"},
    };
    int started = 0;
    for (const Case& c : cases) {
        // Starting from Occupied makes both outcomes visible: treatment at the station turns it
        // Busy, treatment elsewhere leaves it as it is.
        station->SetTableState(TableState::Occupied);
        // The station is shared by all cases, so a loop set by an earlier one has to be removed or
        // it would carry over into the next.
        world.Run("S.eatingLoop = nil");
        GestureCustomerGroup* group = Patient(c.atStation ? station : nullptr);
        ASSERT_NE(group, nullptr);
        world.Run(c.patientKeys);
        world.Run(c.stationKeys);
        KX::SmartPtr<KX::Sprite> balloon(new KX::Sprite());
        level->GetGameLayer()->AddChild(balloon.Get());
        group->SetOrderOverhead(balloon.Get());
        // A time other than 0 shows that entering Eating restarts the timer and does not merely
        // set its duration.
        group->GetStateTimer().SetTime(500);
        group->OverwriteState(State::Ordering);

        group->SetState(State::Eating);
        EXPECT_EQ(group->GetStateTimer().GetDuration(), c.duration) << c.what;
        EXPECT_EQ(group->GetStateTimer().GetTime(), 0) << c.what;
        EXPECT_EQ(group->GetMainCustomer()->GetLoopSampleName().Bytes(), c.loop) << c.what;
        EXPECT_EQ(group->GetOrderOverhead(), nullptr) << c.what;
        // The script's counter is never reset between cases, so the expected number is a running
        // total: it reaches 3 with the third station case and stays there for the two cases away
        // from it.
        if (c.atStation) ++started;
        EXPECT_EQ(world.Run("return started").ToNumber(), started) << c.what;
        EXPECT_EQ(station->GetTableState(), c.atStation ? TableState::Busy : TableState::Occupied) << c.what;
        // Group and station are parted from both sides, so that the next case can put a new group
        // at the same station.
        group->SetObsolete(true);
        group->AssignTable(nullptr);
        station->SetGroup(nullptr);
    }
}

TEST_F(GestureGroupTest, PayingOrLeavingLetsTheHeroWaitingAtTheStationGo) {
    shift->CreateTaskSystem();
    Character* hero = AddCharacter("hero", 40, 40);
    shift->SetHero(KX::SmartPtr<Character>(hero));
    for (const KX::utf8string* next : {&State::WalkingToCounterFromTable, &State::Leaving}) {
        GestureCustomerGroup* group = Patient(station);
        ASSERT_NE(group, nullptr);
        group->OverwriteState(State::Eating);
        // The hero comes to wait by finishing a piece of work at the station, not by being set
        // there. The task therefore needs both its work object and its actor before it is handed
        // over.
        auto work = std::make_shared<WorkTask>();
        work->SetWorkObject(station);
        work->SetActor(hero);
        station->OnWorkFinish(work.get());
        // Makes sure somebody is waiting; otherwise the null check after the change of state would
        // prove nothing.
        ASSERT_EQ(station->GetWaitCharacter(), hero);
        group->SetState(*next);
        EXPECT_EQ(station->GetWaitCharacter(), nullptr) << next->Bytes();
        group->SetObsolete(true);
        station->SetGroup(nullptr);
    }
    // A plain table keeps nobody: the group simply goes.
    Table* plain = AddTable("T", 200, 10);
    GestureCustomerGroup* group = Patient(plain);
    ASSERT_NE(group, nullptr);
    group->OverwriteState(State::Eating);
    group->SetState(State::Leaving);
    EXPECT_EQ(group->GetState(), State::Leaving);
    EXPECT_FALSE(group->HasTable());
}

TEST_F(GestureGroupTest, WhileTheGestureHidesTheHeartsFadeOutInASecondWhereTheyStand) {
    GestureCustomerGroup* group = Patient(station);
    ASSERT_NE(group, nullptr);
    KX::Sprite* hearts = group->GetHeartsNode();
    KX::GameNode* parent = hearts->GetParent();
    // A recognisable spot, so that the checks at the end can tell hearts left in place from hearts
    // moved.
    hearts->SetLocation(7.0f, 8.0f);
    hearts->SetAlpha(1.0f);
    group->OverwriteState(State::Ordering);
    group->SetState(kHidingGesture);
    // Fifty steps of 10 ms take off 0.01 each, from 1 to 0.5. The small tolerance allows for the
    // rounding that so many float steps add up.
    Ticks(group, 500);
    EXPECT_NEAR(hearts->GetColor().alpha, 0.5f, 0.001f);
    Ticks(group, 500);
    EXPECT_NEAR(hearts->GetColor().alpha, 0.0f, 0.0001f);
    // Another 100 ms after the fade must not push the alpha below 0.
    Ticks(group, 100);
    EXPECT_FLOAT_EQ(hearts->GetColor().alpha, 0.0f) << "hearts at 0 stay there";
    EXPECT_EQ(hearts->GetParent(), parent);
    EXPECT_FLOAT_EQ(hearts->GetX(), 7.0f);
    EXPECT_FLOAT_EQ(hearts->GetY(), 8.0f);
}

TEST_F(GestureGroupTest, WhileTreatedTheHeartsStandAtTheScriptedSpotElseOverTheStationsOverhead) {
    world.Run("HeartAnimationParameters = { bubbleYDisplacement = 4 }");
    GestureCustomerGroup* group = Patient(station);
    ASSERT_NE(group, nullptr);
    KX::Sprite* hearts = group->GetHeartsNode();
    hearts->SetAlpha(1.0f);
    group->OverwriteState(State::Eating);

    // The spot is given in level coordinates and turned into the station's own: (100.7, 50.2) less
    // the station's (40, 10), without fractions, gives (60, 40).
    world.Run("g.moodHeartsGesturePosition = { x = 100.7, y = 50.2 }");
    group->CreateMoodHearts(16);
    EXPECT_EQ(hearts->GetParent(), station);
    EXPECT_FLOAT_EQ(hearts->GetX(), 60.0f);
    EXPECT_FLOAT_EQ(hearts->GetY(), 40.0f);

    // With the scripted spot switched off, the hearts move on to the station's overhead, which has
    // to exist by then.
    world.Run("g.moodHeartsGesturePosition = false");
    station->SetOverheadAnimation(KX::utf8string("icon"), station, KX::utf8string(), 0);
    SpriteExt* overhead = station->GetOverhead().Get();
    ASSERT_NE(overhead, nullptr);
    group->CreateMoodHearts(16);
    // The spot is stored in the overhead's script table as 3 minus its height. The hearts stand
    // bubbleYDisplacement, here 4, below it.
    const float spotY = 3.0f - overhead->GetHeight();
    EXPECT_FLOAT_EQ(static_cast<float>(overhead->GetTable().Get("moodHeartPos").Get("y").ToNumber()), spotY);
    EXPECT_EQ(hearts->GetParent(), overhead);
    EXPECT_FLOAT_EQ(hearts->GetY(), spotY + 4.0f);
    // The spot once stored is the scripts' to move.
    overhead->GetTable().Get("moodHeartPos")["y"] = -50.0;
    group->CreateMoodHearts(16);
    EXPECT_FLOAT_EQ(hearts->GetY(), -46.0f);
    EXPECT_FLOAT_EQ(hearts->GetColor().alpha, 1.0f) << "treated hearts never fade";

    // Hearts faded out stay where they are.
    hearts->SetAlpha(0.0f);
    // Moved by hand away from the overhead. Had the alpha not been 0, the next call would have put
    // the hearts back there.
    station->AddChild(hearts);
    group->CreateMoodHearts(16);
    EXPECT_EQ(hearts->GetParent(), station);
}

TEST_F(GestureGroupTest, WithoutAStationTheHeartsAreTheOrdinaryOnes) {
    level->SetTopLayer(level->GetLayer(8));
    GestureCustomerGroup* group = Patient(nullptr);
    ASSERT_NE(group, nullptr);
    // Set although there is no station, to show that the scripted spot has no effect without one.
    world.Run("g.moodHeartsGesturePosition = { x = 100, y = 50 }");
    KX::Sprite* hearts = group->GetHeartsNode();
    hearts->SetAlpha(1.0f);
    group->OverwriteState(State::Eating);
    group->CreateMoodHearts(16);
    EXPECT_EQ(hearts->GetParent(), level->GetTopLayer()) << "eating hearts of an ordinary group";
    // The hiding state must not take the hearts off the top layer either when the group has no
    // station.
    group->OverwriteState(kHidingGesture);
    group->CreateMoodHearts(16);
    EXPECT_EQ(hearts->GetParent(), level->GetTopLayer());
}

TEST_F(GestureGroupTest, ScriptsCountTheStepsRestartTheMoodClockAndAskForTheTipOnce) {
    GestureCustomerGroup* group = Patient(station);
    ASSERT_NE(group, nullptr);
    group->OverwriteState(State::Eating);
    const int mood = group->GetMood();
    // Three calls count three steps, and 5.9 steps are cut to 5. Neither the mood nor the state
    // may move along with them, since the scripts only keep count here.
    world.Run("g:completeStep() g:completeStep() g:completeStep() g:setNumberOfSteps(5.9)");
    EXPECT_EQ(group->GetCompletedSteps(), 3);
    EXPECT_EQ(group->GetStepCount(), 5);
    EXPECT_EQ(group->GetMood(), mood);
    EXPECT_EQ(group->GetState(), State::Eating);

    // Any time other than 0 will do; it shows that resetMoodStep really sets the clock back.
    group->GetMoodTimer().SetTime(1234);
    world.Run("g:resetMoodStep()");
    EXPECT_EQ(group->GetMoodTimer().GetTime(), 0);

    Player* player = GetCurrentGamePlayer();
    ASSERT_NE(player, nullptr);
    const KX::utf8string tip("STATION_GESTURE_TIP");
    // The tip must be unseen beforehand, or the check after the script call would pass without the
    // tip ever being asked for.
    ASSERT_FALSE(player->IsNeverShowHint(tip));
    // A target that is no node still opens the tip, without one.
    world.Run("g.tipTarget = 'not a node' g:doGestureTip()");
    EXPECT_TRUE(player->IsNeverShowHint(tip));
}

}  // namespace
