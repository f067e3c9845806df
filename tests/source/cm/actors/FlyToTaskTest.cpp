// Flying to a point: the floor ramps and their jumps, the arc, landing
// exactly on the target whatever the frame length, an instant flight without
// speed, the script members, the mirroring of a rail traveller, and a
// completion callback that cancels the flyer's tasks.

#include "source/cm/actors/FlyToTask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ObjectFactory.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/objects/Object.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

class Flyer : public Object, public RailTraveller {
public:
    int GetWaypointCount() const override { return waypoints; }
    KX::GameNode* GetNextWaypoint() override { return next.Get(); }

    int waypoints = 0;
    KX::SmartPtr<KX::GameNode> next;
};

class FlyToTaskTest : public ::testing::Test {
protected:
    FlyToTaskTest() : level(world.MakeLevel()) {
        level->CreateTaskSystem();
        system = level->GetTaskSystem();
        bird = Place(new Object(), 0.0f, 0.0f);
        world.State()->GetGlobals()["bird"] = bird->GetTable();
    }
    ~FlyToTaskTest() override {
        flights.clear();
        bird = nullptr;
        ReleaseLevel(level);
    }

    template <class T>
    T* Place(T* object, float x, float y) {
        level->GetGameLayer()->AddChild(object);
        object->SetLocation(x, y);
        return object;
    }
    // A flight handed to the object and started by its first frame.
    std::shared_ptr<FlyToTask> Fly(Object* object, const KX::Pointf& to, float landing, float speed) {
        auto fly = std::make_shared<FlyToTask>(Target(to), landing, speed);
        flights.push_back(fly);
        object->AddTask(fly);
        object->UpdateTasks(0);
        return fly;
    }

    LevelTest::LevelWorld world;
    KX::SmartPtr<Level> level;
    KX::SmartPtr<TaskSystem> system;
    KX::SmartPtr<Object> bird;
    std::vector<std::shared_ptr<FlyToTask>> flights;
};

TEST_F(FlyToTaskTest, TheFloorClimbsHoldsAndDescendsWithJumpsAtThirtyAndSeventyPercent) {
    // 1000 units at 100 (one unit a millisecond): a flight of 1000 ms.
    auto fly = Fly(bird.Get(), KX::Pointf(1000.0f, 0.0f), 20.0f, 100.0f);
    fly->SetFlyFloor(500);
    ASSERT_EQ(fly->GetTimer().GetDuration(), 1000);
    struct Step {
        int at;
        float floor;
    } steps[] = {{1, 0.0f}, {299, 149.0f}, {300, 500.0f}, {500, 500.0f}, {700, 500.0f}, {701, 163.0f}, {999, 20.0f}};
    int time = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.at);
        for (; time < step.at; ++time) bird->UpdateTasks(1);
        EXPECT_EQ(bird->GetFloor(), step.floor);
    }
    EXPECT_FALSE(fly->IsDoneFlag());
}

TEST_F(FlyToTaskTest, TheFlightPeaksAtItsCurveAndLandsExactlyOnTheTargetWithAnyFrameLength) {
    for (int frame : {16, 100, 300}) {
        SCOPED_TRACE(frame);
        bird->SetLocation(40.0f, 300.0f);
        bird->SetFloor(7.0f);
        // 1000 units at 100: 1000 ms.
        auto fly = Fly(bird.Get(), KX::Pointf(640.0f, -500.0f), 12.5f, 100.0f);
        ASSERT_EQ(fly->GetTimer().GetDuration(), 1000);
        EXPECT_EQ(bird->GetLocation(), KX::Pointf(40.0f, 300.0f));
        int time = 0;
        while (!fly->IsDoneFlag() && time < 2000) {
            bird->UpdateTasks(frame);
            time += frame;
            // Half way: the middle of the line, a whole curve height up.
            if (time == 500) {
                EXPECT_FLOAT_EQ(bird->GetY(), -100.0f - FlyToTask::kDefaultFlyCurve);
            }
        }
        EXPECT_GE(time, 1000);
        EXPECT_LT(time, 1000 + frame + 1);
        EXPECT_EQ(bird->GetLocation(), KX::Pointf(640.0f, -500.0f));
        EXPECT_EQ(bird->GetFloor(), 12.5f);
    }
}

TEST_F(FlyToTaskTest, WithoutSpeedTheFlightLandsAtOnce) {
    for (float speed : {0.0f, -5.0f}) {
        SCOPED_TRACE(speed);
        bird->SetLocation(0.0f, 0.0f);
        bool called = false;
        auto fly = std::make_shared<FlyToTask>(Target(KX::Pointf(300.0f, 40.0f)), 3.0f, speed);
        fly->SetOnFinished([&called] { called = true; });
        flights.push_back(fly);
        bird->AddTask(fly);
        bird->UpdateTasks(16);
        EXPECT_EQ(bird->GetLocation(), KX::Pointf(300.0f, 40.0f));
        bird->UpdateTasks(16);
        EXPECT_TRUE(fly->IsDoneFlag());
        EXPECT_TRUE(called);
        EXPECT_EQ(bird->GetFloor(), 3.0f);
    }
}

