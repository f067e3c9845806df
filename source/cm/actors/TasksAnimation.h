#pragma once
// TasksAnimation: a scripted sequence of tasks that several actors play
// together (the story moments of a shift). Its contents are tasks and nested
// groups of tasks, run side by side and one after another as modifiers do.
// Once its actors are free it holds each one's lock, so their own tasks stand
// still until it ends. The task system makes, ticks, skips and drops them;
// it tells the task system's script when one starts and when it ends.

#include <functional>

#include "engine/core/KXVector.h"
#include "engine/core/Lockable.h"
#include "engine/modifiers/ModifierGroup.h"
#include "source/cm/level/Timer.h"

class Actor;

class TasksAnimation : public KX::ModifierGroup {
public:
    using Visitor = std::function<void(KX::Modifier*)>;

    TasksAnimation();
    ~TasksAnimation() override;

    // One step: waits (answering ms) until its actors are free, then runs
    // its contents and ends itself once nothing is left.
    virtual int TickContents(int ms, int key);
    // Ends the animation and lets its actors go; once.
    void Finish() override;
    // Reports the end to the task system's script now; the natural end then
    // reports nothing more.
    void NotifyFinished();
    bool CanSkip() const;
    bool IsNonSkippableOnFirstTime() const { return nonSkippableOnFirstTime; }
    // Some task queued after the modifier, or inside it, may not be skipped.
    static bool HasUnskippableTask(const KX::Modifier* modifier);
    // Every modifier inside, track by track in the order each will run.
    void ForEachModifier(const Visitor& visit) const;
    // Puts each actor where its walks and position tasks will leave it.
    void PrecalculateWalkToTasks();
    // Plays once every animation the actors will play, in every outfit.
    void PrecalculatePlayAnimationTasks();
    // The Lua tables of the actors, in order.
    KX::LuaVar GetActors() const;

    class TasksAnimationFactory;
    // "TasksAnimation" with base "ModifierGroup".
    static void RegisterLuaClass(KX::LuaState* state);

    KX::KXVector<Actor*> actors;
    KX::KXVector<KX::LockHolder> lockHolders;
    bool exclusive = false;
    bool started = false;
    Timer timer;
    bool animSkippable = true;
    bool nonSkippableOnFirstTime = false;
    bool finishReported = false;
    bool allowAutoSkip = true;

private:
    // Waits while the task system runs anything (exclusive) or while an
    // actor still holds a started task.
    bool MustWait() const;
    void Begin();
    void ReleaseLocks();
    void CallSystemHook(const char* hook);
};

class TasksAnimation::TasksAnimationFactory : public KX::SharedFactoryFor<TasksAnimation> {};
