#pragma once
// TaskSystem: the level's one task scheduler, the node "TASKSYSTEM". It holds
// the tasks handed to actors and waiting for them, the tasks that started,
// and the running scripted animations. Each actor asks it once per frame to
// step its tasks: the current task is updated, or an idle actor is given the
// first waiting task it accepts, walking to the task's work target first
// when it stands elsewhere. Every step calls the actor's and the task
// system's script hooks in a fixed order:
//   start:  onTaskAssigned (actor), onTaskStart (system; true cancels),
//           OnStart, onTaskStart (actor)
//   finish: onTaskFinishing (actor), onTaskFinish (system), OnFinish,
//           onTaskFinished (actor)
//   cancel: OnCancel, onTaskCancel (actor), onTaskCancel (system)
// A cancelled task leaves the waiting and running lists with its hooks, so
// nothing counts, clicks or waits on it afterwards.
//
// The level ticks it itself; it is never a child in the node tree.

#include <functional>
#include <memory>

#include "engine/core/KXVector.h"
#include "engine/framework/GameNode.h"
#include "engine/script/LuaVar.h"

class Actor;
class Object;
class Task;
class TasksAnimation;

class TaskSystem : public KX::GameNode {
public:
    using TaskPtr = std::shared_ptr<Task>;
    using AnimationPtr = std::shared_ptr<TasksAnimation>;
    using TaskPredicate = std::function<bool(Task*)>;
    // The tick key the scripted animations are advanced with.
    static constexpr int kAnimationTickKey = -2;

    TaskSystem();
    ~TaskSystem() override;

    // --- tasks ---
    // Queues a task unless its actor refuses it.
    bool AddTask(const TaskPtr& task);
    bool AddTaskAtFront(const TaskPtr& task);
    // Starts a task now; false when its start was cancelled.
    bool StartTask(const TaskPtr& task, Actor* actor);
    // One frame of one actor; Actor::UpdateTasks calls it while the actor is free.
    void UpdateActor(Actor* actor, int ms);
    // One update of a task run as a modifier; true: done.
    bool UpdateTask(Task* task, Actor* actor, int ms);
    void FinishTask(Task* task, Actor* actor);
    void CancelTask(Task* task, Actor* actor);
    void CancelTasksFor(Actor* actor, bool walkTasksOnly);
    void AbortWorkTasksFor(Actor* actor, Object* object);

    // --- queries ---
    TaskPtr FindAcceptedTaskFor(Actor* actor);
    Task* FindWaitingTask(const TaskPredicate& predicate) const;
    Task* FindRunningTask(const TaskPredicate& predicate) const;
    Task* FindTask(const TaskPredicate& predicate) const;
    int CountTasks(const TaskPredicate& predicate, KX::KXVector<Task*>* collect = nullptr,
                   bool runningOnly = false) const;
    static bool IsWorkTaskAt(Task* task, Object* object);
    static bool IsWorkTaskOf(Task* task, Actor* actor);
    bool IsWaiting(const Task* task) const;
    bool IsRunning(const Task* task) const;

    // --- scripted animations ---
    bool IsInScriptedAnimation(Actor* actor) const;
    bool HasNonSkippableOnFirstTimeAnimation() const;
    bool HasSkippableAnimation() const;
    AnimationPtr CreateAnimation(const KX::utf8string& name, const KX::LuaVar& params, const KX::LuaVar& root);
    AnimationPtr NewAnimation(const KX::LuaVar& description, const KX::LuaVar& actors);
    bool HandleTrigger(const KX::utf8string& name, const KX::LuaVar& data);
    void FinishAllAnimations();
    bool RunAnimationToEnd(const AnimationPtr& animation);
    void SkipAnimations(bool onlyAutoSkippable);
    void RemoveActorFromAnimations(Actor* actor);

    void Tick(int ms) override;

    bool IsSkipping() const { return m_Skipping; }
    void SetSkipping(bool skipping) { m_Skipping = skipping; }
    const KX::KXVector<TaskPtr>& GetRunningTasks() const { return m_RunningTasks; }
    const KX::KXVector<TaskPtr>& GetWaitingTasks() const { return m_WaitingTasks; }
    const KX::KXVector<AnimationPtr>& GetAnimations() const { return m_Animations; }

    class TaskSystemFactory;
    // "TaskSystem" with base "GameNode".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    bool Queue(const TaskPtr& task, bool atFront);
    // Both lists lose the task's first entry.
    void DropFromLists(const Task* task);
    // Ticks with the largest step until the animation is over; false when it
    // is still not over after the budget.
    bool RunToEndWithinBudget(const AnimationPtr& animation);
    // Cancels the actor's waiting and own tasks that match.
    void CancelMatchingTasksFor(Actor* actor, const TaskPredicate& matches);
    // A walk to the found task's work target, when the actor stands elsewhere.
    TaskPtr MakeWalkFirst(Actor* actor, Task* task);

    KX::KXVector<TaskPtr> m_RunningTasks;
    KX::KXVector<AnimationPtr> m_Animations;
    KX::KXVector<TaskPtr> m_WaitingTasks;
    bool m_Skipping = false;
};

class TaskSystem::TaskSystemFactory : public KX::FactoryFor<TaskSystem> {};
