// Staff helpers: the way back to the spot after the last work, the walk that
// replaces a walk, their script members and copies, the global of their role,
// the entertainer's table highlights and table checks, and the tray layer of
// a helper that is the level's hero.

#include "source/game/staff/StationaryCharacter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "source/cm/actors/TaskSystem.h"
#include "source/cm/actors/WalkToTask.h"
#include "source/cm/actors/WorkTask.h"
#include "source/cm/objects/ObjectController.h"
#include "tests/source/game/places/TableTestSupport.h"

namespace {

// Drives helpers through the object's tick, which runs their tasks and the timer that sends them
// back to their spot. AddHelper makes a helper whose way back is replaced by a counter, GiveWork
// hands the current helper a timed work, and Frames lets time pass in steps of 16 ms. The later
// tests look at what surrounds a helper: its script members, its copy, the global of its role, and
// the parts it plays once the shift has it as entertainer or hero.
class StationaryCharacterTest : public TableTest::SeatFixture {
protected:
    void SetUp() override {
        shift->CreateTaskSystem();
        // The timer counts only in a running shift, so without this state no helper would be sent
        // back.
        shift->SetShiftState(ShiftState::Running);
        helper = AddHelper("nurse", "");
        desk = Add("{ class = 'Object', name = 'desk', x = 50, y = 40 }");
        // The helpers stand at this very point, so a work at the desk starts without a walk and
        // its length alone decides when it ends.
        desk->SetWorkPos(KX::Pointf(50.0f, 40.0f));
    }
    void TearDown() override { tasks.clear(); }

    // A helper standing at (50, 40) that counts its calls back to the spot.
    StationaryCharacter* AddHelper(const std::string& name, const std::string& extra) {
        Object* made = Add("{ class = 'StationaryCharacter', name = '" + name + "', x = 50, y = 40" +
                           (extra.empty() ? "" : ", " + extra) + " }");
        // The counter lives in the helper's own script table, so helpers made in one test are
        // counted apart.
        world.Run(name + ".backs = 0; function " + name + ":backToWaitPosition() self.backs = self.backs + 1 end");
        return dynamic_cast<StationaryCharacter*>(made);
    }
    int Backs(const std::string& name = "nurse") {
        return static_cast<int>(world.Run("return " + name + ".backs").ToNumber());
    }
    // A work at the desk of that length, started on the next frame.
    void GiveWork(int ms) {
        auto work = std::make_shared<WorkTask>();
        work->SetWorkObject(desk);
        work->GetTimer().SetDuration(ms);
        // Keeps the work alive until TearDown, whatever the task system does with it.
        tasks.push_back(work);
        helper->AddTask(work);
    }
    void Frames(int ms, StationaryCharacter* who = nullptr) {
        who = who ? who : helper;
        // The object's tick runs its tasks too.
        for (int t = 0; t < ms; t += 16) who->Tick(16);
    }

