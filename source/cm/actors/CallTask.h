#pragma once
// CallTask: a task whose start is a Lua function of its own table, "start",
// called with the table. It then runs for its duration (none by default, so
// it ends on its first update). Objects that chain their own steps as tasks
// queue one with MakeCallTask: its "func" runs a native callable, which the
// class's own "start" calls. A "start" on the task's table replaces that.

#include <functional>
#include <memory>

#include "engine/core/SharedFactory.h"
#include "source/cm/actors/Task.h"

class CallTask : public Task {
public:
    CallTask();
    ~CallTask() override;

    bool OnStart() override;

    class CallTaskFactory;
    // "CallTask" with base "Task".
    static void RegisterLuaClass(KX::LuaState* state);
};

class CallTask::CallTaskFactory : public KX::SharedFactoryFor<CallTask> {};

// A call task whose "func" runs the callable once, when the task starts.
std::shared_ptr<CallTask> MakeCallTask(std::function<void()> callable);

// The start of the script-started tasks: the table's "start" called with the
// table; no answer (or no function) starts the task, else Lua's truth does.
bool CallScriptStart(Task& task);
