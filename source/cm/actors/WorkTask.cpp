/*
 * Passes each step of an actor's work on to script hooks and turns their answers into the task's
 * own results. OnStart may be refused by a hook, UpdateTimer joins the timer with the object's
 * tick, and OnFinish and OnCancel only tell the scripts. These steps first lock the weak
 * m_WorkObject and keep that hold to their end, so a script that lets the object go cannot free it
 * in the middle of a step.
 */
#include "source/cm/actors/WorkTask.h"

#include "engine/script/LuaWrapper.h"
#include "source/cm/actors/Actor.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LuaTruth.h"
#include "source/cm/objects/Object.h"
#include "source/cm/paths/GridNode.h"
#include "source/cm/paths/GridNodeLock.h"

namespace {

// The kind of cell lock a worker holds where it stands.
constexpr int32_t kWorkerLockKind = 2;

// Nil is not false here, so a hook that returns nothing does not refuse.
bool IsExactlyFalse(const KX::LuaVar& value) { return value.IsBoolean() && !value.ToBoolean(); }

}  // namespace

WorkTask::WorkTask() { BindLuaClass("WorkTask"); }

WorkTask::~WorkTask() = default;

// The strong hold ends on return, so the pointer is for use at once and not for keeping.
Object* WorkTask::GetWorkObject() { return m_WorkObject.Lock().Get(); }

void WorkTask::SetWorkObject(Object* object) { m_WorkObject = object; }

void WorkTask::SetPositionLock(const Target& target) {
    GridNode* node = target.GetGridNode();
    // The new lock is built before the assignment lets go of the old one, so for a moment both
    // exist, even for the same cell.
    m_PositionLock = node ? std::make_shared<GridNodeLock>(kWorkerLockKind, node->GetX(), node->GetY()) : nullptr;
}

bool WorkTask::OnAdd() {
    Object* object = GetWorkObject();
    if (!object) return true;
    KX::LuaVar table = object->GetTable();
    if (!table.IsTable() || !table.Get("onAddWorkTaskOn").HasValue()) return true;
    return !IsExactlyFalse(table["onAddWorkTaskOn"].CallMethod1(GetTable()));
}

bool WorkTask::OnStart() {
    KX::SmartPtr<Object> object = m_WorkObject.Lock();
    if (!object) return false;
    Level* level = GetCurrentLevel();
    KX::LuaVar answer = level ? level->GetTable()["onWorkStart"].CallMethodIfPresent(GetTable()) : KX::LuaVar();
    // Only a level that answers false lets the object and the actor start
    // their part; a level without the hook starts the work without them.
    if (IsExactlyFalse(answer)) {
        answer = object->GetTable()["onWorkStart"].CallMethod1(GetTable());
        // The actor is handed the object's answer, even a refusal, and its own return value is not
        // used.
        if (Actor* actor = GetActor()) {
            KX::LuaVar actorTable = actor->GetLuaTable();
            if (actorTable.IsTable() && actorTable.Get("onActorWorkStart").HasValue())
                actorTable["onActorWorkStart"].CallMethod({GetTable(), answer});
        }
    }
    // No answer means yes: if the level says false and the object returns nothing, the work
    // starts; if the object says false too, it does not.
    return !answer.HasValue() || IsTrue(answer);
}

bool WorkTask::UpdateTimer(int ms) {
    KX::SmartPtr<Object> object = m_WorkObject.Lock();
    if (!object) return true;
    // Kept in two variables because a single || would skip the object's tick once the time is up.
    const bool timeIsUp = Task::UpdateTimer(ms);
    const bool workIsDone = object->DispatchWorkUpdate(this, ms);
    return timeIsUp || workIsDone;
}

void WorkTask::OnFinish() {
    KX::SmartPtr<Object> object = m_WorkObject.Lock();
    if (!object) return;
    // Unlike in OnStart, the level's answer does not decide whether the object and the actor are
    // told.
    if (Level* level = GetCurrentLevel()) level->GetTable()["onWorkFinish"].CallMethodIfPresent(GetTable());
    object->GetTable()["onWorkFinish"].CallMethod1(GetTable());
    if (Actor* actor = GetActor()) {
        KX::LuaVar actorTable = actor->GetLuaTable();
        if (actorTable.IsTable()) actorTable["onActorWorkFinish"].CallMethodIfPresent(GetTable());
    }
}

void WorkTask::OnCancel() {
    if (KX::SmartPtr<Object> object = m_WorkObject.Lock()) object->GetTable()["onWorkCancel"].CallMethod1(GetTable());
}

bool WorkTask::OnClick(float x, float y) {
    KX::SmartPtr<Object> object = m_WorkObject.Lock();
    if (!object) return false;
    KX::LuaState* state = GetTable().GetState();
    return IsTrue(object->GetTable()["onWorkClick"].CallMethod(
        {GetTable(), KX::LuaVar::FromNumber(state, x), KX::LuaVar::FromNumber(state, y)}));
}

Target WorkTask::GetWorkTarget() {
    Object* object = GetWorkObject();
    return object ? object->GetTarget() : Target();
}

KX::SmartPtr<KX::GameNode> WorkTask::GetMouseOverObject() {
    Object* object = GetWorkObject();
    if (!object || !IsTrue(object->GetTable().Get("blockInputDuringWork"))) return KX::SmartPtr<KX::GameNode>();
    return KX::HoldIfOwned(object);
}

void WorkTask::Setup(const KX::LuaVar& description) {
    Task::Setup(description);
    if (!description.IsTable()) return;
    const KX::LuaVar target = description.Get("target");
    if (IsTrue(target)) {
        // A target that leads to no object leaves the work object set before in place.
        if (Object* object = Target(target).GetObject()) SetWorkObject(object);
    }
    const KX::LuaVar positionLock = description.Get("positionLock");
    if (IsTrue(positionLock)) SetPositionLock(Target(positionLock));
}

void WorkTask::RegisterLuaClass(KX::LuaState* state) {
    KX::LuaClassBinder<WorkTask> binder(state, KX::DefineLuaClass<Task>(state, "WorkTask", "Task"));
    binder.Getter("workObject", [](WorkTask* task) {
        Object* object = task->GetWorkObject();
        return object ? object->GetTable() : KX::LuaVar();
    });
}
