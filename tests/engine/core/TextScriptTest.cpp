/*
 * Pins which script a UTF-8 text is assigned to and where the Latin ranges end, using a table of
 * texts with their expected script and the code points on both sides of the range edges.
 */
#include <gtest/gtest.h>

#include "engine/core/CharClasses.h"
#include "engine/core/TextScript.h"

using KX::TextScript;

TEST(TextScript, FirstDecidingCharacterGivesTheScript) {
    struct Case {
        const char* text;
        TextScript script;
    };
    for (const Case& c : {
             // Nothing in an empty or purely ASCII text decides, so the answer falls back to
             // Other.
             Case{"", TextScript::Other}, Case{"Hello, world", TextScript::Other},
             Case{"\xE6\x97\xA5\xE6\x9C\xAC\xE3\x81\xAE", TextScript::Han},  // kanji first, then kana
             Case{"\xE3\x81\xAE\xE6\x97\xA5", TextScript::Kana},             // kana first, then kanji
             Case{"abc\xEA\xB0\x80", TextScript::Hangul},                    // Latin letters are skipped
             Case{"\xE1\x84\x80", TextScript::Hangul},                       // U+1100 jamo
             Case{"\xE3\x84\xB0", TextScript::Hangul},                       // U+3130 compatibility jamo
             Case{"\xE0\xB8\x81", TextScript::Thai}, Case{"Vi\xE1\xBB\x87t", TextScript::Vietnamese},  // U+1EC7
             Case{"\xC4\x90i", TextScript::Vietnamese},                                                // U+0110
             Case{"\xC6\xB0", TextScript::Vietnamese},                                                 // U+01B0
             Case{"\xC6\xB1", TextScript::Other},  // U+01B1 is not one of them
         }) {
        EXPECT_EQ(KX::GetTextScript(c.text), c.script) << c.text;
    }
}

// The edges give two ranges, 32 to 127 and 160 to 591, ends included. The gap from 128 to 159 is
// the C1 control codes, and 592 is the first code point after Latin Extended-B.
TEST(TextScript, LatinCharacterBounds) {
    EXPECT_FALSE(KX::IsLatinCharacter(31));
    EXPECT_TRUE(KX::IsLatinCharacter(32));
    EXPECT_TRUE(KX::IsLatinCharacter(127));
    EXPECT_FALSE(KX::IsLatinCharacter(128));
    EXPECT_FALSE(KX::IsLatinCharacter(159));
    EXPECT_TRUE(KX::IsLatinCharacter(160));
    EXPECT_TRUE(KX::IsLatinCharacter(591));
    EXPECT_FALSE(KX::IsLatinCharacter(592));
}
