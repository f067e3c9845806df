#pragma once
// ComplexTask: a task started by the Lua function "start" of its own table, just
// as a CallTask is; scripts tell the two apart only by their class name.

#include "engine/core/SharedFactory.h"
#include "source/cm/actors/Task.h"

class ComplexTask : public Task {
public:
    ComplexTask();
    ~ComplexTask() override;

    bool OnStart() override;

    class ComplexTaskFactory;
    // "ComplexTask" with base "Task".
    static void RegisterLuaClass(KX::LuaState* state);
};

class ComplexTask::ComplexTaskFactory : public KX::SharedFactoryFor<ComplexTask> {};
