/*
 * Paces the passes: Step shifts the clock readings, and Tick waits out a short frame, caps the
 * measured time and runs the tasks with it.
 */
#include "engine/framework/TaskManagerTimed.h"

#include <algorithm>

#include "engine/platform/Time.h"

namespace KX {

void TaskManagerTimed::Tick() {
    int64_t step = static_cast<int64_t>(m_now - m_previous);
    if (step < m_minimumFrameTime) {
        // Sleep the rest of the frame; the sleep counts as part of the step.
        SleepMs(static_cast<uint32_t>(m_minimumFrameTime - step));
        // The clock is read again because a sleep may overrun: after 10 of 16 ms it asks for 6 but
        // can last longer.
        StartClock();
        step = static_cast<int64_t>(m_now - m_previous);
    }
    if (step > m_maximumStepMs) step = m_maximumStepMs;
    TickTasks(static_cast<int>(step));
}

void TaskManagerTimed::SetMaximumStep(int64_t ms) { m_maximumStepMs = std::clamp<int64_t>(ms, 1, kMaximumStepMs); }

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
