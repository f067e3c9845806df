#pragma once
// Numbers to text and back. The digit grouping and fraction symbols are
// localised texts ("DIGIT_GROUPING_SYMBOL", "FRACTION_SYMBOL", see
// LocalizedText.h); everything else uses the C formatting rules.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "engine/core/utf8string.h"

namespace KX {

utf8string IntToString(int value);
utf8string LongToString(long value);
utf8string UInt64ToString(uint64_t value);
// "%lg": 1 gives "1", 0.5 gives "0.5".
utf8string DoubleToString(double value);
// Upper-case hexadecimal, zero-padded to width digits when width > 0.
utf8string FormatHex(int value, int width);
// Precision 0: no decimals; negative: six; positive: that many (at most 250).
// With trim and a non-zero precision, trailing zeros and then a trailing point go.
utf8string FormatDouble(double value, int precision, bool trim);

// 1234567 with "," gives "1,234,567"; -1234 gives "-1,234".
utf8string FormatGroupedInteger(int value, const utf8string& separator);
// The grouped integer part, the fraction symbol and the decimals: 1234.5 at
// precision 2 gives "1,234.50", at 0 "1,234" (the fraction is dropped), at -1
// "1,234.500000". Negative values keep their sign (-1234.5 gives
// "-1,234.50") and a fraction that rounds up carries into the integer part
// (1.999 at precision 2 gives "2.00").
utf8string FormatGroupedDecimal(float value, int precision, const utf8string& separator,
                                const utf8string& fractionSymbol);
// [hours:][minutes:]seconds: 65,000 ms gives "1:05", 5,000 ms "05" ("0:05"
// with showZeroMinutes), 3,725,000 ms "1:2:05" ("1:02:05" with padMinutes).
utf8string FormatDuration(uint32_t milliseconds, bool showZeroMinutes, bool padMinutes);

// "#ff" and "0x1F" are hexadecimal; a text of at most two characters, or one
// not starting with "0", is decimal with the grouping symbol removed; any
// other text starting with "0" gives 0, as does text that holds no number.
int StringToInt(const utf8string& text);
unsigned StringToUInt(const utf8string& text);
float StringToFloat(const utf8string& text);
// The leading number of the text; 0 when there is none.
double StringToDouble(const utf8string& text);

// A Lua number as a native integer: truncated toward zero, not-a-number as 0,
// clamped to a signed type's range; unsigned types wrap from the 64-bit value
// as integer conversions do (-1 gives the largest value).
template <class T>
T TruncateNumber(double value) {
    if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return value != 0.0;
    } else {
        if (std::isnan(value)) return T(0);
        if constexpr (std::is_signed_v<T>) {
            if (value <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
            if (value >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
            return static_cast<T>(value);
        } else {
            if (value >= 18446744073709551615.0) return std::numeric_limits<T>::max();
            if (value >= 9223372036854775807.0) return static_cast<T>(static_cast<uint64_t>(value));
            if (value <= -9223372036854775808.0) return static_cast<T>(std::numeric_limits<int64_t>::min());
            return static_cast<T>(static_cast<int64_t>(value));
        }
    }
}

inline int TruncateToInt(double value) { return TruncateNumber<int>(value); }

// A wide integer clamped to the int range.
inline int ClampToInt(long long value) {
    return static_cast<int>(
        std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace KX
