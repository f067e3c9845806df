#pragma once
// ParentingTask: a task started by the Lua function "start" of its own table, just
// as a CallTask is; scripts tell the two apart only by their class name.

#include "engine/core/SharedFactory.h"
#include "source/cm/actors/Task.h"

class ParentingTask : public Task {
public:
    ParentingTask();
    ~ParentingTask() override;

    bool OnStart() override;

    class ParentingTaskFactory;
    // "ParentingTask" with base "Task".
    static void RegisterLuaClass(KX::LuaState* state);
};

class ParentingTask::ParentingTaskFactory : public KX::SharedFactoryFor<ParentingTask> {};
