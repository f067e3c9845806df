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

    // previous = now, now = the clock, then Tick.
    void Step();
    // now = the clock.
    void StartClock();
};

}  // namespace KX
