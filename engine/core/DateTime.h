#pragma once
// Time stamps: signed 64-bit counts of 100-nanosecond units since 1970-01-01
// 00:00 UTC, written and read as local time "%Y-%m-%d %H:%M:%S" followed by
// "." and the milliseconds.

#include <cstdint>

#include "engine/core/utf8string.h"

namespace KX {

constexpr int64_t kTimeUnitsPerSecond = 10000000;
constexpr int64_t kTimeUnitsPerMillisecond = 10000;

// Reads "year-month-day hour:minute:second.milliseconds" as local time, the
// standard conversion deciding daylight saving. Fields the text does not
// supply count as 1970-01-01 00:00:00.0; a text without any gives 0.
int64_t ParseDateTime(const utf8string& text);
// The same reading, for texts that must hold a stamp: false, with the stamp
// untouched, unless the text is exactly a date, a date and time, or a date,
// time and milliseconds, every field lies in its range and the C library can
// represent that local time.
bool TryParseDateTime(const utf8string& text, int64_t& stamp);
// The local time of the stamp, "." and its milliseconds without leading zeros.
utf8string FormatDateTime(int64_t stamp);

}  // namespace KX
