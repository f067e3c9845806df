#pragma once
// BonusManager: the level's bonus chains. Objects tell it when work at them
// starts and ends, so the clean-bonus chain can count.

#include "engine/core/BaseObject.h"

class Task;

class BonusManager : public KX::BaseObject {
public:
    BonusManager() = default;
    ~BonusManager() override = default;

    virtual void OnWorkTaskStarted(Task*) {}
    virtual void OnWorkTaskEnded(Task*) {}
};
