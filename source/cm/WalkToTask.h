#pragma once
// WalkToTask: walks a character to a target. The task system sends an actor
// walking with one before a task whose work target lies elsewhere; the kind
// is made by name through the object factory.

#include "source/cm/Task.h"

class WalkToTask : public Task {
public:
    WalkToTask() { BindLuaClass("WalkToTask"); }
    ~WalkToTask() override = default;
};