TEST_F(FlyToTaskTest, MadeByNameItTakesItsMembersFromTheScript) {
    KX::LuaVar description = world.Run(
        "return { class = 'FlyToTask', target = { x = 0, y = 0 }, flySpeed = 50, flyFloor = 30.7, flyCurve = 12.75 }");
    auto fly = std::dynamic_pointer_cast<FlyToTask>(
        world.App().GetObjectFactory()->CreateSharedObjectFromDescription(description));
    ASSERT_TRUE(fly);
    flights.push_back(fly);
    world.State()->GetGlobals()["t"] = fly->GetTable();
    EXPECT_EQ(std::string(world
                              .Run("return t.flyCurve .. ' ' .. t.flyFloor .. ' ' .. t.flySpeed .. ' ' .. "
                                   "tostring(t.playDefaultOnFinish) .. ' ' .. tostring(t.target)")
                              .ToString()
                              .c_str()),
              "12 30 50 true nil");
    EXPECT_EQ(fly->GetLandingFloor(), FlyToTask::kDefaultFloor);
    EXPECT_EQ(fly->GetFlipMode(), KX::utf8string("Prediction"));
    // 100 units at 50: 200 ms, peaking at the untruncated curve.
    bird->SetLocation(-100.0f, 0.0f);
    bird->AddTask(fly);
    bird->UpdateTasks(0);
    ASSERT_EQ(fly->GetTimer().GetDuration(), 200);
    bird->UpdateTasks(100);
    EXPECT_FLOAT_EQ(bird->GetY(), -12.75f);
    EXPECT_FLOAT_EQ(bird->GetX(), -50.0f);
}

TEST_F(FlyToTaskTest, ARailTravellerFacesItsWayInFlightAndAsItsModeSaysOnLanding) {
    KX::SmartPtr<KX::GameNode> waypoint(new KX::GameNode(KX::utf8string("next")));
    waypoint->SetLocation(200.0f, 0.0f);
    struct Case {
        const char* mode;
        float fromX, toX;
        int waypoints;
        bool inFlight, landed;
    } cases[] = {
        {"Right", 500.0f, 100.0f, 1, false, true},
        {"Prediction", 100.0f, 500.0f, 1, true, false},  // lands right of the next waypoint
        {"Prediction", 500.0f, 100.0f, 1, false, true},  // lands left of it
        {"Prediction", 100.0f, 500.0f, 0, true, true},   // no waypoints: the flight's facing stays
        {"Auto", 500.0f, 100.0f, 1, false, false},
        {"None", 500.0f, 100.0f, 1, true, false},  // never mirrored in flight
        {"", 500.0f, 100.0f, 1, false, false},     // no mode: the flight's facing stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " from " + std::to_string(c.fromX));
        KX::SmartPtr<Flyer> flyer(Place(new Flyer(), c.fromX, 0.0f));
        flyer->waypoints = c.waypoints;
        flyer->next = waypoint;
        flyer->SetFlipHorizontal(true);
        auto fly = std::make_shared<FlyToTask>(Target(KX::Pointf(c.toX, 0.0f)), 0.0f, 100.0f);
        fly->SetFlipMode(KX::utf8string(c.mode));
        flights.push_back(fly);
        flyer->AddTask(fly);
        flyer->UpdateTasks(0);
        flyer->UpdateTasks(100);
        EXPECT_EQ(flyer->IsFlippedHorizontally(), c.inFlight);
        for (int i = 0; i < 10 && !fly->IsDoneFlag(); ++i) flyer->UpdateTasks(100);
        ASSERT_TRUE(fly->IsDoneFlag());
        EXPECT_EQ(flyer->IsFlippedHorizontally(), c.landed);
        KX::GameNode::Detach(flyer.Get());
    }
    // Any other object keeps its mirroring.
    bird->SetFlipHorizontal(true);
    auto fly = Fly(bird.Get(), KX::Pointf(-50.0f, 0.0f), 0.0f, 100.0f);
    fly->SetFlipMode(KX::utf8string("Right"));
    for (int i = 0; i < 3; ++i) bird->UpdateTasks(100);
    EXPECT_TRUE(bird->IsFlippedHorizontally());
}

TEST_F(FlyToTaskTest, ACallbackThatCancelsTheFlyersTasksLeavesTheNextTaskItAddsToRun) {
    auto landed = std::make_shared<Task>(1000);
    auto fly = std::make_shared<FlyToTask>(Target(KX::Pointf(100.0f, 0.0f)), 0.0f, 100.0f);
    auto stale = std::make_shared<Task>(50);
    fly->SetOnFinished([this, landed] {
        system->CancelTasksFor(bird.Get(), false);
        bird->AddTask(landed);
    });
    bird->AddTask(fly);
    bird->AddTask(stale);
    std::weak_ptr<FlyToTask> watch = fly;
    fly.reset();
    for (int i = 0; i < 12; ++i) bird->UpdateTasks(16);
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(stale->IsDoneFlag());
    EXPECT_FALSE(landed->IsDoneFlag());
    EXPECT_TRUE(system->IsRunning(landed.get()));
    EXPECT_EQ(bird->GetLocation(), KX::Pointf(100.0f, 0.0f));
}

TEST_F(FlyToTaskTest, ACancelledFlightStaysWhereItWasWithoutItsCallback) {
    bool called = false;
    auto fly = Fly(bird.Get(), KX::Pointf(1000.0f, 0.0f), 0.0f, 100.0f);
    fly->SetOnFinished([&called] { called = true; });
    bird->UpdateTasks(250);
    const KX::Pointf there = bird->GetLocation();
    const float floor = bird->GetFloor();
    system->CancelTasksFor(bird.Get(), false);
    bird->UpdateTasks(250);
    EXPECT_EQ(bird->GetLocation(), there);
    EXPECT_EQ(bird->GetFloor(), floor);
    EXPECT_FALSE(called);
}

}  // namespace
