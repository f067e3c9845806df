#pragma once

#include "engine/framework/TaskManager.h"

namespace KX {

// The application's task manager: paces the frames to the minimum frame time
// by sleeping the rest of it, and hands the tasks at most 100 ms per step so a
// stall slows the game down instead of making it jump.
class TaskManagerTimed : public TaskManager {
public:
    static constexpr int64_t kMaximumStepMs = 100;

    void Tick() override;

    // The longest step handed to the tasks, 1 to kMaximumStepMs (a value
    // outside is brought to the nearer end): an unattended run whose frames
    // all last one length lowers it to that length.
    int64_t GetMaximumStep() const { return m_maximumStepMs; }
    void SetMaximumStep(int64_t ms);

    // previous = now, now = the clock, then Tick.
    void Step();
    // now = the clock.
    void StartClock();

private:
    int64_t m_maximumStepMs = kMaximumStepMs;
};

}  // namespace KX
