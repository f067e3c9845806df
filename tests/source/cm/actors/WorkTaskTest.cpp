// Work tasks: which of the level's, the object's and the actor's hooks a
// start reaches and what it answers, walking to the work place first, when
// the work ends, the other hooks with the work object alive and gone, and
// the description's target and cell lock.

#include "source/cm/actors/WorkTask.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/ObjectFactory.h"
#include "source/cm/objects/Object.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/cm/paths/Grid.h"
#include "source/cm/paths/GridNode.h"
#include "source/cm/paths/GridNodeLock.h"
#include "tests/source/cm/actors/TaskFixture.h"

namespace {

// Adds a work object, desk, to the task fixture and makes it and the level known to Lua. Hooks
// write to a shared trace through note, and Take reads it, so a test can check which hooks ran and
// in what order.
class WorkTaskTest : public CmTest::TaskFixture {
protected:
    WorkTaskTest() {
        desk = new Object();
        desk->SetName(KX::utf8string("desk"));
        level->GetGameLayer()->AddChild(desk.Get());
        KX::LuaVar globals = world.State()->GetGlobals();
        globals["desk"] = desk->GetTable();
        globals["level"] = level->GetTable();
        // take empties the trace as it returns it, so a check sees just the calls since the
        // previous one. The level's hook answers false by default because that answer is what
        // passes the start on to the object.
        Run(R"(
            trace = {}
            function note(text) trace[#trace + 1] = text end
            function take() local text = table.concat(trace, ", "); trace = {}; return text end
            function level:onWorkStart(t) return false end
        )");
    }
    // This body runs before the base fixture is torn down, so the desk is let go while the world
    // still exists.
    ~WorkTaskTest() override { desk = nullptr; }

    // A task made by class name from the description, known to Lua as `t`;
    // its actor is the test's actor.
    std::shared_ptr<WorkTask> Make(const std::string& description) {
        KX::LuaVar table = Run("return " + description);
        // A description may name its own class; WorkTask is filled in when it does not.
        if (!table.Get("class").HasValue()) table["class"] = "WorkTask";
        // The cast gives null when the factory made something else or nothing, and Make then
        // returns null without touching `t`.
        auto task = std::dynamic_pointer_cast<WorkTask>(
            world.App().GetObjectFactory()->CreateSharedObjectFromDescription(table));
        if (!task) return nullptr;
        // Keeps the task alive beyond the caller's pointer. A test that wants the task to die has
        // to clear this list as well as the Lua global `t`.
        made.push_back(task);
        task->SetActor(actor.Get());
        world.State()->GetGlobals()["t"] = task->GetTable();
        return task;
    }
    std::string Take() { return Run("return take()").ToString().c_str(); }

    KX::SmartPtr<Object> desk;
};

TEST_F(WorkTaskTest, OnlyALevelAnsweringFalseLetsTheObjectAndTheActorStart) {
    // level is the Lua value put in level.onWorkStart, and object is what the desk's hook answers.
    // In the fourth row the level returns 0 and the object would refuse, yet the work starts: 0 is
    // not false, so the object is never asked.
    struct Case {
        const char* level;
        const char* object;
        bool starts;
        const char* trace;
    } cases[] = {
        {"nil", "true", true, ""},
        {"function() note('level') end", "true", true, "level"},
        {"function() note('level'); return true end", "false", true, "level"},
        {"function() note('level'); return 0 end", "false", true, "level"},
        {"function() note('level'); return false end", "nil", true, "level, object, actor nil"},
        {"function() note('level'); return false end", "false", false, "level, object, actor false"},
        {"function() note('level'); return false end", "0", true, "level, object, actor 0"},
    };
    // Notes the object's answer as it was passed on, so "actor nil" shows that an object without
    // an answer still reaches the actor and counts as a yes.
    Run("function actor:onActorWorkStart(t, answer) note('actor ' .. tostring(answer)) end");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " / " + c.object);
        Run(std::string("level.onWorkStart = ") + c.level + "; answer = " + c.object +
            "; function desk:onWorkStart(t) note('object'); return answer end");
        std::shared_ptr<WorkTask> task = Make("{ target = desk }");
        // Called directly, without the task system, so the trace holds the start hooks alone.
        EXPECT_EQ(task->OnStart(), c.starts);
        EXPECT_EQ(Take(), c.trace);
    }

    // Refused by the object, the task is cancelled at once: the object hears of it.
    Run("level.onWorkStart = function() return false end; answer = false");
    Run("function desk:onWorkCancel(t) note('cancel') end");
    std::shared_ptr<WorkTask> refused = Make("{ target = desk }");
    // Goes through the task system this time, since the cancel after a refused start is not part
    // of OnStart's own trace above. The new level hook notes nothing, so the trace begins with the
    // object.
    actor->AddTask(refused);
    Frame();
    EXPECT_EQ(Take(), "object, actor false, cancel");
    EXPECT_FALSE(system->IsRunning(refused.get()));
}

