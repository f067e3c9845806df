#pragma once
// TasksAnimation: a scripted sequence of tasks that several actors play
// together, holding their locks while it runs. The task system makes, ticks,
// skips and drops them; what it asks of one is here.

#include "engine/core/KXVector.h"
#include "engine/modifiers/ModifierGroup.h"

class Actor;

class TasksAnimation : public KX::ModifierGroup {
public:
    TasksAnimation();
    ~TasksAnimation() override;

    // One step of the animation's contents.
    virtual int TickContents(int ms, int key);
    // Sets finishReported and tells the task system's script.
    void NotifyFinished();
    bool CanSkip() const { return animSkippable; }
    bool IsNonSkippableOnFirstTime() const { return nonSkippableOnFirstTime; }
    void PrecalculateWalkToTasks() {}
    void PrecalculatePlayAnimationTasks() {}

    class TasksAnimationFactory;
    // "TasksAnimation" with base "ModifierGroup".
    static void RegisterLuaClass(KX::LuaState* state);

    KX::KXVector<Actor*> actors;
    bool exclusive = false;
    bool animSkippable = true;
    bool nonSkippableOnFirstTime = false;
    bool finishReported = false;
    bool allowAutoSkip = true;
};

class TasksAnimation::TasksAnimationFactory : public KX::SharedFactoryFor<TasksAnimation> {};
