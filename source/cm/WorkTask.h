#pragma once
// WorkTask: an actor's work at a level object. The task system's queries
// find work tasks by the object they work at.

#include "source/cm/Task.h"

class Object;

class WorkTask : public Task {
public:
    WorkTask() { BindLuaClass("WorkTask"); }
    ~WorkTask() override = default;

    virtual Object* GetWorkObject() { return nullptr; }
};
