/*
 * Links a modifier's life cycle to the level's task system. Start, Tick and Finish do little
 * themselves: they pass the task and its actor to the system, which does the actual starting,
 * updating and finishing. The finished bit is the shared state: it stops further updates and makes
 * a second Finish do nothing. Scripts reach the same object through the properties bound at the
 * end.
 */
#include "source/cm/actors/Task.h"

#include "engine/framework/GameNode.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/actors/Actor.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/level/Level.h"

Task::Task() : Task(int32_t{0}) {}

Task::Task(int32_t durationMs) : m_TaskSystem(GetLevelTaskSystem()), m_Timer(durationMs, 0, true) {
    BindLuaClass("Task");
}

Task::Task(Actor* actor) : Task(int32_t{0}) { SetActor(actor); }

Task::~Task() = default;

// The raw pointer would dangle once the actor is gone, so it is handed out only while the weak
// node can still be locked. SetActor must therefore set both together.
Actor* Task::GetActor() const { return m_ActorNode.Lock() ? m_Actor : nullptr; }

void Task::SetActor(Actor* actor) {
    m_Actor = actor;
    m_ActorNode = actor ? actor->GetActorNode() : nullptr;
}

TaskSystem* Task::GetTaskSystem() const { return m_TaskSystem.Lock().Get(); }

std::shared_ptr<Task> Task::SharedTask() { return std::dynamic_pointer_cast<Task>(SharedFromThis()); }

void Task::MarkEnded() {
    SetDone(true);
    SetFinishedBit();
}

bool Task::OnClick(float, float) { return false; }

bool Task::UpdateTimer(int ms) {
    m_Timer.Advance(ms);
    return m_Timer.IsExpired();
}

void Task::Start() {
    const KX::LuaVar& table = GetTable();
    // The script is asked only if "condition" is true. A refusal sets just the finished bit, and
    // the task system never hears of the task.
    if (table.IsTable() && table["condition"].IsTrue()) {
        const KX::LuaVar allowed =
            table["evaluateActorSetting"].CallMethod1(KX::LuaVar::FromString(table.GetState(), "condition"));
        if (!allowed.ToBoolean()) {
            SetFinishedBit();
            return;
        }
    }
    KX::SmartPtr<TaskSystem> system = m_TaskSystem.Lock();
    // StartTask needs shared ownership, so a task that no shared_ptr holds is ended at once, as is
    // one without a system or refused by it. The expiry test must stay ahead of SharedTask.
    if (!system || weak_from_this().expired() || !system->StartTask(SharedTask(), GetActor())) SetFinishedBit();
}

// Returns -1 while the task runs and the full step once it has ended: Tick(16) gives -1 until
// UpdateTask reports the end, then 16.
int Task::Tick(int ms) {
    if (!IsFinishedBit()) {
        KX::SmartPtr<TaskSystem> system = m_TaskSystem.Lock();
        if (!system || !system->UpdateTask(this, GetActor(), ms)) return -1;
    }
    Finish();
    return ms;
}

void Task::Finish() {
    if (IsFinishedBit()) return;
    // Set before calling the system, so that a Finish called from within FinishTask returns at
    // once.
    SetFinishedBit();
    if (KX::SmartPtr<TaskSystem> system = m_TaskSystem.Lock()) {
        system->FinishTask(this, GetActor());
    } else {
        // Without a task system nobody hears of the end: the flags are all.
        SetDone(true);
    }
}

KX::LuaVar Task::TargetToLua(const Target& target, KX::LuaState* state) {
    if (!state) return KX::LuaVar();
    target.PushToLua(state);
    // Reads the top of the stack, so PushToLua has to leave its value there and nothing may be
    // pushed in between.
    return KX::LuaVar(KX::LuaStackSlot{state, -1});
}

// An empty name changes nothing. Any other unknown name, or a value that is not an Actor, clears
// the actor, apart from the two helper names below.
void Task::SetActorFromLua(const KX::LuaVar& value) {
    if (value.IsString()) {
        const KX::utf8string name = value.ToString();
        if (name.IsEmpty()) return;
        Level* level = GetCurrentLevel();
        Actor* actor = level ? dynamic_cast<Actor*>(level->FindChild(name, true)) : nullptr;
        // A missing helper character means the task has nothing to do.
        if (!actor && (name == KX::utf8string("entertainer") || name == KX::utf8string("cleaner"))) {
            // With this bit set, Tick reports the step as used up without asking the task system.
            SetFinishedBit();
            return;
        }
        SetActor(actor);
        return;
    }
    KX::Interface* object = value.ToObject();
    SetActor(dynamic_cast<Actor*>(object));
}

void Task::RegisterLuaClass(KX::LuaState* state) {
    KX::LuaVar classTable = KX::DefineLuaClass<KX::Modifier>(state, "Task", "Modifier");
    RegisterLuaMembers(classTable);
}

void Task::RegisterLuaMembers(KX::LuaVar& classTable) {
    KX::LuaClassBinder<Task> binder(classTable.GetState(), classTable);
    binder.Property(
        "actor",
        [](Task* task) -> KX::LuaVar {
            Actor* actor = task->GetActor();
            return actor ? actor->GetLuaTable() : KX::LuaVar();
        },
        [](Task* task, const KX::LuaVar& value) { task->SetActorFromLua(value); });
    binder.Property(
        "duration", [](Task* task) { return task->m_Timer.GetDuration(); },
        [](Task* task, int32_t duration) { task->m_Timer.SetDuration(duration); });
    binder.Getter("skippable", &Task::IsSkippable);
    binder.Property("skipped", &Task::IsSkipped, &Task::SetSkipped);
    binder.Getter("workTarget",
                  [](Task* task) { return TargetToLua(task->GetWorkTarget(), task->GetTable().GetState()); });
    binder.Getter("timer", [](Task* task) { return task->m_Timer.GetTable(); });
    binder.Property("isScripted", &Task::IsScripted, &Task::SetScripted);
    // Calls the virtual UpdateTimer and not OnUpdate, so a script's update runs the derived kind's
    // own timer step.
    binder.Method("update", [](Task* task, int ms) { return task->UpdateTimer(ms); });
}
