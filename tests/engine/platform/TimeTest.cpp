/*
 * Checks the clocks and the sleep, with the system behind them and with replacements set by the
 * test. Each replacement has a setter of its own, and nullptr brings the system's version back.
 * The replacements hold for the whole process and some refer to local variables, so each test
 * removes its own before it ends.
 */
#include "engine/platform/Time.h"
#include "tests/support/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

TEST(Time, ClockIsMonotonicAndReplaceable) {
    const uint64_t first = KX::GetTimeMs();
    KX::SleepMs(2);
    EXPECT_GE(KX::GetTimeMs(), first + 2);

    uint64_t fake = 123456789012ull;  // beyond 32 bits: the clock never wraps
    KX::SetTimeSource([&] { return fake; });
    EXPECT_EQ(KX::GetTimeMs(), 123456789012ull);
    fake += 40;
    EXPECT_EQ(KX::GetTimeMs(), 123456789052ull);
    KX::SetTimeSource(nullptr);
    // The fake value is nearly four years in milliseconds, far above the uptime that the real
    // clock is expected to show.
    EXPECT_LT(KX::GetTimeMs(), 123456789012ull);
}

TEST(Time, AdvancingMovesEveryLaterReadingForwardWhateverTheSource) {
    uint64_t fake = 1000;
    KX::SetTimeSource([&] { return fake; });
    KX::AdvanceTime(250);
    EXPECT_EQ(KX::GetTimeMs(), 1250u);
    fake += 10;
    KX::AdvanceTime(5);
    // The source stands at 1010 and the two advances add up to 255.
    EXPECT_EQ(KX::GetTimeMs(), 1265u);
    KX::SetTimeSource(nullptr);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t system = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    // The advance outlives the change of source, so the real clock also runs 255 ms ahead. The
    // system time is read first, which makes it a lower bound.
    EXPECT_GE(KX::GetTimeMs(), system + 255);
}

TEST(Time, SleepIsReplaceable) {
    std::vector<uint32_t> slept;
    KX::SetSleepHandler([&](uint32_t ms) { slept.push_back(ms); });
    const uint64_t before = KX::GetTimeMs();
    KX::SleepMs(5000);
    KX::SleepMs(0);
    KX::SetSleepHandler(nullptr);
    // The handler only records the request, so the 5000 ms must not really pass.
    EXPECT_LT(KX::GetTimeMs() - before, 1000u);
    EXPECT_EQ(slept, (std::vector<uint32_t>{5000, 0}));
}

TEST(Time, DateTimeStampIsLocalTimeWithDashes) {
    {
        KX::TestSupport::ScopedTimeZone zone("UTC");
        KX::SetWallClockSource([] { return std::time_t(1585490709); });
        EXPECT_EQ(KX::GetDateTimeStamp(), "2020-03-29 14-05-09");
        // POSIX counts offsets west of Greenwich as positive, so CET-1 is one hour ahead of UTC.
        // The string has no summer-time rule, and 14:05:09 becomes 15:05:09.
        zone.Set("CET-1");
        EXPECT_EQ(KX::GetDateTimeStamp(), "2020-03-29 15-05-09");
        KX::SetWallClockSource(nullptr);
    }
    EXPECT_EQ(KX::GetDateTimeStamp().ByteSize(), 19);
}

TEST(Time, TheCalendarClockCountsTenthsOfMicrosecondsSince1970AndIsReplaceable) {
    // Ten million ticks make a second. std::time drops the fraction, so this value cannot lie
    // above the ticks read next.
    const int64_t before = static_cast<int64_t>(std::time(nullptr)) * 10000000;
    const int64_t ticks = KX::GetSystemTimeTicks();
    EXPECT_GE(ticks, before);
    EXPECT_LT(ticks, before + 20 * 10000000LL);
    KX::SetSystemTimeSource([] { return int64_t(253402300799) * 10000000; });  // the last second of 9999
    EXPECT_EQ(KX::GetSystemTimeTicks(), 2534023007990000000);
    KX::SetSystemTimeSource(nullptr);
    EXPECT_LT(KX::GetSystemTimeTicks(), before + 20 * 10000000LL);
}

}  // namespace
