/*
 * Turns numbers into display text and reads them back. The formatters build plain digits with
 * printf rules first and then edit that text: trimming zeros, grouping digits or swapping the
 * fraction symbol. The integer readers share one classification step that picks the base and
 * strips prefix or grouping symbols, after which the C parsers read as far as they can. Reading of
 * floating-point text bypasses that step.
 */
#include "engine/core/NumberFormat.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/LocalizedText.h"

namespace KX {

namespace {

// Inserts the separator so that the digits read in groups of three.
std::string GroupDigits(const std::string& digits, const std::string& separator) {
    std::string grouped;
    const size_t count = digits.size();
    for (size_t i = 0; i < count; ++i) {
        grouped += digits[i];
        const size_t left = count - i - 1;
        // The separator goes in wherever a multiple of three digits remains: in "1234567" after
        // the 1 (six left) and the 4 (three left), never at the end.
        if (left > 0 && left % 3 == 0) grouped += separator;
    }
    return grouped;
}

std::string FormatFixed(double value, int precision) {
    if (precision == 0) return utf8string::Format("%.lf", value).Bytes();
    if (precision < 0) return utf8string::Format("%lf", value).Bytes();
    return utf8string::Format("%.*lf", precision > 250 ? 250 : precision, value).Bytes();
}

}  // namespace

utf8string IntToString(int value) { return utf8string::Format("%d", value); }
utf8string LongToString(long value) { return utf8string::Format("%ld", value); }
utf8string UInt64ToString(uint64_t value) { return utf8string::Format("%" PRIu64, value); }
utf8string DoubleToString(double value) { return utf8string::Format("%lg", value); }

utf8string FormatHex(int value, int width) {
    // The cast prints negative values as their two's complement bits, so -1 gives "FFFFFFFF"; 255
    // at width 4 gives "00FF".
    if (width > 0) return utf8string::Format("%0*X", width, static_cast<unsigned>(value));
    return utf8string::Format("%X", static_cast<unsigned>(value));
}

utf8string FormatDouble(double value, int precision, bool trim) {
    std::string text = FormatFixed(value, precision);
    // Without a point, as in "inf", nothing may be trimmed. Otherwise "1.500" becomes "1.5" and
    // "2.000" becomes "2." and then "2".
    if (trim && precision != 0 && text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
    }
    return utf8string(std::move(text));
}

utf8string FormatGroupedInteger(int value, const utf8string& separator) {
    std::string text = utf8string::Format("%d", value).Bytes();
    std::string sign;
    // The sign is set aside because GroupDigits counts characters; "-123" would otherwise come out
    // as "-,123".
    if (!text.empty() && text[0] == '-') {
        sign = "-";
        text.erase(0, 1);
    }
    return utf8string(sign + GroupDigits(text, separator.Bytes()));
}

utf8string FormatGroupedDecimal(float value, int precision, const utf8string& separator,
                                const utf8string& fractionSymbol) {
    if (precision == 0) return FormatGroupedInteger(TruncateToInt(value), separator);
    // The whole value is formatted once, so a fraction that rounds up carries
    // into the integer part and the sign stays in front.
    const bool negative = std::signbit(value);
    // Formatting the magnitude keeps the minus out of the grouping: -1.999 at precision 2 becomes
    // "2.00" here and "-2.00" at the end.
    const std::string text = FormatFixed(std::fabs(static_cast<double>(value)), precision);
    const size_t point = text.find('.');
    const std::string integerDigits = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
    // A value that rounds to nothing loses its sign: -0.001 at precision 2 gives "0.00", not
    // "-0.00".
    const bool zero = text.find_first_of("123456789") == std::string::npos;
    std::string result = negative && !zero ? "-" : "";
    result += GroupDigits(integerDigits, separator.Bytes());
    if (!fraction.empty()) result += fractionSymbol.Bytes() + fraction;
    return utf8string(std::move(result));
}

utf8string FormatDuration(uint32_t milliseconds, bool showZeroMinutes, bool padMinutes) {
    const uint32_t hours = milliseconds / 3600000;
    // Each unit is taken from the remainder of the larger one: 3,725,000 leaves 125,000 after the
    // hour, hence 2 minutes, then 5 seconds. Leftover milliseconds are dropped, not rounded.
    const uint32_t minutes = (milliseconds % 3600000) / 60000;
    const uint32_t seconds = (milliseconds % 60000) / 1000;
    std::string text;
    if (hours != 0) text += std::to_string(hours) + ":";
    // Once hours are shown the minutes must follow even when zero, or 3,600,000 would read as
    // "1:00" instead of "1:0:00".
    if (hours != 0 || minutes != 0 || showZeroMinutes) {
        if (padMinutes && minutes < 10) text += "0";
        text += std::to_string(minutes) + ":";
    }
    text += utf8string::Format("%02u", seconds).Bytes();
    return utf8string(std::move(text));
}

namespace {

// The "%d" / "%u" / "%x" readings: leading spaces and a sign are accepted, the
// digits are read as far as they go, and a text without digits gives 0.
long long ReadSigned(const char* text, int base) {
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, base);
    return end == text ? 0 : value;
}

unsigned long long ReadUnsigned(const char* text, int base) {
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, base);
    return end == text ? 0 : value;
}

// Which reading a text gets: 0 none (the result is 0), 10 decimal, 16 hex;
// start is where the digits begin.
int ClassifyNumberText(const utf8string& text, std::string& digits) {
    const std::string& bytes = text.Bytes();
    if (bytes.empty()) return 0;
    if (bytes[0] == '#') {
        digits = bytes.substr(1);
        return 16;
    }
    // Short texts go this way even with a leading zero, so "05" gives 5, while "007" falls through
    // to the final return and gives 0.
    if (text.Length() <= 2 || bytes[0] != '0') {
        utf8string plain = text;
        plain.RemoveAll(GetText("DIGIT_GROUPING_SYMBOL"), true);
        digits = plain.Bytes();
        return 10;
    }
    if (bytes.compare(0, 2, "0x") == 0 || bytes.compare(0, 2, "0X") == 0) {
        digits = bytes.substr(2);
        return 16;
    }
    return 0;
}

}  // namespace

int StringToInt(const utf8string& text) {
    std::string digits;
    const int base = ClassifyNumberText(text, digits);
    if (base == 0) return 0;
    // Hexadecimal is read as a bit pattern, so "#FFFFFFFF" gives -1, whereas a decimal beyond the
    // int range is clamped below.
    if (base == 16) return static_cast<int>(static_cast<unsigned>(ReadUnsigned(digits.c_str(), 16)));
    return ClampToInt(ReadSigned(digits.c_str(), 10));
}

unsigned StringToUInt(const utf8string& text) {
    std::string digits;
    const int base = ClassifyNumberText(text, digits);
    if (base == 0) return 0;
    // Nothing is clamped here: the cast keeps the low bits, and "-1" gives the largest unsigned
    // value.
    return static_cast<unsigned>(ReadUnsigned(digits.c_str(), base));
}

float StringToFloat(const utf8string& text) { return static_cast<float>(StringToDouble(text)); }

// No grouping symbol is removed and "#" is not understood, so "#ff" gives 0; a leading zero is
// harmless, and "0.5" gives 0.5.
double StringToDouble(const utf8string& text) {
    const char* start = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(start, &end);
    return end == start ? 0.0 : value;
}

}  // namespace KX