    // The helper that GiveWork serves and that Frames ticks by default. Tests point it at another
    // one to use these with a helper of their own.
    StationaryCharacter* helper = nullptr;
    Object* desk = nullptr;
    std::vector<std::shared_ptr<Task>> tasks;
};

TEST_F(StationaryCharacterTest, SentBackOnceAfterTheDurationOfRunningShiftSinceTheLastWork) {
    GiveWork(1000);
    Frames(3000);
    // 1000 ms of work, then 2000 of the 4000 counted.
    EXPECT_EQ(Backs(), 0);
    GiveWork(500);
    // After about 500 ms of work some 3100 ms are counted. Added to the 2000 from before, they
    // would have passed 4000, so a count still at 0 proves the reset.
    Frames(3600);
    // The second work set the count back to 0.
    EXPECT_EQ(Backs(), 0);
    EXPECT_FALSE(helper->HasWorkTask());

    // A paused count: the shift not running, a story, or an inactive helper.
    shift->SetShiftState(ShiftState::Finishing);
    // This pause and the next last 2000 ms each. If either were counted, the roughly 3100 ms so
    // far would pass 4000 and the helper would be sent back.
    Frames(2000);
    shift->SetShiftState(ShiftState::Running);
    helper->SetStationaryActive(false);
    Frames(2000);
    helper->SetStationaryActive(true);
    EXPECT_EQ(Backs(), 0);

    // The count goes on from about 3100 ms instead of starting over, so 1000 ms more are enough.
    Frames(1000);
    EXPECT_EQ(Backs(), 1);
    EXPECT_FALSE(helper->GetReturnTimer().IsRunningFlag());
    // More than twice the duration: the timer stays stopped after it has fired once.
    Frames(10000);
    EXPECT_EQ(Backs(), 1);

    // The scripts may start the count again.
    world.Run("nurse:resetStationaryTimer()");
    // 250 frames of 16 ms make exactly 4000, just enough for a full count from 0.
    Frames(4000);
    EXPECT_EQ(Backs(), 2);
}

TEST_F(StationaryCharacterTest, TheDescriptionsDurationDecidesWhenTheHelperGoesBack) {
    struct Case {
        const char* duration;
        // Ticks that count towards the duration, with the tick that ends the work as the first.
        int ticksAfterWork;
        int backs;
    };
    // With a duration of 100, six ticks give 96 ms, which is too little, and the seventh gives
    // 112. With 0 the tick that ends the work sends the helper back at once.
    const Case cases[] = {
        {"0", 1, 1},
        {"100", 6, 0},
        {"100", 7, 1},
        // Never sent back by its timer.
        {"-1", 1000, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        // A fresh name for each case, since the name is also the script global that holds the
        // helper and its counter.
        const std::string name = "h" + std::to_string(n++);
        helper = AddHelper(name, std::string("backToSpotDuration = ") + c.duration);
        GiveWork(32);
        // This tick starts the work, which lasts 32 ms and so is still there right after it.
        helper->Tick(16);
        ASSERT_TRUE(helper->HasWorkTask());
        // The tick that ends the work counts already.
        int ticks = 0;
        while (helper->HasWorkTask() && ticks < 10) helper->Tick(16), ++ticks;
        // The loop above gives up after 10 ticks, so a work that never ends fails here instead of
        // hanging the test.
        ASSERT_FALSE(helper->HasWorkTask());
        // One tick has been counted already. For seven ticks this runs six more, and for one tick
        // it runs none.
        Frames(16 * (c.ticksAfterWork - 1));
        EXPECT_EQ(Backs(name), c.backs);
    }
}

TEST_F(StationaryCharacterTest, ANewWalkReplacesTheRunningWalkOnlyWhileTheHelperIsActive) {
    auto walk = [this](float x) {
        auto task = std::make_shared<WalkToTask>(Target(KX::Pointf(x, 40.0f)));
        tasks.push_back(task);
        helper->AddTask(task);
        return task;
    };
    TaskSystem* system = shift->GetTaskSystem();
    const auto first = walk(90.0f);
    helper->UpdateTasks(16);
    ASSERT_TRUE(system->IsRunning(first.get()));
    const auto second = walk(10.0f);
    // No frame has passed since the second walk was given: adding it ends the first one at once,
    // instead of queueing behind it.
    EXPECT_FALSE(system->IsRunning(first.get()));
    EXPECT_TRUE(first->IsDoneFlag());

    helper->UpdateTasks(16);
    ASSERT_TRUE(system->IsRunning(second.get()));
    helper->SetStationaryActive(false);
    walk(30.0f);
    // For an inactive helper the third walk waits, and the one under way goes on.
    EXPECT_TRUE(system->IsRunning(second.get()));
}

TEST_F(StationaryCharacterTest, ScriptMembersSpotRoleAndPlaces) {
    // Without a waitPosition the spot is where the helper stood at its setup.
    EXPECT_EQ(world.Run("local p = nurse.waitPosition; return p.x .. ',' .. p.y").AsString(), "50,40");
    // The spot may be given as a plain pair, and it then wins over the place where the helper
    // stands.
    helper = AddHelper("porter", "waitPosition = { 7, 9 }");
    EXPECT_EQ(world.Run("local p = porter.waitPosition; return p.x .. ',' .. p.y").AsString(), "7,9");
    // A coordinate left out is read as 0; the old x of 7 does not stay.
    world.Run("porter.waitPosition = { y = 3 }");
    EXPECT_EQ(world.Run("local p = porter.waitPosition; return p.x .. ',' .. p.y").AsString(), "0,3");

    world.Run("porter.helperType = 'entertainer'");
    EXPECT_EQ(helper->GetHelperType(), "entertainer");
    // The role replaces the appearance that was asked for.
    EXPECT_EQ(helper->GetAppearance(KX::utf8string("helper")), "entertainer");
    EXPECT_EQ(world.Run("return porter.helperType").AsString(), "entertainer");

    world.Run("porter.stationaryActive = false");
    EXPECT_FALSE(helper->IsStationaryActive());

    EXPECT_TRUE(helper->IsWorkAllowedAtPlace(KX::utf8string("bar")));
    world.Run("porter.disallowWorkAtPlaceClasses = { 'bar' }");
    // Assigning again adds to the places instead of replacing them, so "bar" must still be refused
    // below.
    world.Run("porter.disallowWorkAtPlaceClasses = { 'waitzone' }");
    EXPECT_FALSE(helper->IsWorkAllowedAtPlace(KX::utf8string("bar")));
    EXPECT_FALSE(helper->IsWorkAllowedAtPlace(KX::utf8string("waitzone")));
    EXPECT_TRUE(helper->IsWorkAllowedAtPlace(KX::utf8string("table")));
}

TEST_F(StationaryCharacterTest, ACopyKeepsSpotAndTimerButNoRoleOrPlaces) {
    helper = AddHelper("porter", "waitPosition = { 7, 9 }, backToSpotDuration = 1200");
    // Role, places and activity are all moved off their defaults, so that the checks can tell a
    // copied value from a fresh one.
    world.Run("porter.helperType = 'cleaner'; porter.disallowWorkAtPlaceClasses = { 'bar' }");
    world.Run("porter.stationaryActive = false");
    Frames(32, helper);

    const KX::SmartPtr<MazCharacter> made = helper->Clone();
    auto* copy = dynamic_cast<StationaryCharacter*>(made.Get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetWaitPosition().x, 7.0f);
    EXPECT_EQ(copy->GetWaitPosition().y, 9.0f);
    EXPECT_EQ(copy->GetReturnTimer().GetDuration(), 1200);
    // A copy that took the role along would clear the role's global when it goes, while the first
    // helper still has that role.
    EXPECT_TRUE(copy->GetHelperType().IsEmpty());
    EXPECT_TRUE(copy->GetDisallowedPlaces().IsEmpty());
    EXPECT_TRUE(copy->IsStationaryActive());
}

TEST_F(StationaryCharacterTest, AGoneHelperClearsOnlyTheGlobalOfItsOwnRole) {
    // This pointer is the sole owner, so setting it to null below destroys the helper.
    KX::SmartPtr<StationaryCharacter> cleaner(new StationaryCharacter());
    cleaner->SetHelperType(KX::utf8string("cleaner"));
    // Plain numbers stand in for helpers: the global is cleared by its name, without a look at
    // what it holds.
    world.Run("cleaner = 1; entertainer = 2");
    cleaner = nullptr;
    EXPECT_TRUE(world.Run("return cleaner == nil and entertainer == 2").ToBoolean());

    KX::SmartPtr<StationaryCharacter> entertainer(new StationaryCharacter());
    entertainer->SetHelperType(KX::utf8string("entertainer"));
    world.Run("cleaner = 1");
    entertainer = nullptr;
    EXPECT_TRUE(world.Run("return cleaner == 1 and entertainer == nil").ToBoolean());
}

TEST_F(StationaryCharacterTest, SelectingTheEntertainerHighlightsTheTablesWhereAGroupSits) {
    Table* seated = AddTable("A", 100, 100);
    Table* empty = AddTable("B", 200, 100);
    Table* bar = AddTable("C", 300, 100, "place = 'bar'");
    // The test holds both groups for as long as they sit at the tables.
    KX::SmartPtr<CustomerGroup> one = MakeGroup();
    KX::SmartPtr<CustomerGroup> two = MakeGroup();
    seated->SetGroup(one.Get());
    bar->SetGroup(two.Get());
    world.Run("nurse.disallowWorkAtPlaceClasses = { 'bar' }");

    // Not the entertainer: no highlight changes.
    helper->SetSelected(true);
    EXPECT_FALSE(seated->IsSelected());
    // Deselected again, so that the next call is a real change from unselected to selected.
    helper->SetSelected(false);

    shift->SetEntertainer(helper);
    helper->SetSelected(true);
    EXPECT_TRUE(helper->IsSelected());
    // Of the three tables only A passes both conditions. B has no group, and C has one but stands
    // at the disallowed place "bar".
    EXPECT_TRUE(seated->IsSelected());
    EXPECT_FALSE(empty->IsSelected());
    EXPECT_FALSE(bar->IsSelected());

    helper->SetSelected(false);
    EXPECT_FALSE(seated->IsSelected());
}

TEST_F(StationaryCharacterTest, TheEntertainerWorksOnlyAtTablesInPlayAndOfAllowedPlaces) {
    AddTable("A", 100, 100);
    AddTable("B", 200, 100, "place = 'bar'");
    AddTable("C", 300, 100, "usedInGameplay = false");
    // The scripts' own answer is always yes here, so a refusal below must come from the check made
    // for the entertainer.
    world.Run("getClass('Table').super = { allowWork = function(self, who) return true end }");
    world.Run("nurse.disallowWorkAtPlaceClasses = { 'bar' }");
    // Before the helper is the entertainer only the scripts decide.
    EXPECT_TRUE(world.Run("return B:allowWork(nurse)").ToBoolean());

    shift->SetEntertainer(helper);
    EXPECT_TRUE(world.Run("return A:allowWork(nurse)").ToBoolean());
    EXPECT_FALSE(world.Run("return B:allowWork(nurse)").ToBoolean());
    EXPECT_FALSE(world.Run("return C:allowWork(nurse)").ToBoolean());
    // The same table that refused the nurse accepts the desk, because the check looks at who wants
    // to work and leaves others to the scripts.
    EXPECT_TRUE(world.Run("return C:allowWork(desk)").ToBoolean());
}

TEST_F(StationaryCharacterTest, AsTheLevelsHeroItCarriesTheTrayLayerWhileTheTrayHoldsProducts) {
    world.Run("level.resourceSection = 'ward'");
    Picture("icon#a:ward_icons", 40, 40);
    Tray* tray = shift->AddTray(nullptr, true, 3);
    tray->SetMainTray(true);
    tray->AddProduct(KX::utf8string("#a"), KX::LuaVar());
    // Asks for the layers anew at each call, since the answer depends on the shift's state at that
    // moment.
    auto carries = [this] {
        SpriteExt::AnimationLayerList layers;
        helper->CollectAnimationLayers(KX::utf8string("walk"), layers);
        for (const SpriteExt::AnimationLayer& layer : layers.layers)
            if (layer.name == "tray") return layer.weight == StationaryCharacter::TrayLayer;
        return false;
    };

    // Not the hero yet: the tray is not followed.
    helper->Tick(16);
    EXPECT_FALSE(helper->IsTrayShown());
    EXPECT_FALSE(carries());
    shift->SetHero(KX::SmartPtr<Character>(helper));
    // The layer needs this tick: it is the tick that reads the tray, and it does so only for the
    // level's hero.
    helper->Tick(16);
    EXPECT_TRUE(helper->IsTrayShown());
    EXPECT_TRUE(carries());
    shift->SetShiftState(ShiftState::Finishing);
    // No tick is needed to hide the layer, as the shift's state is checked while the layers are
    // collected.
    EXPECT_FALSE(carries());
}

}  // namespace
