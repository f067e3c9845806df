/*
 * Runs a group of tasks as one modifier group and reports its end to the script of the level's
 * task system.
 */
#include "source/cm/TasksAnimation.h"

#include "engine/script/LuaWrapper.h"
#include "source/cm/Level.h"
#include "source/cm/TaskSystem.h"

TasksAnimation::TasksAnimation() { BindLuaClass("TasksAnimation"); }

TasksAnimation::~TasksAnimation() = default;

int TasksAnimation::TickContents(int ms, int key) { return TickChildren(ms, key); }

void TasksAnimation::NotifyFinished() {
    // Set first, so it already holds during the script call, and also when there is no task system
    // to tell.
    finishReported = true;
    if (TaskSystem* system = GetLevelTaskSystem())
        system->GetTable()["onAnimationFinished"].CallMethodIfPresent(GetTable());
}

void TasksAnimation::RegisterLuaClass(KX::LuaState* state) {
    // Only setters are bound here; actors and finishReported are left to native code.
    KX::LuaClassBinder<TasksAnimation> binder(
        state, KX::DefineLuaClass<KX::ModifierGroup>(state, "TasksAnimation", "ModifierGroup"));
    binder.Setter("exclusive", [](TasksAnimation* a, bool value) { a->exclusive = value; });
    binder.Setter("animSkippable", [](TasksAnimation* a, bool value) { a->animSkippable = value; });
    binder.Setter("nonSkippableOnFirstTime", [](TasksAnimation* a, bool value) { a->nonSkippableOnFirstTime = value; });
    binder.Setter("allowAutoSkip", [](TasksAnimation* a, bool value) { a->allowAutoSkip = value; });
}
