#pragma once
// QueueTask: the work of a character waiting in a queue. Its work target is
// the character's place in the queue, so a walk to it follows the place as
// the queue moves; once it starts, the object the place points at becomes
// its work object.

#include "source/cm/actors/WorkTask.h"

class QueueTask : public WorkTask {
public:
    QueueTask();
    ~QueueTask() override;

    bool OnStart() override;
    // The character's current queue place; one naming no place without it.
    Target GetWorkTarget() override;

    class QueueTaskFactory;
    // "QueueTask" with base "WorkTask".
    static void RegisterLuaClass(KX::LuaState* state);
};

class QueueTask::QueueTaskFactory : public KX::SharedFactoryFor<QueueTask> {};
