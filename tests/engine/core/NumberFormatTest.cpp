/*
 * Pins down the exact text and values of the number conversions: plain, hexadecimal, grouped and
 * duration output, parsing of text, and narrowing of doubles to integer types. The functions are
 * called directly with tables of inputs. Only the parsing test needs a Lua state, because the
 * grouping symbol that StringToInt skips is looked up there.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/NumberFormat.h"
#include "tests/support/ScriptTestState.h"

using KX::utf8string;

namespace {

TEST(NumberFormat, PlainConversions) {
    EXPECT_EQ(KX::IntToString(-42), "-42");
    EXPECT_EQ(KX::LongToString(1234567890123L), "1234567890123");
    EXPECT_EQ(KX::UInt64ToString(18446744073709551615ull), "18446744073709551615");
    EXPECT_EQ(KX::DoubleToString(1), "1");
    EXPECT_EQ(KX::DoubleToString(0.5), "0.5");
    // The second argument is the least number of digits, filled up with zeros. With 0 nothing is
    // added.
    EXPECT_EQ(KX::FormatHex(255, 4), "00FF");
    EXPECT_EQ(KX::FormatHex(255, 0), "FF");
    // A negative value is shown as its 32-bit two's complement pattern.
    EXPECT_EQ(KX::FormatHex(-1, 0), "FFFFFFFF");
}

TEST(NumberFormat, FormatDouble) {
    struct Case {
        double value;
        int precision;
        bool trim;
        const char* expected;
    };
    // A negative precision means six decimals, and trimming removes trailing zeros together with a
    // point left bare. It leaves the zeros of "100" alone because they stand before the point.
    for (const Case& c : {Case{2.5, 3, true, "2.5"}, Case{2.0, 3, true, "2"}, Case{2.0, 0, true, "2"},
                          Case{2.5, -1, false, "2.500000"}, Case{1.0 / 3, -1, true, "0.333333"},
                          Case{100.0, 2, true, "100"}, Case{2.5, 0, false, "2"}, Case{1.25, 1000, true, "1.25"}})
        EXPECT_EQ(KX::FormatDouble(c.value, c.precision, c.trim), c.expected)
            << c.value << " " << c.precision << " " << c.trim;
}

TEST(NumberFormat, GroupedIntegers) {
    const utf8string comma(",");
    EXPECT_EQ(KX::FormatGroupedInteger(1234567, comma), "1,234,567");
    EXPECT_EQ(KX::FormatGroupedInteger(-1234, comma), "-1,234");
    EXPECT_EQ(KX::FormatGroupedInteger(123, comma), "123");
    EXPECT_EQ(KX::FormatGroupedInteger(-123, comma), "-123");
    EXPECT_EQ(KX::FormatGroupedInteger(1234567, utf8string()), "1234567");
    // The separator may be several bytes long. The expected literal is split before the digits
    // because a hex escape would otherwise take them in as further hex digits.
    EXPECT_EQ(KX::FormatGroupedInteger(1234567, utf8string("\xE2\x80\x82")),
              "1\xE2\x80\x82"
              "234\xE2\x80\x82"
              "567");
}

TEST(NumberFormat, GroupedDecimalsKeepTheirSignAndCarryRoundUps) {
    const utf8string comma(","), point(".");
    struct Case {
        float value;
        int precision;
        const char* expected;
    };
    // With decimals the value is rounded and the carry reaches the whole part, so 999.999 at 2
    // gives "1,000.00". With precision 0 the fraction is cut instead, so 1.7 gives "1". A negative
    // value that rounds to zero loses its sign.
    for (const Case& c : {Case{1234.5f, 2, "1,234.50"}, Case{1234.5f, 0, "1,234"}, Case{1234.5f, -1, "1,234.500000"},
                          Case{1234.56f, 2, "1,234.56"}, Case{0.25f, 2, "0.25"}, Case{999999.5f, 1, "999,999.5"},
                          // The mended cases: negative values and fractions that round up.
                          Case{-1234.5f, 2, "-1,234.50"}, Case{-0.5f, 2, "-0.50"}, Case{1.999f, 2, "2.00"},
                          Case{999.999f, 2, "1,000.00"}, Case{-1.999f, 2, "-2.00"}, Case{-0.001f, 2, "0.00"},
                          Case{1.7f, 0, "1"}, Case{-1.7f, 0, "-1"}})
        EXPECT_EQ(KX::FormatGroupedDecimal(c.value, c.precision, comma, point), c.expected)
            << c.value << " at " << c.precision;
    EXPECT_EQ(KX::FormatGroupedDecimal(1234.5f, 2, utf8string("."), utf8string(",")), "1.234,50");
}

TEST(NumberFormat, Durations) {
    // 65000 ms are 65 seconds, so one minute and 5 seconds. The first flag forces the minutes to
    // be shown, the second pads them to two digits.
    EXPECT_EQ(KX::FormatDuration(65000, false, false), "1:05");
    EXPECT_EQ(KX::FormatDuration(65000, false, true), "01:05");
    EXPECT_EQ(KX::FormatDuration(5000, false, false), "05");
    EXPECT_EQ(KX::FormatDuration(5000, true, false), "0:05");
    EXPECT_EQ(KX::FormatDuration(3725000, false, false), "1:2:05");
    EXPECT_EQ(KX::FormatDuration(3725000, false, true), "1:02:05");
    // The 999 ms are dropped, not rounded up.
    EXPECT_EQ(KX::FormatDuration(3600999, false, false), "1:0:00");
}

TEST(NumberFormat, TextToNumbers) {
    KX::Test::ScriptTestState lua(false);  // the default grouping symbol "," comes without texts
    struct Case {
        const char* text;
        int expected;
    };
    // "#" and "0x" mark hexadecimal, parsing stops at the first character that does not fit, and a
    // value too large for int stops at its maximum.
    for (const Case& c :
         {Case{"#ff", 255}, Case{"0x1F", 31}, Case{"0X1f", 31}, Case{"05", 5}, Case{"012", 0}, Case{"1,234", 1234},
          Case{"-7", -7}, Case{"", 0}, Case{"abc", 0}, Case{"12abc", 12}, Case{"99999999999", 2147483647}})
        EXPECT_EQ(KX::StringToInt(c.text), c.expected) << c.text;
    // A negative number wraps around to the top of the unsigned range.
    EXPECT_EQ(KX::StringToUInt("-1"), 4294967295u);
    EXPECT_EQ(KX::StringToUInt("#FFFFFFFF"), 4294967295u);
    EXPECT_FLOAT_EQ(KX::StringToFloat("2.5x"), 2.5f);
    EXPECT_EQ(KX::StringToDouble("12abc"), 12.0);
    EXPECT_EQ(KX::StringToDouble("abc"), 0.0);

    // The symbol now comes from the texts table, so the points are skipped as grouping.
    lua.Run("texts = { DIGIT_GROUPING_SYMBOL = '.' }");
    EXPECT_EQ(KX::StringToInt("1.234.567"), 1234567);
}

TEST(NumberFormat, LuaNumbersBecomeIntegersSafely) {
    EXPECT_EQ(KX::TruncateNumber<int>(2.9), 2);
    EXPECT_EQ(KX::TruncateNumber<int>(-2.9), -2);
    // Converting a double outside the target's range is undefined in C++, so such values are
    // clamped to the nearest limit, and not-a-number becomes 0.
    EXPECT_EQ(KX::TruncateNumber<int>(1e20), 2147483647);
    EXPECT_EQ(KX::TruncateNumber<int>(-1e20), -2147483647 - 1);
    EXPECT_EQ(KX::TruncateNumber<int>(0.0 / 0.0), 0);
    // A small negative value wraps for unsigned types and is not clamped to 0.
    EXPECT_EQ(KX::TruncateNumber<unsigned>(-1.0), 4294967295u);
    EXPECT_EQ(KX::TruncateNumber<uint64_t>(1e30), 18446744073709551615ull);
    EXPECT_FLOAT_EQ(KX::TruncateNumber<float>(0.5), 0.5f);
}

}  // namespace
