#pragma once
// Actor: anything in a level that can be given tasks, mixed into every level
// object. It keeps its started tasks (weakly), a weak link to the level's
// task system, whether it takes tasks at all, and a counted logical lock that
// scripted animations hold while they move it, so that its own tasks stand
// still meanwhile. It also carries the default script hooks of the task
// protocol, which scripts override per object or per class.

#include <memory>

#include "engine/core/BaseObject.h"
#include "engine/core/KXVector.h"
#include "engine/core/Lockable.h"
#include "engine/core/RefCount.h"
#include "engine/math/Point_t.h"
#include "engine/script/LuaVar.h"
#include "source/cm/paths/Target.h"

namespace KX {
class GameNode;
}
class GridNode;
class Task;
class TaskSystem;

class Actor : public KX::Interface {
public:
    using TaskPtr = std::shared_ptr<Task>;

    Actor();
    ~Actor() override;

    // One frame of the actor's tasks; nothing while it is locked.
    virtual void UpdateTasks(int ms);
    // Asked when a task is handed over: the task's own OnAdd answers.
    virtual bool AcceptTask(Task* task);
    // --- the default hooks (the script names in the comments) ---
    // acceptsTask: accepting tasks, and the task is this actor's.
    virtual bool AcceptsTask(Task* task);
    // onTaskAssigned
    virtual void OnTaskAssigned(Task* task);
    // onTaskStart; the answer is not used.
    virtual bool OnTaskStart(Task* task);
    // default_onTaskUpdate
    virtual bool OnTaskUpdate(Task* task, int ms);
    // onTaskFinishing
    virtual void OnTaskFinishing(Task* task);
    // onTaskFinished
    virtual void OnTaskFinished(Task* task);
    // onTaskCancel
    virtual void OnTaskCancel(Task* task);
    virtual KX::LuaVar GetLuaTable() = 0;
    virtual KX::LuaVar GetLuaTable() const = 0;
    // Where a worker goes to reach the actor.
    virtual Target GetTarget() = 0;
    virtual GridNode* GetTargetGridNode();
    virtual KX::Pointf GetPosition() = 0;
    // The node the actor is, or null. Asked every frame for every actor, so
    // a level object answers itself rather than through a cross-cast.
    virtual KX::GameNode* GetActorNode();

    // Sets the task's actor and hands it to the task system; the task back
    // (null for none), whatever the task system answered.
    Task* AddTask(const TaskPtr& task);
    Task* AddTaskAtFront(const TaskPtr& task);
    // Called by the task system when it starts one of the actor's tasks.
    void AddOwnTask(const TaskPtr& task);
    // Takes the task out of the list together with every dead entry.
    void RemoveTask(Task* task);
    // The script's onTaskUpdate when one is set, else OnTaskUpdate.
    bool CallOnTaskUpdate(Task* task, int ms);
    // The first entry whose task still lives.
    TaskPtr GetFirstLiveTask() const;
    // No entry at all, dead ones included.
    bool HasNoTaskEntries() const { return m_Tasks.IsEmpty(); }
    bool IsIdle() const;
    bool IsLocked() const { return m_Lock && m_Lock->GetLockCount() > 0; }
    // A hold of the actor's lock in mode 1.
    KX::LockHolder Lock();
    // Cancels each of the actor's live tasks once, as the list stood.
    void CancelTasks();

    bool IsAcceptingTasks() const { return m_AcceptingTasks; }
    void SetAcceptingTasks(bool accepting) { m_AcceptingTasks = accepting; }
    TaskSystem* GetTaskSystem() const;
    const KX::KXVector<std::weak_ptr<Task>>& GetTasks() const { return m_Tasks; }
    const std::shared_ptr<KX::Lockable>& GetLockable() const { return m_Lock; }

    // The hooks and cancelTasks, bound into the class table of the object kind.
    static void RegisterLuaMethods(KX::LuaVar& classTable);

private:
    bool AddTaskVia(const TaskPtr& task, bool atFront);

    KX::KXVector<std::weak_ptr<Task>> m_Tasks;
    KX::WeakPtr<TaskSystem> m_TaskSystem;
    bool m_AcceptingTasks = true;
    std::shared_ptr<KX::Lockable> m_Lock;
};