TEST_F(WorkTaskTest, AWorkPlaceElsewhereIsWalkedToFirstAndTheWorkStartsTheFrameAfterArrival) {
    desk->SetWorkPos(KX::Pointf(50.0f, 0.0f));
    Run("function desk:onWorkStart(t) note('start'); return true end");
    std::shared_ptr<WorkTask> task = Make("{ target = desk, duration = 100 }");
    actor->AddTask(task);
    // Frame one leaves the work waiting behind its walk, frame two brings the actor to x = 50, and
    // frame three starts the work.
    Frame();
    EXPECT_TRUE(system->IsWaiting(task.get()));
    Frame();  // the walk arrives and ends
    EXPECT_EQ(actor->position.x, 50.0f);
    // Empty on arrival: the object's start hook must not run in the frame that ends the walk.
    EXPECT_EQ(Take(), "");
    EXPECT_TRUE(system->IsWaiting(task.get()));
    Frame();
    EXPECT_TRUE(system->IsRunning(task.get()));
    // The frame that starts the work adds nothing to its time.
    EXPECT_EQ(task->GetTimer().GetTime(), 0);
    EXPECT_EQ(Take(), "start");
}

TEST_F(WorkTaskTest, TheWorkEndsOnTheTimerOrWhenTheObjectSaysItIsDone) {
    // The earlier of timer and object wins: 500 against 200 ends at 200, and 150 against 200 ends
    // at 150. A duration of -1 leaves the end to the object, while 0 with no object tick ends at
    // the first 50 ms tick.
    struct Case {
        int duration;
        const char* doneAfter;  // the object's work tick, nil for the built-in one
        int endsAt;             // -1: still running after a second
    } cases[] = {
        {500, "200", 200}, {150, "200", 150}, {-1, "200", 200}, {0, "nil", 50}, {-1, "nil", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << " / " << c.doneAfter);
        Run(std::string("seen = 0; doneAfter = ") + c.doneAfter);
        // With doneAfter nil the whole expression is nil, which takes the hook off the desk and
        // leaves the built-in tick.
        Run("desk.onWorkUpdate = doneAfter and function(self, t, ms) seen = seen + ms; return seen >= doneAfter end");
        std::shared_ptr<WorkTask> task = Make("{ target = desk, duration = " + std::to_string(c.duration) + " }");
        actor->AddTask(task);
        // This frame starts the work and is not counted in elapsed.
        Frame(50);
        ASSERT_TRUE(system->IsRunning(task.get()));
        int elapsed = 0;
        while (!task->IsDoneFlag() && elapsed < 1000) {
            Frame(50);
            elapsed += 50;
        }
        EXPECT_EQ(task->IsDoneFlag() ? elapsed : -1, c.endsAt);
        // The object's tick is asked on the timer's last tick too.
        if (c.endsAt > 0 && std::string(c.doneAfter) != "nil") {
            EXPECT_EQ(Run("return seen").ToNumber(), c.endsAt);
        }
        // Clears away the case that is still running, so the next one starts on an idle actor.
        actor->CancelTasks();
    }
}

