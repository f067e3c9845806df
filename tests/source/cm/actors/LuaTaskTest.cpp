// Script tasks and the plain task's script face: how each step reads its
// Lua function, the actor set by name, and the start condition.

#include "source/cm/actors/LuaTask.h"

#include <gtest/gtest.h>

#include "tests/source/cm/actors/TaskFixture.h"

namespace {

using CmTest::TaskFixture;

// Fixture that turns a Lua table literal into a script task. Make also publishes the task's table
// as the global t, so a later Run can add or replace functions on the very task the C++ pointer
// refers to.
class LuaTaskTest : public TaskFixture {
protected:
    std::shared_ptr<LuaTask> Make(const char* description) {
        auto task = std::make_shared<LuaTask>();
        task->Setup(Run(std::string("return ") + description));
        made.push_back(task);
        // Each Make points t at the newest task; an earlier one can then be reached only through
        // its C++ pointer.
        world.State()->GetGlobals()["t"] = task->GetTable();
        return task;
    }
};

TEST_F(LuaTaskTest, StartAndSkipTakeNothingBackAsYes) {
    struct Case {
        const char* start;
        bool starts;
    } cases[] = {{"nil", true},
                 {"function() end", true},
                 {"function() return false end", false},
                 {"function() return 0 end", true},
                 {"function() return nil end", true}};
    // Only a plain false refuses the start. A missing function, a function without a result and a
    // nil result all count as yes, and so does 0, which is true in Lua.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        auto task = Make((std::string("{ start = ") + c.start + " }").c_str());
        EXPECT_EQ(task->OnStart(), c.starts);
        EXPECT_TRUE(task->OnSkip());
    }
    auto skipping = Make("{}");
    Run("t.skip = function(self) return false end");
    EXPECT_FALSE(skipping->OnSkip());
}

TEST_F(LuaTaskTest, StepsGetTheirArgumentsAndACompiledUpdate) {
    auto task = Make(
        "{ update = 'function(self, ms) seen = ms; return ms > 20 end', "
        "click = function(self, x, y) clicked = x .. ',' .. y; return true end }");
    // rawget passes over any metatable, so this shows that the source string itself was replaced
    // in the table by a compiled function.
    EXPECT_TRUE(Run("return type(rawget(t, 'update')) == 'function'").ToBoolean());
    EXPECT_FALSE(task->OnUpdate(16));
    EXPECT_EQ(Run("return seen").ToNumber(), 16);
    EXPECT_TRUE(task->OnUpdate(32));
    EXPECT_TRUE(task->OnClick(3, 4));
    EXPECT_EQ(Run("return clicked").ToString(), KX::utf8string("3,4"));

    // Without a function of its own the task class's update answers: the timer.
    auto bare = Make("{ duration = 20 }");
    // 16 of the 20 ms leave the timer running; the second update brings it to 32 and ends it.
    EXPECT_FALSE(bare->OnUpdate(16));
    EXPECT_TRUE(bare->OnUpdate(16));
    EXPECT_FALSE(bare->OnClick(1, 1));
    EXPECT_FALSE(bare->GetWorkTarget().IsValid());
    Run("t.getWorkTarget = function(self) return { 12, 34 } end");
    EXPECT_EQ(bare->GetWorkTarget().GetPosition().y, 34.0f);
    Run("t.getMouseOverObject = function(self) return {} end");
    EXPECT_FALSE(bare->GetMouseOverObject());
}

TEST_F(LuaTaskTest, CancellingCallsNoScriptFunction) {
    // The counter also sits in update, so the single frame may do no more than start the task: one
    // update would already make calls 1.
    Run(R"(
        calls = 0
        local function count() calls = calls + 1 end
        T = newLuaTask("T")
        T.start = function() return true end
        T.cancel = count; T.finish = count; T.update = function() count() return false end
        T.actor = actor
        taskSystem:addTask(T)
    )");
    Frame();
    Run("taskSystem:cancelTask(T)");
    EXPECT_EQ(Run("return calls").ToNumber(), 0);
}

TEST_F(LuaTaskTest, TheActorByNameAndTheStartCondition) {
    actor->SetName(KX::utf8string("nurse"));
    level->AddChild(actor.Get());
    auto task = Make("{}");
    Run("t.actor = 'nurse'");
    EXPECT_EQ(task->GetActor(), actor.Get());
    Run("t.actor = ''");
    EXPECT_EQ(task->GetActor(), actor.Get());
    // Nothing here bears this name, so the actor is cleared, yet the task is not finished.
    Run("t.actor = 'nobody'");
    EXPECT_EQ(task->GetActor(), nullptr);
    EXPECT_FALSE(task->IsFinishedBit());
    // After an object was assigned directly, a name that finds nobody works the other way: the
    // actor stays and the task is marked finished.
    Run("t.actor = actor; t.actor = 'cleaner'");
    EXPECT_TRUE(task->IsFinishedBit());
    EXPECT_EQ(task->GetActor(), actor.Get());

    // A condition the script says no to ends the task before any hook.
    auto conditional = Make("{ condition = true, start = function() started = true end }");
    Run("t.evaluateActorSetting = function(self, what) asked = what; return false end");
    conditional->Start();
    EXPECT_TRUE(conditional->IsFinishedBit());
    EXPECT_EQ(Run("return asked").ToString(), KX::utf8string("condition"));
    EXPECT_TRUE(Run("return started == nil").ToBoolean());
}

}  // namespace
