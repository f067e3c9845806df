// Special stations: the table that keeps the worker who served its eating
// group until the group has eaten or a script lets the worker go, and the
// station that only receives groups sent to it by a click.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "source/cm/actors/Task.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/actors/WorkTask.h"
#include "source/game/patients/CustomerGroupStates.h"
#include "source/game/places/SpecialStationTable.h"
#include "source/game/places/SpecialStationWait.h"
#include "source/game/places/TableState.h"
#include "tests/source/game/patients/CustomerGroupTestSupport.h"

namespace {

namespace State = CustomerGroupState;

class SpecialStationTest : public GroupTest::GroupFixture {
protected:
    SpecialStationTest() {
        shift->CreateTaskSystem();
        system = shift->GetTaskSystem();
        AddHandler();
        station = dynamic_cast<SpecialStationTable*>(
            Add("{ class = 'SpecialStationTable', name = 'S', x = 100, y = 100, waitAtStation = true, "
                "waitAnimation = 'wait' }"));
        hero = Worker("hero");
        shift->SetHero(KX::SmartPtr<Character>(hero));
        group = Group(1);
        group->AssignTable(station);
        group->OverwriteState(State::Eating);
    }

    // A character whose animations are known by name, busy with "serve".
    Character* Worker(const std::string& name) {
        Character* worker = AddCharacter(name, 100, 130);
        worker->SetAppearanceEntry(KX::utf8string("base"), KX::utf8string("nurse"), 0);
        Play(worker, "serve");
        return worker;
    }
    static void Play(Character* character, const char* name) {
        character->PlayAnimationByName(KX::utf8string(name), -1, Animation::kStay, 100, Animation::kPlayDefault, false,
                                       Animation::kStoryUnset, -1, -1, Animation::FrozenFrames());
    }
    static std::string Playing(Character* character) { return character->GetCurrentAnimation().animation.Bytes(); }
    // The actor's work at the table ends, as the task system would end it.
    void FinishWork(Object* at, Actor* actor) {
        auto work = std::make_shared<WorkTask>();
        work->SetWorkObject(at);
        work->SetActor(actor);
        at->OnWorkFinish(work.get());
    }
    void Run(Character* worker, int ms) {
        for (int t = 0; t < ms; t += 10) worker->UpdateTasks(10);
    }
    bool Holds(const std::shared_ptr<Task>& task) {
        return task && (system->IsWaiting(task.get()) || system->IsRunning(task.get()));
    }

