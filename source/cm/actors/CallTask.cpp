/*
 * Starts a task by calling the "start" function of its Lua table, and lets native code queue a
 * callable as such a task. MakeCallTask stores the callable in the table as "func", where the
 * class's "start" finds it.
 */
#include "source/cm/actors/CallTask.h"

#include "engine/script/LuaWrapper.h"
#include "source/cm/level/LuaTruth.h"

bool CallScriptStart(Task& task) {
    const KX::LuaVar& table = task.GetTable();
    // No function answers nothing, as a failed call would.
    if (!table.IsTable() || !table.Get("start").IsCallable()) return true;
    const KX::LuaVar answer = table["start"].CallMethod0();
    // A "start" without a return value lets the task go ahead; one that returns false does not.
    return !answer.HasValue() || IsTrue(answer);
}

CallTask::CallTask() { BindLuaClass("CallTask"); }

CallTask::~CallTask() = default;

bool CallTask::OnStart() { return CallScriptStart(*this); }

std::shared_ptr<CallTask> MakeCallTask(std::function<void()> callable) {
    auto task = std::make_shared<CallTask>();
    KX::LuaVar table = task->GetTable();
    // An empty callable binds nothing, and the class's "start" then has nothing to call.
    if (table.IsTable() && callable) table["func"].BindFunction(std::move(callable));
    return task;
}

void CallTask::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaClassBinder<CallTask> binder(state, KX::DefineLuaClass<Task>(state, "CallTask", "Task"));
    // Its answer is nothing, so the task starts whatever "func" gives back.
    binder.Method("start", [](CallTask* task) {
        const KX::LuaVar& table = task->GetTable();
        const KX::LuaVar func = table.Get("func");
        if (func.IsCallable()) func.Call(table);
    });
}
