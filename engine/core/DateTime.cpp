/*
 * Converts between local date text and integer stamps that count time units from the zero of
 * time_t. Both parsers fill the same fields and share ToStamp, but one accepts a partial text and
 * the other only a whole one. The formatter goes the opposite way through ToLocalTime.
 */
#include "engine/core/DateTime.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "engine/platform/Time.h"

namespace KX {

namespace {

struct DateTimeFields {
    // Fields the text leaves out keep these values: "2012-05" reads as midnight on 1 May 2012.
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
};

// How many fields the text gives, from the year on.
int ReadFields(const utf8string& text, DateTimeFields& f) {
    const int read = std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d.%3d", &f.year, &f.month, &f.day, &f.hour,
                                 &f.minute, &f.second, &f.millisecond);
    return read < 0 ? 0 : read;
}

bool ToStamp(const DateTimeFields& f, int64_t& stamp) {
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so May 2012 becomes 112 and 4.
    local.tm_year = f.year - 1900;
    local.tm_mon = f.month - 1;
    local.tm_mday = f.day;
    local.tm_hour = f.hour;
    local.tm_min = f.minute;
    local.tm_sec = f.second;
    // A negative value means that it is not known whether daylight saving applies.
    local.tm_isdst = -1;
    std::time_t seconds = 0;
    const bool converted = FromLocalTime(local, seconds);
    stamp = static_cast<int64_t>(seconds) * kTimeUnitsPerSecond +
            static_cast<int64_t>(f.millisecond) * kTimeUnitsPerMillisecond;
    return converted;
}

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

int64_t ParseDateTime(const utf8string& text) {
    DateTimeFields fields;
    if (ReadFields(text, fields) == 0) return 0;
    int64_t stamp = 0;
    ToStamp(fields, stamp);
    return stamp;
}

bool TryParseDateTime(const utf8string& text, int64_t& stamp) {
    DateTimeFields f;
    // Where the date, the time and the milliseconds end: the text must end
    // with one of them.
    int dateEnd = -1, timeEnd = -1, end = -1;
    // %n stores the bytes consumed so far and does not count in the result. "2012-05-01" gives
    // read 3 and dateEnd 10, its whole length; with an "x" behind it the length is 11 and the text
    // is refused.
    const int read = std::sscanf(text.c_str(), "%4d-%2d-%2d%n %2d:%2d:%2d%n.%3d%n", &f.year, &f.month, &f.day, &dateEnd,
                                 &f.hour, &f.minute, &f.second, &timeEnd, &f.millisecond, &end);
    const int length = text.ByteSize();
    const bool whole =
        (read == 3 && dateEnd == length) || (read == 6 && timeEnd == length) || (read == 7 && end == length);
    if (!whole) return false;
    // Out-of-range fields would be carried into the next ones by the
    // conversion: a text like that was not written by FormatDateTime.
    if (!InRange(f.month, 1, 12) || !InRange(f.day, 1, 31) || !InRange(f.hour, 0, 23) || !InRange(f.minute, 0, 59) ||
        !InRange(f.second, 0, 60) || !InRange(f.millisecond, 0, 999))
        return false;
    int64_t converted = 0;
    if (!ToStamp(f, converted)) return false;
    // Written only on success, so a refused text leaves the caller's value alone.
    stamp = converted;
    return true;
}

utf8string FormatDateTime(int64_t stamp) {
    const int64_t seconds = stamp / kTimeUnitsPerSecond;
    char text[64] = "";
    std::tm local{};
    if (ToLocalTime(static_cast<std::time_t>(seconds), local))
        std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &local);
    const int64_t milliseconds = (stamp - seconds * kTimeUnitsPerSecond) / kTimeUnitsPerMillisecond;
    // The milliseconds are a plain number without leading zeros: 5 ms is written ".5", which %3d
    // reads back as 5.
    return utf8string(std::string(text) + "." + std::to_string(milliseconds));
}

}  // namespace KX
