/*
 * Links a level object to the level's task system. New tasks get their actor here and go to the
 * system, and those it starts come back through AddOwnTask as weak entries. Each frame UpdateTasks
 * hands control to the system unless the actor is locked. The links to tasks and system are both
 * weak, so they are locked before each use and may turn out empty.
 */
#include "source/cm/actors/Actor.h"

#include "engine/framework/GameNode.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/actors/Task.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/actors/WorkTask.h"
#include "source/cm/level/Level.h"

// The link to the system is taken once, here, and nothing else in the class sets it. An actor
// built while the level has no task system therefore gets an empty link.
Actor::Actor() : m_TaskSystem(GetLevelTaskSystem()), m_Lock(std::make_shared<KX::Lockable>()) {}

KX::GameNode* Actor::GetActorNode() { return dynamic_cast<KX::GameNode*>(this); }

Actor::~Actor() {
    KX::SmartPtr<TaskSystem> system = m_TaskSystem.Lock();
    // Once the level no longer has a task system, the animations are left alone, even if the
    // system object itself still lives.
    if (system && GetLevelTaskSystem()) system->RemoveActorFromAnimations(this);
}

// The strong hold ends with this call, so the raw pointer keeps nothing alive and should not be
// stored.
TaskSystem* Actor::GetTaskSystem() const { return m_TaskSystem.Lock().Get(); }

void Actor::UpdateTasks(int ms) {
    KX::SmartPtr<TaskSystem> system = m_TaskSystem.Lock();
    if (system && !IsLocked()) system->UpdateActor(this, ms);
}

bool Actor::AcceptTask(Task* task) {
    if (Level* level = GetCurrentLevel()) level->OnTaskAccepted(task);
    return task->OnAdd();
}

bool Actor::AcceptsTask(Task* task) { return m_AcceptingTasks && task && task->GetActor() == this; }

void Actor::OnTaskAssigned(Task*) {}

bool Actor::OnTaskStart(Task* task) {
    if (auto* work = dynamic_cast<WorkTask*>(task))
        if (Level* level = GetCurrentLevel()) level->OnWorkTaskStarted(work);
    return false;
}

bool Actor::OnTaskUpdate(Task*, int) { return false; }

void Actor::OnTaskFinishing(Task*) {}

void Actor::OnTaskFinished(Task*) {}

void Actor::OnTaskCancel(Task*) {}

GridNode* Actor::GetTargetGridNode() { return GetTarget().GetGridNode(); }

bool Actor::AddTaskVia(const TaskPtr& task, bool atFront) {
    // AcceptsTask compares the task's actor with this one, so the actor is set before the system
    // sees the task.
    task->SetActor(this);
    KX::SmartPtr<TaskSystem> system = m_TaskSystem.Lock();
    if (!system) return false;
    return atFront ? system->AddTaskAtFront(task) : system->AddTask(task);
}

Task* Actor::AddTask(const TaskPtr& task) {
    if (!task) return nullptr;
    AddTaskVia(task, false);
    return task.get();
}

Task* Actor::AddTaskAtFront(const TaskPtr& task) {
    if (!task) return nullptr;
    AddTaskVia(task, true);
    return task.get();
}

void Actor::AddOwnTask(const TaskPtr& task) { m_Tasks.PushBack(task); }

// Copies the live entries to keep in their old order and swaps the lists. A null task removes just
// the dead entries.
void Actor::RemoveTask(Task* task) {
    KX::KXVector<std::weak_ptr<Task>> kept;
    for (const std::weak_ptr<Task>& entry : m_Tasks) {
        const TaskPtr live = entry.lock();
        if (live && live.get() != task) kept.PushBack(entry);
    }
    m_Tasks.Swap(kept);
}

Actor::TaskPtr Actor::GetFirstLiveTask() const {
    for (const std::weak_ptr<Task>& entry : m_Tasks) {
        if (TaskPtr live = entry.lock()) return live;
    }
    return nullptr;
}

bool Actor::CallOnTaskUpdate(Task* task, int ms) {
    const KX::LuaVar table = GetLuaTable();
    if (table.IsTable() && table["onTaskUpdate"].IsTrue()) {
        KX::LuaState* state = table.GetState();
        return table["onTaskUpdate"].CallMethod({task->GetTable(), KX::LuaVar::FromNumber(state, ms)}).ToBoolean();
    }
    return OnTaskUpdate(task, ms);
}

bool Actor::IsIdle() const {
    // A dead entry still counts as work until RemoveTask drops it. An empty list is not enough
    // either, since a task that is accepted but not started is known only to the system.
    if (!m_Tasks.IsEmpty()) return false;
    KX::SmartPtr<TaskSystem> system = m_TaskSystem.Lock();
    return !system || !system->FindAcceptedTaskFor(const_cast<Actor*>(this));
}

KX::LockHolder Actor::Lock() { return KX::LockHolder(m_Lock, 1); }

void Actor::CancelTasks() {
    KX::SmartPtr<TaskSystem> system = m_TaskSystem.Lock();
    if (!system) return;
    // The loop runs over a copy because cancelling may lead to RemoveTask, which swaps the list.
    // Each entry is locked in its turn, so a task freed by an earlier cancel is skipped.
    const KX::KXVector<std::weak_ptr<Task>> snapshot(m_Tasks);
    for (const std::weak_ptr<Task>& entry : snapshot) {
        if (TaskPtr live = entry.lock()) system->CancelTask(live.get(), this);
    }
}

void Actor::RegisterLuaMethods(KX::LuaVar& classTable) {
    KX::LuaClassBinder<Actor> binder(classTable.GetState(), classTable);
    binder.Method("acceptsTask", [](Actor* actor, Task* task) { return actor->AcceptsTask(task); });
    binder.Method("onTaskAssigned", [](Actor* actor, Task* task) {
        if (task) actor->OnTaskAssigned(task);
    });
    binder.Method("onTaskStart", [](Actor* actor, Task* task) { return task && actor->OnTaskStart(task); });
    // Bound under its own name, so a script's onTaskUpdate can still call the default, and
    // CallOnTaskUpdate does not take this binding for a script's function.
    binder.Method("default_onTaskUpdate",
                  [](Actor* actor, Task* task, int ms) { return task && actor->OnTaskUpdate(task, ms); });
    binder.Method("onTaskFinishing", [](Actor* actor, Task* task) {
        if (task) actor->OnTaskFinishing(task);
    });
    binder.Method("onTaskFinished", [](Actor* actor, Task* task) {
        if (task) actor->OnTaskFinished(task);
    });
    binder.Method("onTaskCancel", [](Actor* actor, Task* task) {
        if (task) actor->OnTaskCancel(task);
    });
    binder.Method("cancelTasks", [](Actor* actor) { actor->CancelTasks(); });
}
