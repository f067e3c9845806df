// The object's work hooks, its work-task queries and its order.

#include "engine/script/LuaState.h"
#include "engine/script/LuaTableRef.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/actors/WorkTask.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelHost.h"
#include "source/cm/level/LuaTruth.h"
#include "source/cm/objects/Object.h"

// A plain level has no rules: work at its objects simply tells nobody.
void Object::OnWorkTaskStarted(Task* task) {
    // The level is fetched anew on each call and may be null, which makes this hook a no-op.
    if (Level* level = GetCurrentLevel()) level->OnObjectWorkTaskStarted(task);
}

void Object::OnWorkTaskEnded(Task* task) {
    if (Level* level = GetCurrentLevel()) level->OnObjectWorkTaskEnded(task);
}

// Returns true whatever the level or the hint does, so nothing in here can refuse the start of
// work. The level hears of the start before the hint is looked at.
bool Object::OnWorkStart(WorkTask* task) {
    Level* level = GetCurrentLevel();
    if (level) level->OnObjectWorkStart(task);
    // Starting to work at the object that refills another retires the hint
    // that points the player at it.
    const KX::LuaVar notify = GetTable().Get("notifyObjectId");
    if (notify.IsString() && level) {
        Object* target = level->GetObject(notify.ToString());
        // Only a target with room left retires the hint: with a maximum of 3, a displayed 2 passes
        // and a displayed 3 does not, and a maximum of 0 never passes. The key joins "Stock" to
        // this object's name, not the target's.
        if (target && target->GetMaxStock() > 0 && target->GetStock().GetDisplayedValue() < target->GetMaxStock())
            GetLevelHost().SetNeverShowHint(KX::utf8string("Stock") + GetName());
    }
    return true;
}

bool Object::OnWorkUpdate(WorkTask*, int) { return false; }

void Object::OnWorkFinish(WorkTask* task) {
    if (Level* level = GetCurrentLevel()) level->OnObjectWorkFinish(task);
}

void Object::OnWorkCancel(WorkTask*) {}

bool Object::OnWorkClick(WorkTask*, float, float) { return false; }

Character* Object::GetWorkCharacter() {
    Level* level = GetCurrentLevel();
    return level ? level->GetHero() : nullptr;
}

bool Object::DispatchWorkUpdate(WorkTask* task, int ms) {
    KX::LuaVar table = GetTable();
    const KX::LuaVar hook = table.Get("onWorkUpdate");
    // A script hook replaces the C++ OnWorkUpdate rather than running beside it; the C++ one is
    // called only when the table has no such entry.
    if (!hook.HasValue()) return OnWorkUpdate(task, ms);
    KX::LuaState* state = table.GetState();
    // Without a task the script still gets two arguments, so the milliseconds stay in second
    // place.
    const KX::LuaVar taskTable = task ? task->GetTable() : KX::LuaVar(state);
    return IsTrue(table["onWorkUpdate"].CallMethod({taskTable, KX::LuaVar::FromNumber(state, ms)}));
}

int Object::GetWorkTaskCount() {
    TaskSystem* system = GetLevelTaskSystem();
    if (!system) return 0;
    const KX::KXVector<TaskSystem::TaskPtr>& waiting = system->GetWaitingTasks();
    int count = 0;
    for (const TaskSystem::TaskPtr& task : waiting)
        if (TaskSystem::IsWorkTaskAt(task.get(), this)) ++count;
    return count;
}

// Walks the same waiting list as GetWorkTaskCount and differs only in its test, IsWorkTaskOf
// instead of IsWorkTaskAt, so the two counts may disagree.
int Object::GetPendingWorkTaskCount() {
    TaskSystem* system = GetLevelTaskSystem();
    if (!system) return 0;
    int count = 0;
    for (const TaskSystem::TaskPtr& task : system->GetWaitingTasks())
        if (TaskSystem::IsWorkTaskOf(task.get(), this)) ++count;
    return count;
}

bool Object::HasWorkTask() const {
    for (const std::weak_ptr<Task>& entry : GetTasks()) {
        // The object's task list holds weak pointers, so an entry may have expired; locking it
        // keeps the task alive during the cast, and tasks of other kinds are passed over.
        const std::shared_ptr<Task> task = entry.lock();
        if (task && dynamic_cast<WorkTask*>(task.get())) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Orders

KX::LuaObject* Object::CreateOrder(const KX::LuaVar& description) {
    // The object keeps the order and the caller gets a plain pointer. A second call replaces the
    // order, so don't keep that pointer past it or past RemoveOrder.
    m_Order = GetLevelHost().CreateOrder(description);
    return m_Order.get();
}

// Leaves the overhead alone; UpdateOrderOverhead has to run afterwards to take the balloon down.
void Object::RemoveOrder() { m_Order.reset(); }

void Object::UpdateOrderOverhead(bool animated) {
    // Having no order and getting no balloon from the host both end as null, and so both remove
    // the overhead.
    const KX::SmartPtr<SpriteExt> balloon =
        m_Order
            ? GetLevelHost().CreateOrderBalloon(*m_Order, m_OrderMaxHorizontalSlotCount, m_OrderMaxSlotCount, animated)
            : nullptr;
    if (balloon)
        SetOverhead(balloon, this, KX::utf8string(), 2);
    else
        RemoveOverhead(true);
}
