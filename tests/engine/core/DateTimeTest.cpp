#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/core/DateTime.h"
#include "tests/support/ScopedTimeZone.h"

namespace {

// Runs the test body in a time zone with daylight saving (central European
// rules, written out so that no zone database is needed).
class DateTimeTest : public ::testing::Test {
protected:
    KX::TestSupport::ScopedTimeZone zone{"CET-1CEST,M3.5.0,M10.5.0/3"};
};

TEST_F(DateTimeTest, EpochAndMillisecondsRoundTrip) {
    EXPECT_EQ(KX::FormatDateTime(0), "1970-01-01 01:00:00.0");
    const int64_t stamp = 1600000000LL * KX::kTimeUnitsPerSecond + 5 * KX::kTimeUnitsPerMillisecond;
    const KX::utf8string text = KX::FormatDateTime(stamp);
    EXPECT_EQ(text, "2020-09-13 14:26:40.5");
    EXPECT_EQ(KX::ParseDateTime(text), stamp);
    EXPECT_EQ(KX::ParseDateTime("2020-09-13 14:26:40.005"), stamp);
    EXPECT_EQ(KX::ParseDateTime(""), 0);
    EXPECT_EQ(KX::ParseDateTime("1970-01-01 01:00"), 0) << "missing fields count as zero";
}

TEST_F(DateTimeTest, RoundTripAcrossDaylightSavingChanges) {
    // Every quarter hour through the night the clocks go forward (28 March
    // 2021, 02:00 -> 03:00) and through the autumn night (31 October 2021,
    // 03:00 -> 02:00). The repeated autumn hour has no unique local text, so
    // it is left out: the text format carries no offset.
    const int64_t springStart = 1616880000LL;  // 2021-03-27 22:20 UTC
    const int64_t autumnStart = 1635631200LL;  // 2021-10-30 22:00 UTC
    for (int64_t start : {springStart, autumnStart}) {
        for (int i = 0; i < 32; ++i) {
            const int64_t seconds = start + i * 900;
            const int64_t stamp = seconds * KX::kTimeUnitsPerSecond + 123 * KX::kTimeUnitsPerMillisecond;
            std::time_t t = static_cast<std::time_t>(seconds);
            std::tm local{};
            localtime_r(&t, &local);
            const bool repeatedHour = local.tm_mon == 9 && local.tm_mday == 31 && local.tm_hour == 2;
            if (repeatedHour) continue;
            EXPECT_EQ(KX::ParseDateTime(KX::FormatDateTime(stamp)), stamp) << KX::FormatDateTime(stamp).c_str();
        }
    }
    EXPECT_EQ(KX::FormatDateTime(1616893200LL * KX::kTimeUnitsPerSecond), "2021-03-28 03:00:00.0");
}

TEST_F(DateTimeTest, NegativeStampsShowTheirSignOnTheMilliseconds) {
    const KX::utf8string text = KX::FormatDateTime(-5 * KX::kTimeUnitsPerMillisecond);
    EXPECT_EQ(text, "1970-01-01 01:00:00.-5");
}

}  // namespace

TEST_F(DateTimeTest, ACheckedReadRefusesTextsThatHoldNoWholeStampAndLeavesTheStampAlone) {
    int64_t stamp = 42;
    for (const char* bad : {"", "garbage", "2026", "2026-03", "2026-13-01 10:00:00.0", "2026-03-32 10:00:00.0",
                            "2026-03-29 24:00:00.0", "2026-03-29 10:61:00.0", "2026-03-29 10:00:00.-5",
                            "2026-03-29 1O:00:00.0", "2026-03-29 10:00:00.5x", "2026-03-29 10:00"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(KX::TryParseDateTime(bad, stamp));
        EXPECT_EQ(stamp, 42);
    }
    ASSERT_TRUE(KX::TryParseDateTime("2020-09-13 14:26:40.5", stamp));
    EXPECT_EQ(stamp, 1600000000LL * KX::kTimeUnitsPerSecond + 5 * KX::kTimeUnitsPerMillisecond);
    ASSERT_TRUE(KX::TryParseDateTime("2020-09-13", stamp)) << "the date alone is midnight";
    EXPECT_EQ(KX::FormatDateTime(stamp), "2020-09-13 00:00:00.0");
    ASSERT_TRUE(KX::TryParseDateTime("9999-12-31 23:59:59.0", stamp));
    EXPECT_EQ(KX::FormatDateTime(stamp), "9999-12-31 23:59:59.0");
}