TEST_F(WorkTaskTest, FinishCancelClickAndMouseOverGoToTheLiveWorkObjectOnly) {
    Run(R"(
        function level:onWorkFinish(t) note('level finish') end
        function desk:onWorkFinish(t) note('desk finish') end
        function actor:onActorWorkFinish(t) note('actor finish') end
        function desk:onWorkCancel(t) note('desk cancel') end
        function desk:onWorkClick(t, x, y) note('click ' .. x .. ',' .. y); return clickAnswer end
    )");
    // The hooks are called straight on the task, so no frame or walk is involved.
    std::shared_ptr<WorkTask> task = Make("{ target = desk }");
    EXPECT_TRUE(Run("return t.workObject == desk").ToBoolean());
    task->OnFinish();
    EXPECT_EQ(Take(), "level finish, desk finish, actor finish");
    task->OnCancel();
    EXPECT_EQ(Take(), "desk cancel");
    Run("clickAnswer = 1");
    // The hook's answer decides whether the click counts as taken: 1 gives true and nil gives
    // false, though the hook runs both times.
    EXPECT_TRUE(task->OnClick(3, 4));
    Run("clickAnswer = nil");
    EXPECT_FALSE(task->OnClick(3, 4));
    EXPECT_EQ(Take(), "click 3,4, click 3,4");
    // The desk is offered for the mouse after its blockInputDuringWork is set, not before.
    EXPECT_FALSE(task->GetMouseOverObject());
    Run("desk.blockInputDuringWork = true");
    EXPECT_EQ(task->GetMouseOverObject().Get(), desk.Get());
    EXPECT_EQ(task->GetWorkTarget().GetPosition().x, desk->GetWorkPos().x);

    // The object's add hook: only false refuses.
    for (const char* answer : {"nil", "false", "0"}) {
        SCOPED_TRACE(answer);
        Run(std::string("function desk:onAddWorkTaskOn(t) return ") + answer + " end");
        EXPECT_EQ(Make("{ target = desk }")->OnAdd(), std::string(answer) != "false");
    }

    // The object gone: no hook runs, the start fails and the next tick is the last.
    KX::SmartPtr<Object> stool(new Object());
    world.State()->GetGlobals()["stool"] = stool->GetTable();
    // The stool borrows the desk's hooks, so a call that still reached it would leave text in the
    // trace.
    Run("stool.onWorkStart = desk.onWorkStart; stool.onWorkFinish = desk.onWorkFinish; "
        "stool.onWorkCancel = desk.onWorkCancel; stool.onWorkClick = desk.onWorkClick");
    task = Make("{ target = stool }");
    Run("stool = nil");
    // Lua has let go of the stool, but the pointer here still holds it. Once that is reset too the
    // task answers null, so the task itself does not keep its work object alive.
    ASSERT_EQ(task->GetWorkObject(), stool.Get());
    stool = nullptr;
    EXPECT_EQ(task->GetWorkObject(), nullptr);
    EXPECT_TRUE(Run("return t.workObject == nil").ToBoolean());
    EXPECT_FALSE(task->OnStart());
    // True means the work is over, so a task whose object has vanished does not linger.
    EXPECT_TRUE(task->UpdateTimer(16));
    EXPECT_FALSE(task->OnClick(1, 1));
    EXPECT_TRUE(task->OnAdd());
    task->OnFinish();
    task->OnCancel();
    EXPECT_FALSE(task->GetWorkTarget().IsValid());
    EXPECT_EQ(Take(), "");
}

TEST_F(WorkTaskTest, TheDescriptionsTargetMustBeAnObjectAndItsCellLockLivesWithTheTask) {
    KX::SmartPtr<SpriteExt> plain(new SpriteExt());
    world.State()->GetGlobals()["plain"] = plain->GetTable();
    // A SpriteExt is not an Object, so the task is still made but has no work object and its start
    // fails.
    std::shared_ptr<WorkTask> atSprite = Make("{ target = plain }");
    EXPECT_EQ(atSprite->GetWorkObject(), nullptr);
    EXPECT_FALSE(atSprite->OnStart());

    Grid* grid = level
                     ->CreateGrid(Run("return { class = 'Grid', gridWidth = 10, gridHeight = 8, "
                                      "cellWidth = 10, cellHeight = 10 }"))
                     .Get();
    ASSERT_TRUE(grid);
    auto reserved = [grid](int x, int y) { return grid->GetNode(x, y)->GetOtherLockCount(); };
    // With cells of 10 units, (35, 25) falls in column 3 and row 2.
    std::shared_ptr<WorkTask> task = Make("{ target = desk, positionLock = { 35, 25 } }");
    ASSERT_TRUE(task->GetPositionLock());
    EXPECT_EQ(task->GetPositionLock()->GetKind(), 2);
    EXPECT_EQ(reserved(3, 2), 1);
    EXPECT_EQ(grid->GetNode(3, 2)->GetBlockLockCount(), 0);
    // A new lock replaces the old one; a target naming nothing holds none.
    task->SetPositionLock(Target(KX::Pointf(55.0f, 5.0f)));
    EXPECT_EQ(reserved(3, 2), 0);
    EXPECT_EQ(reserved(5, 0), 1);
    task->SetPositionLock(Target());
    EXPECT_EQ(task->GetPositionLock(), nullptr);
    EXPECT_EQ(reserved(5, 0), 0);

    // Kept through the end of the work; gone with the task object.
    task->SetPositionLock(Target(KX::Pointf(55.0f, 5.0f)));
    // Standing at the work place already, the actor needs no walk: one frame starts the work and
    // the next ends it.
    actor->position = desk->GetWorkPos();
    actor->AddTask(task);
    Frame();
    Frame();
    EXPECT_TRUE(task->IsDoneFlag());
    EXPECT_EQ(reserved(5, 0), 1);
    // The list, the local pointer and Lua's `t` each keep the task alive. The collection is forced
    // because Lua would otherwise release its reference at some later time, and the lock goes with
    // the task.
    made.clear();
    task.reset();
    Run("t = nil; collectgarbage()");
    EXPECT_EQ(reserved(5, 0), 0);
}

}  // namespace
