#pragma once
// Challenge: one goal of a shift. Objects tell it about their stock and the
// work done at them.

#include "engine/core/BaseObject.h"

class Object;
class Task;
class WorkTask;

class Challenge : public KX::BaseObject {
public:
    Challenge() = default;
    ~Challenge() override = default;

    virtual void OnStockChanged(Object*, int /*stock*/, int /*change*/) {}
    virtual void OnObjectWorkFinish(WorkTask*) {}
    virtual void OnObjectWorkTaskStarted(Task*) {}
    virtual void OnObjectWorkTaskEnded(Task*) {}
};
