#pragma once
// EntertainTask: the work with which a helper entertains the group seated
// at a table. The helper stands at the table's entertain position instead of
// the table's ordinary work place; the entertaining itself is the table's
// work handling.

#include "source/cm/actors/WorkTask.h"

class EntertainTask : public WorkTask {
public:
    EntertainTask();
    ~EntertainTask() override;

    // The table's entertain position; empty for any other work object, so
    // the task starts where the helper stands.
    Target GetWorkTarget() override;

    class EntertainTaskFactory;
    // "EntertainTask" with base "WorkTask".
    static void RegisterLuaClass(KX::LuaState* state);
};

class EntertainTask::EntertainTaskFactory : public KX::SharedFactoryFor<EntertainTask> {};
