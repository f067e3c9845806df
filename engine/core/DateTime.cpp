#include "engine/core/DateTime.h"

#include <cstdio>
#include <ctime>
#include <string>

namespace KX {

int64_t ParseDateTime(const utf8string& text) {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
    const int read = std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d.%3d", &year, &month, &day, &hour, &minute,
                                 &second, &millisecond);
    if (read <= 0) return 0;
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    return static_cast<int64_t>(seconds) * kTimeUnitsPerSecond +
           static_cast<int64_t>(millisecond) * kTimeUnitsPerMillisecond;
}

utf8string FormatDateTime(int64_t stamp) {
    const int64_t seconds = stamp / kTimeUnitsPerSecond;
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    char text[64] = "";
    // The game thread is the only caller; localtime's shared result is not kept.
    if (const std::tm* converted = std::localtime(&time)) {
        local = *converted;
        std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &local);
    }
    const int64_t milliseconds = (stamp - seconds * kTimeUnitsPerSecond) / kTimeUnitsPerMillisecond;
    return utf8string(std::string(text) + "." + std::to_string(milliseconds));
}

}  // namespace KX
