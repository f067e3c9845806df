/*
 * Pins the conversion between UTF-8 and UTF-16 with tables of exact results, then with round
 * trips. Both directions stop at the first NUL and put U+FFFD where the input is ill-formed, so
 * bad input still gives a text. The number of replacement characters is part of what is checked.
 */
#include "engine/platform/TextConversion.h"

#include <gtest/gtest.h>

namespace {

TEST(TextConversion, Utf8ToWideDecodesAndReplacesIllFormedParts) {
    // A sequence that is valid as far as it goes but cut short gives one U+FFFD, as E2 82 does.
    // Where the second byte may not follow the first, each byte gives its own: A0 cannot follow
    // ED, so ED A0 80 gives three.
    const struct {
        std::string utf8;
        std::u16string wide;
    } cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},                // outside the BMP: a surrogate pair
        {std::string("ab\0cd", 5), u"ab"},                  // stops at the first NUL
        {"a\xFFz", u"a\uFFFDz"},                            // a byte that never starts a character
        {"a\xC3z", u"a\uFFFDz"},                            // a sequence cut short
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xE2\x82", u"\uFFFD"},                            // cut at the end of the text
        {"\xE2\x82\xE2\x82\xAC", u"\uFFFD\u20AC"},
    };
    for (const auto& c : cases) EXPECT_EQ(KX::Utf8ToWide(c.utf8), c.wide) << c.utf8;
}

TEST(TextConversion, WideToUtf8EncodesAndReplacesUnpairedSurrogates) {
    // EF BF BD is U+FFFD in UTF-8. The last literal is split because the letter a directly after
    // \xBD would be read as one more hex digit.
    const struct {
        std::u16string wide;
        std::string utf8;
    } cases[] = {
        {u"", ""},
        {u"h\u00E9 \u20AC", "h\xC3\xA9 \xE2\x82\xAC"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        {std::u16string(u"x\0y", 3), "x"},
        {std::u16string(1, char16_t(0xD800)), "\xEF\xBF\xBD"},
        {std::u16string({char16_t(0xDC00), u'a'}),
         "\xEF\xBF\xBD"
         "a"},
    };
    for (const auto& c : cases) EXPECT_EQ(KX::WideToUtf8(c.wide), c.utf8);
}

TEST(TextConversion, RoundTripsEveryScalarValueRange) {
    std::string text;
    // The values lie at the borders between the UTF-8 lengths and on both sides of the surrogates,
    // which are left out because they would come back as U+FFFD.
    for (const char32_t code : {0x7Fu, 0x80u, 0x7FFu, 0x800u, 0xD7FFu, 0xE000u, 0xFFFDu, 0x10000u, 0x10FFFFu}) {
        std::u16string wide;
        if (code >= 0x10000) {
            // Splits the value into a surrogate pair by hand: 0x10000 gives D800 DC00, and
            // 0x10FFFF gives DBFF DFFF.
            wide.push_back(char16_t(0xD800 + ((code - 0x10000) >> 10)));
            wide.push_back(char16_t(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            wide.push_back(char16_t(code));
        }
        EXPECT_EQ(KX::Utf8ToWide(KX::WideToUtf8(wide)), wide) << std::hex << uint32_t(code);
    }
}

}  // namespace
