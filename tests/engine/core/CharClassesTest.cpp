/*
 * Checks five character predicates against one table, where each row fixes all five answers for
 * one code point.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/CharClasses.h"

namespace {

TEST(CharClasses, MembersOfEachClass) {
    struct Case {
        uint32_t codePoint;
        bool lineBreak, breakingSpace, space, whitespace, dash;
    };
    // In these rows whitespace is true exactly where breakingSpace or space is, and each line
    // break is also a breaking space. The no-break spaces 0x00A0 and 0x202F are spaces that do not
    // break, while the tab 0x0009 breaks without being a space. 0x200C and 0xFE33 guard the edges
    // by belonging to no class.
    for (const Case& c :
         {Case{0x0009, false, true, false, true, false}, Case{0x000A, true, true, false, true, false},
          Case{0x000D, true, true, false, true, false}, Case{0x0020, false, true, true, true, false},
          Case{0x00A0, false, false, true, true, false}, Case{0x2002, false, true, true, true, false},
          Case{0x200B, false, true, true, true, false}, Case{0x200C, false, false, false, false, false},
          Case{0x2028, true, true, false, true, false}, Case{0x202F, false, false, true, true, false},
          Case{0x205F, false, true, true, true, false}, Case{0x3000, false, true, true, true, false},
          Case{0x002D, false, false, false, false, true}, Case{0x00AD, false, false, false, false, true},
          Case{0x2014, false, false, false, false, true}, Case{0xFF0D, false, false, false, false, true},
          Case{0x0041, false, false, false, false, false}, Case{0xFE33, false, false, false, false, false}}) {
        // Prints the code point in hexadecimal on failure, to match the table.
        EXPECT_EQ(KX::IsLineBreakChar(c.codePoint), c.lineBreak) << std::hex << c.codePoint;
        EXPECT_EQ(KX::IsBreakingSpace(c.codePoint), c.breakingSpace) << std::hex << c.codePoint;
        EXPECT_EQ(KX::IsSpaceChar(c.codePoint), c.space) << std::hex << c.codePoint;
        EXPECT_EQ(KX::IsWhitespaceChar(c.codePoint), c.whitespace) << std::hex << c.codePoint;
        EXPECT_EQ(KX::IsDashChar(c.codePoint), c.dash) << std::hex << c.codePoint;
    }
}

}  // namespace
