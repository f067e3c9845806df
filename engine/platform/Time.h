#pragma once
// Clocks and sleeping. Everything that measures time in the engine reads
// GetTimeMs (the role of the Windows millisecond clock); tests replace the
// sources here so that timing behaviour can be checked without waiting.

#include <cstdint>
#include <ctime>
#include <functional>

#include "engine/core/utf8string.h"

namespace KX {

// Monotonic milliseconds. Unlike the 32-bit Windows clock this never wraps;
// callers that keep 32-bit values may truncate and subtract as before.
uint64_t GetTimeMs();

// Replaces the clock (an empty function restores the system clock).
using TimeSource = std::function<uint64_t()>;
void SetTimeSource(TimeSource source);

// Moves the clock forward by that many milliseconds for the rest of the run,
// whatever its source: the unattended run's quick frames.
void AdvanceTime(uint64_t milliseconds);

// Suspends the calling thread; 0 gives up the rest of the time slice.
void SleepMs(uint32_t milliseconds);

// Replaces the sleeper (an empty function restores the real one).
using SleepHandler = std::function<void(uint32_t milliseconds)>;
void SetSleepHandler(SleepHandler handler);

// The system clock here already has millisecond resolution; kept so that the
// frame clock reads stay bracketed the way the engine expects.
void BeginTimerPeriod();
void EndTimerPeriod();

// The calendar clock: 100-nanosecond units since 1970-01-01 00:00 UTC (the
// time stamps of engine/core/DateTime.h). Tests replace its source to put the
// game on any day and hour they need.
int64_t GetSystemTimeTicks();
// Replaces that clock (an empty function restores the system's).
using SystemTimeSource = std::function<int64_t()>;
void SetSystemTimeSource(SystemTimeSource source);

// The local calendar time of a moment, and back (the time zone's rules decide
// daylight saving where tm_isdst is negative). False when the conversion
// fails: a moment outside what the C library can represent.
bool ToLocalTime(std::time_t time, std::tm& local);
bool FromLocalTime(std::tm& local, std::time_t& time);

// Local date and time as "yyyy-MM-dd HH-mm-ss", for example
// "2020-03-29 14-05-09": the name of a new log file.
utf8string GetDateTimeStamp();

// Replaces the wall clock read by GetDateTimeStamp (empty restores time()).
using WallClockSource = std::function<std::time_t()>;
void SetWallClockSource(WallClockSource source);

}  // namespace KX
