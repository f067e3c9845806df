/*
 * Sorts code points into classes by scanning small tables of ranges, one table for each predicate.
 * The tables overlap, so one character can belong to several classes. The predicates share the
 * scan and keep no state.
 */
#include "engine/core/CharClasses.h"

#include <algorithm>
#include <iterator>

namespace KX {

namespace {

struct Range {
    uint32_t first;
    uint32_t last;
};

template <size_t N>
bool InRanges(const Range (&ranges)[N], uint32_t codePoint) {
    // Both ends belong to the range, so a single character is written twice, as in {0x000D,
    // 0x000D}. The scan does not stop at a larger value, so the ranges may stand in any order.
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [codePoint](const Range& r) { return codePoint >= r.first && codePoint <= r.last; });
}

const Range kLineBreaks[] = {{0x000A, 0x000A}, {0x000D, 0x000D}, {0x2028, 0x2029}};
const Range kBreakingSpaces[] = {{0x0009, 0x000A}, {0x000D, 0x000D}, {0x0020, 0x0020}, {0x2000, 0x200B},
                                 {0x2028, 0x2029}, {0x205F, 0x205F}, {0x3000, 0x3000}};
const Range kSpaces[] = {{0x0020, 0x0020}, {0x00A0, 0x00A0}, {0x2000, 0x200B},
                         {0x202F, 0x202F}, {0x205F, 0x205F}, {0x3000, 0x3000}};
// Repeats kBreakingSpaces and kSpaces as one table: a range added to either must be added here
// too, or this is no longer their union.
const Range kWhitespace[] = {{0x0009, 0x000A}, {0x000D, 0x000D}, {0x0020, 0x0020}, {0x00A0, 0x00A0}, {0x2000, 0x200B},
                             {0x2028, 0x2029}, {0x202F, 0x202F}, {0x205F, 0x205F}, {0x3000, 0x3000}};
const Range kDashes[] = {{0x002D, 0x002D}, {0x00AD, 0x00AD}, {0x058A, 0x058A}, {0x05BE, 0x05BE}, {0x1806, 0x1806},
                         {0x2010, 0x2015}, {0x2E17, 0x2E17}, {0x2E1A, 0x2E1A}, {0x301C, 0x301C}, {0x3030, 0x3030},
                         {0x30A0, 0x30A0}, {0xFE31, 0xFE32}, {0xFE58, 0xFE58}, {0xFE63, 0xFE63}, {0xFF0D, 0xFF0D}};
// The gap leaves out the control codes U+0080 to U+009F.
const Range kLatin[] = {{0x0020, 0x007F}, {0x00A0, 0x024F}};

}  // namespace

bool IsLineBreakChar(uint32_t codePoint) { return InRanges(kLineBreaks, codePoint); }
bool IsBreakingSpace(uint32_t codePoint) { return InRanges(kBreakingSpaces, codePoint); }
bool IsSpaceChar(uint32_t codePoint) { return InRanges(kSpaces, codePoint); }
bool IsWhitespaceChar(uint32_t codePoint) { return InRanges(kWhitespace, codePoint); }
bool IsDashChar(uint32_t codePoint) { return InRanges(kDashes, codePoint); }
bool IsLatinCharacter(uint32_t codePoint) { return InRanges(kLatin, codePoint); }

}  // namespace KX
