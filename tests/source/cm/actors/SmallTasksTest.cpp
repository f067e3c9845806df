// The tasks started by a script function of their own table (call, complex
// and parenting tasks), a call task running a native callable, and the
// direction task that turns a character and is then cancelled.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ObjectFactory.h"
#include "source/cm/actors/CallTask.h"
#include "source/cm/actors/Character.h"
#include "source/cm/actors/ComplexTask.h"
#include "source/cm/actors/DirectionTask.h"
#include "source/cm/actors/ParentingTask.h"
#include "source/cm/actors/TaskSystem.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

// Drives tasks on one Character frame by frame and compares what the task system's Lua hooks wrote
// with an expected string. The constructor installs hooks that append "start", "finish" or
// "cancel" plus the task's tag to the Lua table log. A test then queues tasks, advances them with
// Frame, and reads the log through Take, which also empties it, so a second Take hears just what
// came after the first. Make builds a task through the object factory and rebinds the Lua global t
// to it, so script checks on t concern the latest task made that way.
class SmallTasksTest : public ::testing::Test {
protected:
    SmallTasksTest() : level(world.MakeLevel()) {
        // The task system has to exist before the script below runs, because that script assigns
        // hooks on the global taskSystem.
        level->CreateTaskSystem();
        system = level->GetTaskSystem();
        walker = new Character();
        walker->SetName(KX::utf8string("walker"));
        level->GetGameLayer()->AddChild(walker.Get());
        world.State()->GetGlobals()["walker"] = walker->GetTable();
        Run(R"(
            log = {}
            local function note(what) return function(_, t) log[#log + 1] = what .. ' ' .. tostring(t.tag) end end
            taskSystem.onTaskStart = note('start')
            taskSystem.onTaskFinish = note('finish')
            taskSystem.onTaskCancel = note('cancel')
        )");
    }
    // Drops the test's own references to the tasks and the walker before the level is released.
    // The Lua world is still alive here, since members are destroyed after this body.
    ~SmallTasksTest() override {
        tasks.clear();
        walker = nullptr;
        ReleaseLevel(level);
    }

    KX::LuaVar Run(const std::string& code) { return world.Run(code); }
    // The hooks heard since the last call, comma-separated.
    std::string Take() { return Run("local s = table.concat(log, ', '); log = {}; return s").ToString().c_str(); }
    // Made by class name from a description, tagged and known to Lua as `t`.
    std::shared_ptr<Task> Make(const char* className, const std::string& description) {
        // The description is pasted after "return", so it must be a Lua expression such as "{ tag
        // = 'd' }".
        KX::LuaVar table = Run("return " + description);
        table["class"] = className;
        auto task =
            std::dynamic_pointer_cast<Task>(world.App().GetObjectFactory()->CreateSharedObjectFromDescription(table));
        // A null result means the factory made nothing or made something that is no Task; callers
        // assert on it before going on.
        if (!task) return nullptr;
        // Keeps a strong reference, so done flags and the table behind t can still be read after
        // the task system has let go of the task.
        tasks.push_back(task);
        world.State()->GetGlobals()["t"] = task->GetTable();
        return task;
    }
    void Frame(int ms = 16) { walker->UpdateTasks(ms); }

    // Declared before level because members are initialised in this order and level's initialiser
    // calls world.MakeLevel().
    LevelTest::LevelWorld world;
    KX::SmartPtr<Level> level;
    KX::SmartPtr<TaskSystem> system;
    KX::SmartPtr<Character> walker;
    std::vector<std::shared_ptr<Task>> tasks;
};

TEST_F(SmallTasksTest, TheScriptStartDecidesWhetherTheTaskRunsForItsDuration) {
    struct Case {
        const char* start;
        int duration;
        const char* expected;
    } cases[] = {
        // Nothing back, or no function at all: the task runs and finishes.
        {"function(self) self.ran = true end", 20, "start x, finish x"},
        {"nil", 0, "start x, finish x"},
        // Lua's truth: 0 is true; false cancels without an update.
        {"function() return 0 end", 0, "start x, finish x"},
        {"function(self) self.ran = true; return false end", 20, "start x, cancel x"},
    };
    for (const char* className : {"CallTask", "ComplexTask", "ParentingTask"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(className) + " with start " + c.start);
            auto task = Make(className, std::string("{ tag = 'x', start = ") + c.start + " }");
            ASSERT_TRUE(task);
            EXPECT_EQ(std::string(task->GetTable().Get("__className").ToString().c_str()), className);
            // Set before the task is queued. With 20 ms and 16 ms frames, the first frame starts
            // the task, the second brings it to 16 and the third passes 20, so three frames are
            // just enough.
            task->GetTimer().SetDuration(c.duration);
            walker->AddTask(task);
            for (int i = 0; i < 3; ++i) Frame();
            EXPECT_EQ(Take(), c.expected);
            // Searches the script text itself: the two cases whose start sets self.ran contain
            // "ran". Reading the flag back through t shows that start received the task's own
            // table as self, even where it answered false.
            if (std::string(c.start).find("ran") != std::string::npos) {
                EXPECT_TRUE(Run("return t.ran == true").ToBoolean());
            }
            // The done flag is set on both roads, finished and cancelled.
            EXPECT_TRUE(task->IsDoneFlag());
        }
    }
}

