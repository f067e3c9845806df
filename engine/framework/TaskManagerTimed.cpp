#include "engine/framework/TaskManagerTimed.h"

#include "engine/platform/Time.h"

namespace KX {

void TaskManagerTimed::Tick() {
    int64_t step = static_cast<int64_t>(m_now - m_previous);
    if (step < m_minimumFrameTime) {
        // Sleep the rest of the frame; the sleep counts as part of the step.
        SleepMs(static_cast<uint32_t>(m_minimumFrameTime - step));
        StartClock();
        step = static_cast<int64_t>(m_now - m_previous);
    }
    if (step > kMaximumStepMs) step = kMaximumStepMs;
    TickTasks(static_cast<int>(step));
}

void TaskManagerTimed::Step() {
    m_previous = m_now;
    StartClock();
    Tick();
}

void TaskManagerTimed::StartClock() {
    BeginTimerPeriod();
    m_now = GetTimeMs();
    EndTimerPeriod();
}

}  // namespace KX
