/*
 * Supplies monotonic time, calendar time and sleeping, each through a replaceable function that
 * falls back to the system when empty. The replacements share one lock, held just long enough to
 * copy or swap a function. The monotonic clock, the tick clock and the date stamp have separate
 * sources, so replacing one leaves the others alone.
 */
#include "engine/platform/Time.h"

#include <sched.h>
#include <atomic>
#include <mutex>
#include <thread>

namespace KX {

namespace {

// The sources are set by tests before the code under test runs; the lock only
// keeps a replacement from tearing a concurrent read.
std::mutex g_TimeSourceLock;
TimeSource g_TimeSource;
SleepHandler g_SleepHandler;
WallClockSource g_WallClock;
SystemTimeSource g_SystemTime;
// Added to GetTimeMs alone; the calendar clocks do not move with it. It is atomic because it is
// read and changed outside the lock.
std::atomic<uint64_t> g_Ahead{0};

// The monotonic clock does not jump when the date is set. 12 s and 345678901 ns give 12345.
uint64_t SystemTimeMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
}

}  // namespace

uint64_t GetTimeMs() {
    // The source is copied under the lock and called after its release. The mutex is not
    // recursive, so a source that called back into these functions while it was held would
    // deadlock.
    TimeSource source;
    {
        std::lock_guard<std::mutex> lock(g_TimeSourceLock);
        source = g_TimeSource;
    }
    return (source ? source() : SystemTimeMs()) + g_Ahead.load();
}

void AdvanceTime(uint64_t milliseconds) { g_Ahead += milliseconds; }

void SetTimeSource(TimeSource source) {
    std::lock_guard<std::mutex> lock(g_TimeSourceLock);
    g_TimeSource = std::move(source);
}

void SleepMs(uint32_t milliseconds) {
    // Copied out for the same reason; a handler may thus call AdvanceTime or GetTimeMs, or replace
    // itself.
    SleepHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_TimeSourceLock);
        handler = g_SleepHandler;
    }
    if (handler) {
        handler(milliseconds);
    } else if (milliseconds == 0) {
        sched_yield();
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

void SetSleepHandler(SleepHandler handler) {
    std::lock_guard<std::mutex> lock(g_TimeSourceLock);
    g_SleepHandler = std::move(handler);
}

void BeginTimerPeriod() {}

void EndTimerPeriod() {}

int64_t GetSystemTimeTicks() {
    SystemTimeSource source;
    {
        std::lock_guard<std::mutex> lock(g_TimeSourceLock);
        source = g_SystemTime;
    }
    if (source) return source();
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // One second holds 10000000 ticks of 100 ns, so 1 s and 500000000 ns give 15000000.
    return static_cast<int64_t>(now.tv_sec) * 10000000 + static_cast<int64_t>(now.tv_nsec) / 100;
}

void SetSystemTimeSource(SystemTimeSource source) {
    std::lock_guard<std::mutex> lock(g_TimeSourceLock);
    g_SystemTime = std::move(source);
}

bool ToLocalTime(std::time_t time, std::tm& local) { return localtime_r(&time, &local) != nullptr; }

bool FromLocalTime(std::tm& local, std::time_t& time) {
    // -1 is also the second before 1970 began; mktime tells them apart only
    // through errno, which it need not set, so that second counts as a failure.
    time = std::mktime(&local);
    return time != static_cast<std::time_t>(-1);
}

utf8string GetDateTimeStamp() {
    WallClockSource source;
    {
        std::lock_guard<std::mutex> lock(g_TimeSourceLock);
        source = g_WallClock;
    }
    const std::time_t now = source ? source() : std::time(nullptr);
    std::tm local{};
    // A moment that cannot be converted gives an empty stamp.
    if (!localtime_r(&now, &local)) return utf8string();
    char text[64];
    // The result is 19 characters for a four-digit year, well within the buffer.
    const size_t length = std::strftime(text, sizeof(text), "%Y-%m-%d %H-%M-%S", &local);
    return utf8string(text, length);
}

void SetWallClockSource(WallClockSource source) {
    std::lock_guard<std::mutex> lock(g_TimeSourceLock);
    g_WallClock = std::move(source);
}

}  // namespace KX
