// The task system's protocol as scripts see it: the order of the actor's and
// the task system's hooks on every road a task can take, the frame a task
// starts on, cancelling, walking to a work target first, and the actor lock.

#include "source/cm/actors/TaskSystem.h"

#include <gtest/gtest.h>

#include <string>

#include "source/cm/actors/LuaTask.h"
#include "source/cm/actors/Task.h"
#include "source/cm/actors/TasksAnimation.h"
#include "source/cm/actors/WalkToTask.h"
#include "tests/source/cm/actors/TaskFixture.h"

namespace {

using CmTest::TaskFixture;

// Checks the exact order of hook calls by letting actor, task system and script tasks all append
// to one Lua table, trace. A test builds tasks with makeTask, queues them with give, advances the
// actor with Frame, and compares the text from Take, which empties the trace again. Plain C++
// tasks are used where timers, locks or skipping matter more than hooks. Because the strings are
// compared whole, an extra, missing or reordered call fails the test.
class TaskSystemTest : public TaskFixture {
protected:
    // The global refuse is nil until a test sets it, so the comparison in the system's onTaskStart
    // gives false and tasks go ahead; a matching name gives true and the task is refused. In
    // makeTask, startAnswer left out returns nil and lets the task run, while false cancels it.
    // Each update takes one from left, so a task with 2 steps ends on its second update.
    TaskSystemTest() {
        // Every hook of the actor and of the task system writes one entry.
        Run(R"(
            trace = {}
            function note(text) trace[#trace + 1] = text end
            local function nameOf(t) return t and t.name or "?" end
            local a = actor
            function a:acceptsTask(t) return true end
            function a:onTaskAssigned(t) note("assigned " .. nameOf(t)) end
            function a:onTaskStart(t) note("actor start " .. nameOf(t)) end
            function a:onTaskUpdate(t, ms) note("actor update " .. nameOf(t) .. " " .. ms) end
            function a:onTaskFinishing(t) note("finishing " .. nameOf(t)) end
            function a:onTaskFinished(t) note("finished " .. nameOf(t)) end
            function a:onTaskCancel(t) note("actor cancel " .. nameOf(t)) end
            function taskSystem:onTaskStart(t) note("system start " .. nameOf(t)); return refuse == nameOf(t) end
            function taskSystem:onTaskFinish(t) note("system finish " .. nameOf(t)) end
            function taskSystem:onTaskCancel(t) note("system cancel " .. nameOf(t)) end
            -- A script task that records its own steps and is done after `steps` updates.
            function makeTask(name, steps, startAnswer)
                local t = newLuaTask(name)
                local left = steps or 1
                t.start = function(self) note(name .. " start"); return startAnswer end
                t.update = function(self, ms) left = left - 1; note(name .. " update"); return left <= 0 end
                t.finish = function(self) note(name .. " finish") end
                return t
            end
            function give(t) t.actor = a; return taskSystem:addTask(t) end
            function take() local text = table.concat(trace, ", "); trace = {}; return text end
        )");
    }

    std::string Take() { return Run("return take()").ToString().c_str(); }
};

TEST_F(TaskSystemTest, NormalRunStartsTheNextTaskOnTheFrameAfterTheFirstEnds) {
    // A needs two updates, which with its start frame makes three frames before B gets its turn.
    Run("A = makeTask('A', 2); B = makeTask('B', 1); give(A); give(B)");
    Frame();
    EXPECT_EQ(Take(), "assigned A, system start A, A start, actor start A");
    Frame();
    EXPECT_EQ(Take(), "actor update A 16, A update");
    Frame();
    EXPECT_EQ(Take(), "actor update A 16, A update, finishing A, system finish A, A finish, finished A");
    Frame();
    // "assigned B" appears here and not when B was given: assignment is reported as the task is
    // about to start, not as it is queued.
    EXPECT_EQ(Take(), "assigned B, system start B, B start, actor start B");
    EXPECT_EQ(system->GetRunningTasks().Count(), 1);
    EXPECT_EQ(system->GetWaitingTasks().Count(), 0);
}

TEST_F(TaskSystemTest, RefusedAndCancelledStartsReachTheCancelHooksAndTheNextTaskStartsAtOnce) {
    Run("refuse = 'R'; R = makeTask('R'); C = makeTask('C', 1, false); B = makeTask('B'); give(R); give(C); give(B)");
    Frame();
    // R never reaches its own start function, because the system's hook refuses it first; C does
    // reach it and answers false. Both are cancelled at the actor first and then at the system,
    // and neither costs the queue a frame: B starts in the same one.
    EXPECT_EQ(Take(),
              "assigned R, system start R, actor cancel R, system cancel R, "
              "assigned C, system start C, C start, actor cancel C, system cancel C, "
              "assigned B, system start B, B start, actor start B");
    EXPECT_EQ(system->GetWaitingTasks().Count(), 0);
    EXPECT_EQ(system->GetRunningTasks().Count(), 1);
}

TEST_F(TaskSystemTest, CancellingTakesTheTaskOutOfEveryList) {
    // Five steps keep A running while it is cancelled; B and W are still waiting then.
    Run("A = makeTask('A', 5); B = makeTask('B', 5); W = makeTask('W'); give(A); give(B); give(W)");
    Frame();
    Take();
    // A running task and a waiting one, cancelled by the script.
    Run("taskSystem:cancelTask(A); taskSystem:cancelTask(W)");
    EXPECT_EQ(Take(), "actor cancel A, system cancel A, actor cancel W, system cancel W");
    EXPECT_EQ(system->CountTasks([](Task*) { return true; }), 1);  // only B waits
    // B is waiting in the task system, yet the actor has no entry: a waiting task leaves none
    // there.
    EXPECT_TRUE(actor->HasNoTaskEntries());
    Frame();
    EXPECT_EQ(Take(), "assigned B, system start B, B start, actor start B");
    for (int i = 0; i < 3; ++i) Frame();
    // B is in the middle of its five updates, so the trace has entries, and none of them may come
    // from the cancelled W.
    EXPECT_EQ(Take().find("W"), std::string::npos);
}

TEST_F(TaskSystemTest, HooksThatAddAndCancelTasksGiveTheExactTrace) {
    // The new hook calls the recording one first, so "finished A" is written before the queue
    // changes. It then adds C and cancels B while the system is still ending A, which tests that
    // the lists can be changed from inside a hook.
    Run(R"(
        A = makeTask('A'); B = makeTask('B'); C = makeTask('C')
        local finished = actor.onTaskFinished
        function actor:onTaskFinished(t)
            finished(self, t)
            if t == A then give(C); taskSystem:cancelTask(B) end
        end
        give(A); give(B)
    )");
    Frame();
    Frame();
    EXPECT_EQ(Take(),
              "assigned A, system start A, A start, actor start A, actor update A 16, A update, "
              "finishing A, system finish A, A finish, finished A, actor cancel B, system cancel B");
    // C was queued during the frame in which A ended, but it still waits for the next frame, like
    // a task queued earlier.
    Frame();
    EXPECT_EQ(Take(), "assigned C, system start C, C start, actor start C");
}

TEST_F(TaskSystemTest, AWorkTargetElsewhereSendsTheActorWalkingFirst) {
    // The actor stands at (0, 0), so a target at (50, 0) needs a walk. W itself stays in the
    // waiting list, and neither its start nor its assignment is reported until the walk is over.
    Run(R"(
        W = makeTask('W')
        W.getWorkTarget = function(self) return { 50, 0 } end
        give(W)
    )");
    Frame();
    EXPECT_EQ(Take(), "assigned walk, system start walk, actor start walk");
    EXPECT_TRUE(system->IsWaiting(TaskNamed("W")));
    Frame();  // the walk arrives and ends
    EXPECT_EQ(Take(), "actor update walk 16, finishing walk, system finish walk, finished walk");
    // The walk has put the actor on (50, 0), which now matches the work target, so W starts
    // without another walk.
    Frame();
    EXPECT_EQ(Take(), "assigned W, system start W, W start, actor start W");

    // A target without a position starts the task where the actor stands.
    Run(R"(
        V = makeTask('V')
        V.getWorkTarget = function(self) return { -9999, -9999 } end
        give(V)
    )");
    // W was still running when V was given; its single step ends it in this frame and V starts in
    // the next.
    Frame();
    EXPECT_EQ(Take(), "actor update W 16, W update, finishing W, system finish W, W finish, finished W");
    Frame();
    EXPECT_EQ(Take(), "assigned V, system start V, V start, actor start V");
}

TEST_F(TaskSystemTest, ALockedActorStandsStillUntilTheLastHolderGoes) {
    // 48 ms is three frames of 16 ms, not counting the frame that starts the task, which leaves
    // the timer at 0.
    auto task = std::make_shared<Task>(int32_t{48});
    actor->AddTask(task);
    Frame();
    ASSERT_TRUE(system->IsRunning(task.get()));
    auto waiting = std::make_shared<Task>(int32_t{0});
    actor->AddTask(waiting);
    {
        KX::LockHolder holder = actor->Lock();
        KX::LockHolder copy;
        // Copying by assignment must count as a further hold. With the const copy below there are
        // three holders, and they go in two steps: the inner scope drops one, the outer scope the
        // other two.
        copy = holder;
        {
            const KX::LockHolder last(copy);
            for (int i = 0; i < 5; ++i) Frame();
            EXPECT_EQ(task->GetTimer().GetTime(), 0);
        }
        // One holder is gone but two remain, so the timer must still not move.
        Frame();
        EXPECT_EQ(task->GetTimer().GetTime(), 0);
    }
    EXPECT_FALSE(actor->IsLocked());
    // The frames spent locked are not caught up: the timer takes three full frames from 0 to reach
    // 48.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(task->GetTimer().GetTime(), 48);
    EXPECT_TRUE(task->IsDoneFlag());
    EXPECT_FALSE(system->IsRunning(waiting.get()));  // not in the frame the first one ended
    Frame();
    EXPECT_TRUE(system->IsRunning(waiting.get()));
}

TEST_F(TaskSystemTest, AddTaskAtFrontIsFoundFirstAndARefusingActorQueuesNothing) {
    // F gets its actor by hand because give would add it at the back, behind A.
    Run("A = makeTask('A'); F = makeTask('F'); give(A); F.actor = actor; taskSystem:addTaskAtFront(F)");
    Frame();
    EXPECT_EQ(Take(), "assigned F, system start F, F start, actor start F");
    // Without its own acceptsTask the actor's default answers: not while it takes no tasks.
    Run("actor.acceptsTask = nil");
    EXPECT_TRUE(Run("return taskSystem:hasTaskFor(actor)").ToBoolean());
    // A is still queued; nothing but the actor's own answer changes between the two questions, and
    // that is enough to turn the result to false.
    actor->SetAcceptingTasks(false);
    EXPECT_FALSE(Run("return taskSystem:hasTaskFor(actor)").ToBoolean());
}

TEST_F(TaskSystemTest, SkippingFinishesATaskOnItsNextUpdate) {
    auto task = std::make_shared<Task>(int32_t{100000});
    actor->AddTask(task);
    Frame();
    // Switched on after the task has started. One 16 ms frame then ends a task that has nearly
    // 100000 ms left.
    system->SetSkipping(true);
    Frame();
    EXPECT_TRUE(task->IsDoneFlag());
    EXPECT_FALSE(system->IsRunning(task.get()));
}

}  // namespace

namespace {

TEST_F(TaskSystemTest, ScriptedAnimationsHoldTheirActorsAndTriggersNameThem) {
    // The actor is listed twice on purpose; the animation must hold it once, as the count of 1
    // below shows.
    Run(R"(
        A = makeTask('A'); give(A)
        story = taskSystem:newAnimation({ name = 'story' }, { actor, actor })
    )");
    EXPECT_TRUE(system->IsInScriptedAnimation(actor.Get()));
    EXPECT_EQ(system->GetAnimations()[0]->actors.Count(), 1);
    Frame();
    EXPECT_EQ(Take(), "");  // no task for an actor in an animation
    EXPECT_TRUE(Run("return taskSystem:getScriptedAnimation('story') == story").ToBoolean());
    // Removing an unknown name must leave the story alone. The list is checked after a Tick, and
    // then A, held back so far, starts.
    Run("taskSystem:removeAnimation('nothing'); taskSystem:removeAnimation('story')");
    system->Tick(16);
    EXPECT_TRUE(system->GetAnimations().IsEmpty());
    Frame();
    EXPECT_EQ(Take(), "assigned A, system start A, A start, actor start A");

    Run("function taskSystem:createAnimation(name, params, root) made = name; return nil end");
    // Two triggers that must be turned down before the script is called: an animation without a
    // name, and a kind other than 'animation' even though it has a name. The check that made is
    // still nil proves neither got through.
    EXPECT_FALSE(Run("return taskSystem:handleTrigger('animation', { })").ToBoolean());
    EXPECT_FALSE(Run("return taskSystem:handleTrigger('spawn', { name = 'intro' })").ToBoolean());
    EXPECT_TRUE(Run("return made == nil").ToBoolean());
    EXPECT_TRUE(Run("return taskSystem:handleTrigger('animation', { name = 'intro' })").ToBoolean());
    EXPECT_EQ(Run("return made").ToString(), KX::utf8string("intro"));
    // With an upgradeGroup the requested name is extended: 'intro' arrives as "intro-", a dash
    // with nothing after it for this group here.
    Run("taskSystem:handleTrigger('animation', { name = 'intro', upgradeGroup = 'beds' })");
    EXPECT_EQ(Run("return made").ToString(), KX::utf8string("intro-"));
}

}  // namespace
