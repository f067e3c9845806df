#pragma once
// What the task tests share: the game started headless, a current level
// with its task system (the Lua global taskSystem), one actor standing
// at (0, 0) as the Lua global actor, a walk kind that arrives on its first
// update, and newLuaTask(name) for scripts, which keeps the task it makes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ObjectFactory.h"
#include "engine/core/SharedFactory.h"
#include "engine/framework/Application.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/actors/Actor.h"
#include "source/cm/actors/LuaTask.h"
#include "source/cm/actors/Task.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/actors/WalkToTask.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/Timer.h"
#include "source/cm/paths/Target.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace CmTest {

class TestActor : public KX::GameNode, public Actor {
public:
    TestActor() : KX::GameNode(KX::utf8string("tester")) { BindLuaClass("TestActor"); }

    KX::LuaVar GetLuaTable() override { return GetTable(); }
    KX::LuaVar GetLuaTable() const override { return GetTable(); }
    Target GetTarget() override { return Target(position); }
    KX::Pointf GetPosition() override { return position; }

    static void RegisterLuaClass(KX::LuaState* state) {
        KX::LuaVar classTable = KX::DefineLuaClass<KX::GameNode>(state, "TestActor", "GameNode");
        Actor::RegisterLuaMethods(classTable);
    }

    KX::Pointf position{0.0f, 0.0f};
};

// Puts its actor on the target at its first update; it walks any actor.
class TestWalk : public WalkToTask {
public:
    bool OnStart() override { return true; }
    bool OnUpdate(int) override {
        if (auto* actor = dynamic_cast<TestActor*>(GetActor())) actor->position = GetTarget().GetPosition();
        return true;
    }
    void Setup(const KX::LuaVar& description) override {
        WalkToTask::Setup(description);
        SetName(KX::utf8string("walk"));
    }
    static void RegisterLuaClass(KX::LuaState* state) { WalkToTask::RegisterLuaClass(state); }
};

class TaskFixture : public ::testing::Test {
protected:
    TaskFixture() {
        KX::LuaState* state = world.State();
        TestActor::RegisterLuaClass(state);
        world.App().GetObjectFactory()->RegisterSharedFactory(KX::utf8string("WalkToTask"),
                                                              std::make_shared<KX::SharedFactoryFor<TestWalk>>());
        level = world.MakeLevel();
        level->CreateTaskSystem();
        system = level->GetTaskSystem();
        actor = new TestActor();
        state->GetGlobals()["actor"] = actor->GetTable();
        state->GetGlobals()["newLuaTask"].BindFunction([this](const KX::utf8string& name) {
            auto task = std::make_shared<LuaTask>();
            task->SetName(name);
            made.push_back(task);
            return task->GetTable();
        });
    }

    ~TaskFixture() override {
        actor = nullptr;
        system = nullptr;
        made.clear();
        ReleaseLevel(level);
        level = nullptr;
    }

    KX::LuaVar Run(const std::string& code) { return world.Run(code); }
    void Frame(int ms = 16) { actor->UpdateTasks(ms); }
    // The task behind a Lua global.
    Task* TaskNamed(const char* global) {
        return dynamic_cast<Task*>(world.State()->GetGlobals().Get(global).ToLuaObject());
    }

    LevelTest::LevelWorld world;
    KX::SmartPtr<Level> level;
    KX::SmartPtr<TaskSystem> system;
    KX::SmartPtr<TestActor> actor;
    std::vector<std::shared_ptr<Task>> made;
};

}  // namespace CmTest
