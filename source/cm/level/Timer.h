#pragma once
// Timer: a script-visible countdown in whole milliseconds. Every task embeds
// one as its duration; groups, stations and minigames keep their own. A
// negative duration never expires; the time may run past the duration.

#include <cstdint>

#include "engine/core/BaseObject.h"
#include "engine/core/SharedFactory.h"
#include "engine/script/LuaObject.h"

class Timer : public KX::BaseObject, public KX::LuaObject {
public:
    // What a script's timer starts as before its description applies.
    Timer() : Timer(0, 0, true) {}
    Timer(int32_t duration, int32_t time, bool running);
    // Copies the three values; the copy has a table of its own.
    Timer(const Timer& other);
    Timer& operator=(const Timer& other);
    ~Timer() override = default;

    // Moves the time on while running with a finite duration; true exactly on
    // the call that reaches the duration.
    bool Advance(int32_t ms);
    bool IsExpired() const { return m_Duration >= 0 && m_Time >= m_Duration; }
    // Starts the next period of a repeating countdown.
    void SubtractPeriod() { m_Time -= m_Duration; }
    // Takes every whole period strictly below the time off it and counts them.
    int TakeElapsedPeriods();

    int32_t GetDuration() const { return m_Duration; }
    void SetDuration(int32_t duration) { m_Duration = duration; }
    int32_t GetTime() const { return m_Time; }
    void SetTime(int32_t time) { m_Time = time; }
    bool IsRunningFlag() const { return m_Running; }
    void SetRunningFlag(bool running) { m_Running = running; }
    bool IsInfinite() const { return m_Duration < 0; }

    // The script's readings.
    float GetFraction() const;
    float GetClampedFraction() const;
    int32_t GetClampedTime() const;
    int32_t GetTimeLeft() const;
    int32_t GetClampedTimeLeft() const;
    // The flag and a finite duration: an infinite timer never runs out.
    bool IsRunning() const { return m_Running && m_Duration >= 0; }

    class TimerFactory;
    // "Timer" with base "LuaObject".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    int32_t m_Duration;
    int32_t m_Time;
    bool m_Running;
};

class Timer::TimerFactory : public KX::SharedFactoryFor<Timer> {};
