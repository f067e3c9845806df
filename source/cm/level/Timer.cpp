/*
 * Counts milliseconds up from m_Time towards m_Duration and derives the script's readings from the
 * two. Advance moves the time on; an owner can react to its true result or take whole periods off
 * afterwards. A negative duration marks an infinite timer, which the readings treat apart from a
 * finite one.
 */
#include "source/cm/level/Timer.h"

#include <algorithm>

#include "engine/script/LuaWrapper.h"

Timer::Timer(int32_t duration, int32_t time, bool running) : m_Duration(duration), m_Time(time), m_Running(running) {
    BindLuaClass("Timer");
}

Timer::Timer(const Timer& other)
    : KX::BaseObject(),
      KX::LuaObject(other),
      m_Duration(other.m_Duration),
      m_Time(other.m_Time),
      m_Running(other.m_Running) {
    BindLuaClass("Timer");
}

// The LuaObject base is left out, so the target keeps its own script table.
Timer& Timer::operator=(const Timer& other) {
    m_Duration = other.m_Duration;
    m_Time = other.m_Time;
    m_Running = other.m_Running;
    return *this;
}

bool Timer::Advance(int32_t ms) {
    if (!m_Running || m_Duration < 0) return false;
    const int32_t before = m_Time;
    m_Time += ms;
    // True only on the crossing: with duration 100, a step from 90 to 110 reports it, the next one
    // to 130 does not.
    return before < m_Duration && m_Time >= m_Duration;
}

int Timer::TakeElapsedPeriods() {
    // A zero duration would keep the loop below running forever.
    if (m_Duration <= 0) return 0;
    int count = 0;
    // Strictly greater: time 250 with duration 100 counts 2 and leaves 50, but time 200 counts 1
    // and leaves 100.
    while (m_Time > m_Duration) {
        m_Time -= m_Duration;
        ++count;
    }
    return count;
}

float Timer::GetFraction() const {
    return m_Duration > 0 ? static_cast<float>(m_Time) / static_cast<float>(m_Duration) : 1.0f;
}

float Timer::GetClampedFraction() const {
    return m_Duration > 0 ? static_cast<float>(std::min(m_Duration, m_Time)) / static_cast<float>(m_Duration) : 1.0f;
}

int32_t Timer::GetClampedTime() const { return m_Duration < 0 ? m_Time : std::min(m_Duration, m_Time); }

// Turns negative past the end: duration 100 at time 130 gives -30, where the clamped reading gives
// 0.
int32_t Timer::GetTimeLeft() const { return m_Duration < 0 ? 0 : m_Duration - m_Time; }

int32_t Timer::GetClampedTimeLeft() const { return m_Duration < 0 ? 0 : m_Duration - std::min(m_Duration, m_Time); }

void Timer::RegisterLuaClass(KX::LuaState* state) {
    KX::LuaClassBinder<Timer> binder(state, KX::DefineLuaClass<KX::LuaObject>(state, "Timer", "LuaObject"));
    binder.Property("duration", &Timer::GetDuration, &Timer::SetDuration)
        .Getter("expired", &Timer::IsExpired)
        .Getter("fraction", &Timer::GetFraction)
        .Getter("clampedFraction", &Timer::GetClampedFraction)
        .Getter("time", &Timer::GetTime)
        .Getter("clampedTime", &Timer::GetClampedTime)
        .Getter("timeLeft", &Timer::GetTimeLeft)
        .Getter("clampedTimeLeft", &Timer::GetClampedTimeLeft)
        .Getter("running", &Timer::IsRunning)
        .Getter("infinite", &Timer::IsInfinite)
        .Property("active", &Timer::IsRunningFlag, &Timer::SetRunningFlag)
        .Method("update", &Timer::Advance)
        .Method("reset", [](Timer* timer) { timer->SetTime(0); })
        .Method("setInfinite", [](Timer* timer) { timer->SetDuration(-1); });
}