    TaskSystem* system = nullptr;
    SpecialStationTable* station = nullptr;
    Character* hero = nullptr;
    CustomerGroup* group = nullptr;
};

TEST_F(SpecialStationTest, AWorkerIsKeptOnlyWhenTheStationAsksAndTheGroupEats) {
    struct Case {
        const char* name;
        bool waitAtStation;
        const char* state;
        bool keeps;
    };
    for (const Case& c : {Case{"eating", true, "Eating", true}, Case{"not asked", false, "Eating", false},
                          Case{"thinking", true, "Thinking", false}}) {
        station->SetWaitAtStation(c.waitAtStation);
        group->OverwriteState(KX::utf8string(c.state));
        Play(hero, "serve");
        FinishWork(station, hero);
        EXPECT_EQ(station->GetWaitCharacter() == hero, c.keeps) << c.name;
        EXPECT_EQ(hero->GetWaitStation() == station, c.keeps) << c.name;
        EXPECT_EQ(Playing(hero), c.keeps ? "wait" : "serve") << c.name;
        if (c.keeps) {
            ASSERT_TRUE(station->GetWaitTask()) << c.name;
            EXPECT_EQ(station->GetWaitTask()->GetTimer().GetDuration(), SpecialStationTable::kWaitDurationMs);
            EXPECT_EQ(station->GetWaitTask()->GetActor(), hero);
            EXPECT_TRUE(system->IsWaiting(station->GetWaitTask().get())) << c.name;
            station->OnGroupDoneEating();
        }
        EXPECT_FALSE(Holds(station->GetWaitTask())) << c.name;
    }

    // Without a group, or with an actor that is no character, nobody waits.
    station->SetWaitAtStation(true);
    group->OverwriteState(State::Eating);
    FinishWork(station, station);
    EXPECT_EQ(station->GetWaitCharacter(), nullptr);
    station->SetGroup(nullptr);
    FinishWork(station, hero);
    EXPECT_EQ(station->GetWaitCharacter(), nullptr);
    EXPECT_EQ(hero->GetWaitStation(), nullptr);
}

TEST_F(SpecialStationTest, TheHeroWaitsUntilTheGroupHasEatenThenIdlesFree) {
    // An empty waiting animation leaves the worker's own animation playing.
    station->SetWaitAnimation(KX::utf8string());
    FinishWork(station, hero);
    const std::shared_ptr<Task> wait = station->GetWaitTask();
    Run(hero, 60000);
    EXPECT_TRUE(system->IsRunning(wait.get()));
    EXPECT_FALSE(hero->IsIdle());
    EXPECT_EQ(Playing(hero), "serve");

    group->OnDoneEating();
    EXPECT_EQ(Playing(hero), "idle");
    EXPECT_EQ(hero->GetWaitStation(), nullptr);
    EXPECT_EQ(station->GetWaitCharacter(), nullptr);
    EXPECT_EQ(station->GetWaitTask(), wait) << "the last waiting task is kept";
    EXPECT_FALSE(Holds(wait));
    EXPECT_TRUE(hero->IsIdle());
}

// A group that pays where it eats may be sent home before it has eaten; the
// worker waiting for it must not wait on for nobody.
TEST_F(SpecialStationTest, AGroupLeavingBeforeItHasEatenLetsTheWaitingWorkerGo) {
    FinishWork(station, hero);
    const std::shared_ptr<Task> wait = station->GetWaitTask();
    Run(hero, 1000);
    ASSERT_TRUE(Holds(wait));
    group->Leave(true);
    EXPECT_FALSE(Holds(wait));
    EXPECT_EQ(hero->GetWaitStation(), nullptr);
    EXPECT_TRUE(hero->IsIdle());
}

TEST_F(SpecialStationTest, AWaitingTaskStillQueuedBehindOtherWorkNeverStartsOnceReleased) {
    auto errand = std::make_shared<Task>(1000);
    hero->AddTask(errand);
    FinishWork(station, hero);
    const std::shared_ptr<Task> wait = station->GetWaitTask();
    Run(hero, 500);
    ASSERT_TRUE(system->IsRunning(errand.get()));
    ASSERT_TRUE(system->IsWaiting(wait.get()));

    group->OnDoneEating();
    Run(hero, 2000);
    EXPECT_FALSE(Holds(wait));
    EXPECT_TRUE(hero->IsIdle());
}

TEST_F(SpecialStationTest, AScriptLetsTheWorkerGoAndTheGroupThenOnlyClearsTheLink) {
    FinishWork(station, hero);
    world.Run("S:removeWaitHeroTask()");
    EXPECT_EQ(Playing(hero), "idle");
    EXPECT_EQ(station->GetWaitCharacter(), nullptr);
    EXPECT_EQ(hero->GetWaitStation(), station) << "only the group clears the hero's link";
    EXPECT_FALSE(Holds(station->GetWaitTask()));

    // Nobody waits any more: a second call and the end of eating change nothing else.
    Play(hero, "serve");
    world.Run("S:removeWaitHeroTask()");
    EXPECT_EQ(Playing(hero), "serve");
    group->OnDoneEating();
    EXPECT_EQ(Playing(hero), "serve");
    EXPECT_EQ(hero->GetWaitStation(), nullptr);

    // With waitAtStation turned off the waiting worker is not let go by the call.
    group->AssignTable(station);
    group->OverwriteState(State::Eating);
    FinishWork(station, hero);
    world.Run("S.waitAtStation = false");
    world.Run("S:removeWaitHeroTask()");
    EXPECT_EQ(station->GetWaitCharacter(), hero);
    EXPECT_TRUE(Holds(station->GetWaitTask()));
}

TEST_F(SpecialStationTest, ASecondWorkerTakesThePlaceOfTheFirstAndGoesWhenTheGroupHasEaten) {
    Character* porter = Worker("porter");
    FinishWork(station, hero);
    const std::shared_ptr<Task> heroWait = station->GetWaitTask();
    FinishWork(station, porter);

    EXPECT_EQ(Playing(hero), "idle");
    EXPECT_EQ(hero->GetWaitStation(), nullptr);
    EXPECT_FALSE(Holds(heroWait));
    EXPECT_EQ(station->GetWaitCharacter(), porter);
    EXPECT_EQ(Playing(porter), "wait");

    group->OnDoneEating();
    EXPECT_EQ(station->GetWaitCharacter(), nullptr);
    EXPECT_EQ(porter->GetWaitStation(), nullptr);
    EXPECT_EQ(Playing(porter), "idle");
    EXPECT_FALSE(Holds(station->GetWaitTask()));
}

TEST_F(SpecialStationTest, TheStationsPropertiesReadAndWriteItsFieldsOverTheTablesMembers) {
    EXPECT_TRUE(world.Run("return S.waitAtStation").ToBoolean());
    EXPECT_EQ(world.Run("return S.waitAnimation").ToString().Bytes(), "wait");
    world.Run("S.waitAtStation = false; S.waitAnimation = 'rest'");
    EXPECT_FALSE(station->GetWaitAtStation());
    EXPECT_EQ(station->GetWaitAnimation().Bytes(), "rest");
    EXPECT_EQ(world.Run("return S.plateState").ToString().Bytes(), "empty");
    EXPECT_EQ(world.Run("return S.numChairs").ToNumber(), 0);
}

TEST_F(SpecialStationTest, AWaitStationOnlyReceivesGroupsItsOwnWaitSettingsChangeNothing) {
    auto* spot = dynamic_cast<SpecialStationWait*>(
        Add("{ class = 'SpecialStationWait', name = 'W', x = 300, y = 100, waitAtStation = true, "
            "waitAnimation = 'wait' }"));
    ASSERT_NE(spot, nullptr);
    EXPECT_TRUE(world.Run("return W.waitAtStation").ToBoolean());
    EXPECT_EQ(world.Run("return W.waitAnimation").ToString().Bytes(), "wait");
    EXPECT_FALSE(spot->GetWaitAtStation());

    // Work ends at it with an eating group: nobody is kept, and a dirty
    // station is not cleaned by it either.
    group->AssignTable(spot);
    group->OverwriteState(State::Eating);
    spot->SetTableState(TableState::Dirty);
    FinishWork(spot, hero);
    EXPECT_EQ(spot->GetWaitCharacter(), nullptr);
    EXPECT_EQ(hero->GetWaitStation(), nullptr);
    EXPECT_EQ(spot->GetTableState(), TableState::Dirty);
    EXPECT_EQ(Playing(hero), "serve");

    // A click answers true and sends the picked group, when there is one.
    level->SetClickedGroup(nullptr);
    EXPECT_TRUE(spot->OnClick());
    EXPECT_TRUE(group->GetAssignedStation().IsEmpty());
    level->SetClickedGroup(group);
    EXPECT_TRUE(spot->OnClick());
    EXPECT_EQ(group->GetAssignedStation().Bytes(), "W");
    level->SetClickedGroup(nullptr);
}

}  // namespace
