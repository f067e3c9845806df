#pragma once
// BonusManager: the level's bonus chains. Objects tell it when work at them
// starts and ends, so the clean-bonus chain can count. When the shift's
// finish starts it runs a countdown that holds the finish back while the
// last bonus is still being shown; the countdown is 0 until a chain needs
// time of its own.

#include <cstdint>

#include "engine/core/BaseObject.h"

class Task;

class BonusManager : public KX::BaseObject {
public:
    BonusManager() = default;
    ~BonusManager() override = default;

    virtual void OnWorkTaskStarted(Task*) {}
    virtual void OnWorkTaskEnded(Task*) {}

    // Every level tick.
    virtual void Update(int elapsedMs);
    virtual void StartFinishDelay();
    virtual bool IsFinishDelayOver() const { return m_FinishDelayMs <= 0; }

private:
    int32_t m_FinishDelayMs = 0;
};