TEST_F(SmallTasksTest, ACallTaskRunsItsNativeCallableOnceAndFinishesOnItsFirstUpdate) {
    int calls = 0;
    auto call = MakeCallTask([&calls] { ++calls; });
    call->GetTable()["tag"] = "c";
    walker->AddTask(call);
    Frame();
    // The callable has already run when only the start has been reported, so it belongs to the
    // start and not to the update.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Take(), "start c");
    Frame();
    EXPECT_EQ(Take(), "finish c");
    Frame();
    EXPECT_EQ(calls, 1);
}

TEST_F(SmallTasksTest, ACallbackThatCancelsItsOwnTaskEndsItOnceAndTheNextTaskRuns) {
    // Weak, so that the test can see the task die; a strong pointer here would keep it alive and
    // the expired check would fail. The callback captures it by reference, which lets it be filled
    // in after the task is made.
    std::weak_ptr<Task> self;
    auto call = MakeCallTask([this, &self] {
        if (auto task = self.lock()) system->CancelTask(task.get(), walker.Get());
    });
    self = call;
    call->GetTable()["tag"] = "c";
    auto next = MakeCallTask([] {});
    next->GetTable()["tag"] = "n";
    walker->AddTask(call);
    walker->AddTask(next);
    call.reset();  // only the task system holds it now
    for (int i = 0; i < 3; ++i) Frame();
    // One cancel and no "finish c": a task cancelled from inside its own start is not ended a
    // second time, and the queue moves on to n.
    EXPECT_EQ(Take(), "start c, cancel c, start n, finish n");
    EXPECT_TRUE(self.expired());
    EXPECT_EQ(system->GetRunningTasks().Count(), 0);
}

TEST_F(SmallTasksTest, ADirectionTaskTurnsACharacterAndIsCancelledNotFinished) {
    // The cases share this walker, so each expected direction depends on the one before.
    // 'sideways' expects up because the previous case left it there, and the last case proves a
    // real turn from up to down.
    walker->SetDirection(Character::DirectionDown);
    struct Case {
        const char* description;
        int32_t expected;
        const char* read;
    } cases[] = {
        {"{ tag = 'd', direction = 'left' }", Character::DirectionLeft, "left"},
        {"{ tag = 'd', direction = 'up' }", Character::DirectionUp, "up"},
        // Any other name turns nothing.
        {"{ tag = 'd', direction = 'sideways' }", Character::DirectionUp, "nil"},
        // Made by name without a direction: down.
        {"{ tag = 'd' }", Character::DirectionDown, "down"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        auto task = Make("DirectionTask", c.description);
        ASSERT_TRUE(task);
        // Goes through tostring, so a direction that reads as nil can be compared as the text
        // "nil".
        EXPECT_EQ(std::string(Run("return tostring(t.direction)").ToString().c_str()), c.read);
        walker->AddTask(task);
        Frame();
        Frame();
        EXPECT_EQ(walker->GetDirection(), c.expected);
        EXPECT_EQ(Take(), "start d, cancel d");
        EXPECT_TRUE(task->IsDoneFlag());
    }
}

TEST_F(SmallTasksTest, ADirectionTaskWithoutACharacterTurnsNothingAndIsStillCancelled) {
    KX::SmartPtr<Object> box(new Object());
    level->GetGameLayer()->AddChild(box.Get());
    auto task = std::make_shared<DirectionTask>(Character::DirectionRight);
    task->GetTable()["tag"] = "d";
    box->AddTask(task);
    // Frame would update the walker, so the box is updated directly. This single update yields
    // both entries: the cancel follows in the same update as the start.
    box->UpdateTasks(16);
    EXPECT_EQ(Take(), "start d, cancel d");
}

}  // namespace
