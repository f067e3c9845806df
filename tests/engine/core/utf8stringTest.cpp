/*
 * Pins the behaviour of the UTF-8 string class and of the free functions that decode, encode and
 * lower-case code points. Most positions are character indexes, while ByteOffsetOfChar,
 * CodePointAtByte and ReverseFind deal in byte offsets, so many inputs mix characters of different
 * widths to make the two differ. A string may also carry a cached character count, where -1 stands
 * for not counted; the tests follow it through copying, appending and erasing. Malformed input is
 * accepted, and the expected values fix how it is counted and decoded.
 */
#include "engine/core/utf8string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

using KX::utf8string;

namespace {

// A string holding exactly these bytes, in a heap block of exactly their
// size, so that AddressSanitizer sees any read past the end.
utf8string Bytes(std::initializer_list<unsigned char> bytes) {
    // Building a std::string first passes the length along, so a zero byte in the list would not
    // end the string.
    std::string s;
    for (unsigned char b : bytes) s += static_cast<char>(b);
    return utf8string(s);
}

// Lets results be compared as numbers. Since a bare pointer is passed, decoding ends at the first
// zero byte.
std::vector<uint32_t> CodePointsOf(const utf8string& s) {
    std::vector<uint32_t> out;
    KX::Utf8ToCodePoints(out, s.c_str());
    return out;
}

// a, e-acute (2 bytes), euro sign (3 bytes), G clef (4 bytes), b
const utf8string kMixed(
    "a\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E"
    "b");

}  // namespace

TEST(utf8string, CountsCharactersNotBytes) {
    EXPECT_EQ(kMixed.ByteSize(), 11);
    EXPECT_EQ(kMixed.Length(), 5);
    // The widths 1, 2, 3, 4 and 1 add up to these starts: 0, 0 + 1, 1 + 2, 3 + 3 and 6 + 4.
    const int offsets[] = {0, 1, 3, 6, 10};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(kMixed.ByteOffsetOfChar(i), offsets[i]) << i;
    EXPECT_EQ(kMixed.ByteOffsetOfChar(5), -1);
    // Index 5 is one past the last character; the flag makes that position valid and gives the
    // byte size.
    EXPECT_EQ(kMixed.ByteOffsetOfChar(5, true), 11);
    EXPECT_EQ(kMixed.ByteOffsetOfChar(-1), -1);

    const utf8string aeb(
        "a\xC3\xA9"
        "b");
    EXPECT_EQ(aeb.Length(), 3);
    // The same 'b' is character 2 but byte 3, because the letter before it takes two bytes.
    EXPECT_EQ(aeb.Find("b", 0), 2);
    EXPECT_EQ(aeb.ByteOffsetOfChar(2), 3);
    EXPECT_EQ(aeb.Substring(1, 1), "\xC3\xA9");
}

TEST(utf8string, CachedCountFollowsEachOperation) {
    EXPECT_EQ(utf8string().CachedLength(), 0);
    // A default string knows its count is 0, but one built from a literal is uncounted, even an
    // empty one.
    EXPECT_EQ(utf8string("").CachedLength(), -1);
    EXPECT_EQ(utf8string(nullptr), "");

    utf8string counted("abc");
    EXPECT_EQ(counted.CachedLength(), -1);
    // Length() stores what it counts, so the copy made next already knows 3.
    EXPECT_EQ(counted.Length(), 3);
    EXPECT_EQ(utf8string(counted).CachedLength(), 3);
    // Adding an uncounted "" to a counted, non-empty string loses the count, while a default
    // string stays at 0.
    EXPECT_EQ((counted + "").CachedLength(), -1);
    EXPECT_EQ((utf8string() + "").CachedLength(), 0);

    utf8string sum("\xC3\xA9");
    // Called for its side effect: both counts must be known for Append to add them, here 1 + 3 =
    // 4. The uncounted "x" then drops the sum back to -1.
    sum.Length();
    sum.Append(counted);
    EXPECT_EQ(sum.CachedLength(), 4);
    sum.Append(utf8string("x"));
    EXPECT_EQ(sum.CachedLength(), -1);
    EXPECT_EQ(sum.Length(), 5);

    // Results that come out empty know their count of 0; the non-empty results here start
    // uncounted.
    EXPECT_EQ(counted.Substring(1, 0).CachedLength(), 0);
    EXPECT_EQ(counted.Substring(1, 1).CachedLength(), -1);
    EXPECT_EQ(utf8string(" \t ").Trim().CachedLength(), 0);
    EXPECT_EQ(utf8string().ToLower().CachedLength(), 0);
    EXPECT_EQ(utf8string("A").ToLower().CachedLength(), -1);

    // The stored 3 must be dropped here, or Length() would still report it for the two characters
    // left.
    counted.Erase(0, 1);
    EXPECT_EQ(counted.CachedLength(), -1);
    EXPECT_EQ(counted.Length(), 2);
}

TEST(utf8string, LenientDecodingStaysInsideTheBytes) {
    // A stray continuation byte is one character of its own value.
    const utf8string stray = Bytes({0x80});
    EXPECT_EQ(stray.Length(), 1);
    EXPECT_EQ(stray.CodePointAtByte(0), 0x80u);
    // The second byte is not checked to be a continuation byte.
    const utf8string loose = Bytes({0xC3, 0x41});
    EXPECT_EQ(loose.Length(), 1);
    // 0x81 is 3 * 64 plus 0x41 - 0x80. Masking the second byte to six bits would give 0xC1
    // instead.
    EXPECT_EQ(loose.CodePointAtByte(0), 0x81u);
    // Overlong, five- and six-byte forms decode like the others.
    EXPECT_EQ(Bytes({0xC0, 0x80}).CodePointAtByte(0), 0u);
    // The second byte alone carries a value: 0x08 shifted left by 18 bits here, and 0x04 shifted
    // left by 24 in the six-byte form.
    EXPECT_EQ(Bytes({0xF8, 0x88, 0x80, 0x80, 0x80}).CodePointAtByte(0), 0x200000u);
    EXPECT_EQ(Bytes({0xFC, 0x84, 0x80, 0x80, 0x80, 0x80}).CodePointAtByte(0), 0x4000000u);

    // Sequences cut short by the end: one character, code point 0, and no
    // operation reads past the last byte.
    const utf8string cut = Bytes({'x', 0xF0, 0x9D});
    // 0xF0 announces four bytes but two are left; together they count as one character after the
    // 'x'.
    EXPECT_EQ(cut.Length(), 2);
    EXPECT_EQ(cut.CodePointAtByte(1), 0u);
    EXPECT_EQ(cut.ByteOffsetOfChar(1), 1);
    // The flag that made the end of kMixed a valid position does not help after a cut sequence.
    EXPECT_EQ(cut.ByteOffsetOfChar(2, true), -1);
    EXPECT_EQ(cut.Substring(1), Bytes({0xF0, 0x9D}));
    EXPECT_EQ(cut.ToLower(), cut);
    EXPECT_EQ(cut.Trim(), cut);
    EXPECT_EQ(cut.FindChar('x'), 0);
    EXPECT_EQ(cut.FindLastOf("x"), 0);
    EXPECT_FALSE(cut.ContainsChar(0x1D11E));
    // Each of these lead bytes announces at least one more byte, and none follows. The counter is
    // wider than a byte so that it can pass 0xFF and end the loop.
    for (unsigned lead = 0xC0; lead <= 0xFF; ++lead) {
        const utf8string lone = Bytes({static_cast<unsigned char>(lead)});
        EXPECT_EQ(lone.Length(), 1);
        EXPECT_EQ(lone.CodePointAtByte(0), 0u);
        // Although the byte decodes to 0, it must be copied as it is and not be dropped or encoded
        // anew.
        EXPECT_EQ(lone.ToLower(), lone);
        EXPECT_EQ(lone.Trim(), lone);
        EXPECT_EQ(lone.Substring(0, 1), lone);
        EXPECT_EQ(lone.FindLastOf(" "), -1);
    }

    // The pointer decoder stops at a terminator inside a sequence.
    EXPECT_EQ(KX::DecodeUtf8Char("\xE2\x82"), 0u);
    EXPECT_EQ(KX::DecodeUtf8Char("\xE2\x82\xAC"), 0x20ACu);
    std::vector<uint32_t> cps;
    // The cut sequence adds no code point, whereas Length() counts such a tail as one character.
    KX::Utf8ToCodePoints(cps, "ab\xF0\x9D");
    EXPECT_EQ(cps, (std::vector<uint32_t>{'a', 'b'}));
}

TEST(utf8string, EncodesOneCodePoint) {
    // Zero gives an empty string, as does a value that needs more than the 21 bits a four-byte
    // sequence holds; 0x1FFFFF is the largest that fits.
    EXPECT_EQ(utf8string::FromCodePoint(0), "");
    EXPECT_EQ(utf8string::FromCodePoint(0x200000), "");
    EXPECT_EQ(utf8string::FromCodePoint(0x41), "A");
    EXPECT_EQ(utf8string::FromCodePoint(0xE9), "\xC3\xA9");
    // Surrogates are encoded like other three-byte values, and the limit is not Unicode's 0x10FFFF
    // either.
    EXPECT_EQ(utf8string::FromCodePoint(0xD800), "\xED\xA0\x80");
    EXPECT_EQ(utf8string::FromCodePoint(0x10FFFF), "\xF4\x8F\xBF\xBF");
    EXPECT_EQ(utf8string::FromCodePoint(0x1FFFFF), "\xF7\xBF\xBF\xBF");
    EXPECT_EQ(KX::CodePointToString(0).CachedLength(), 0);
    utf8string s("a");
    s.AppendCodePoint(0x1D11E);
    EXPECT_EQ(s.Length(), 2);
    EXPECT_EQ(CodePointsOf(s), (std::vector<uint32_t>{'a', 0x1D11E}));
}

TEST(utf8string, ConvertsToAndFromUtf16) {
    // U+1D11E becomes a surrogate pair in UTF-16. On the way back the pair must be joined into one
    // four-byte sequence, not two of three bytes.
    EXPECT_EQ(kMixed.ToWide(), u"a\u00E9\u20AC\U0001D11Eb");
    const utf8string back = utf8string::FromWide(u"a\u00E9\U0001D11E");
    EXPECT_EQ(back, "a\xC3\xA9\xF0\x9D\x84\x9E");
    EXPECT_EQ(back.CachedLength(), -1);
}

TEST(utf8string, HashIsFnv1a) {
    // With no bytes to mix in, the result is the 32-bit FNV offset basis itself.
    EXPECT_EQ(utf8string().Hash(), 0x811C9DC5u);
    EXPECT_EQ(utf8string("a").Hash(), 0xE40C292Cu);
    EXPECT_EQ(utf8string("foobar").Hash(), 0xBF9CF968u);
    std::unordered_map<utf8string, int> map;
    map["key"] = 1;
    // The lookup uses a separate string object, so hash and equality must depend on the contents.
    EXPECT_EQ(map.count(utf8string("key")), 1u);
}

TEST(utf8string, ComparesBytes) {
    EXPECT_TRUE(kMixed.StartsWith("a\xC3\xA9"));
    // The suffix begins in the middle of the G clef's four bytes and still matches, because
    // characters play no part in the comparison.
    EXPECT_TRUE(
        kMixed.EndsWith("\x9E"
                        "b"));
    EXPECT_FALSE(utf8string("ab").StartsWith("abc"));
    EXPECT_FALSE(utf8string("ab").EndsWith("xab"));
    EXPECT_TRUE(kMixed.ContainsChar(0x20AC));
    // 0xE2 is the first byte of the euro sign but not a character of the string.
    EXPECT_FALSE(kMixed.ContainsChar(0xE2));
    EXPECT_TRUE(utf8string("abc") < utf8string("abd"));
    EXPECT_TRUE(utf8string("a") < utf8string("\xC3\xA9"));  // bytes compare unsigned
    EXPECT_TRUE(utf8string("abc") == "abc");
    EXPECT_TRUE("abc" == utf8string("abc"));
    // The whole byte size is compared, so a zero byte does not cut the string to "ab".
    EXPECT_FALSE(utf8string(std::string("ab\0c", 4)) == "ab");
}

TEST(utf8string, SearchesByCharacterIndex) {
    // kMixed: 0 'a', 1 U+00E9, 2 U+20AC, 3 U+1D11E, 4 'b'
    EXPECT_EQ(kMixed.Find("b"), 4);
    EXPECT_EQ(kMixed.Find("\xE2\x82\xAC"), 2);
    EXPECT_EQ(kMixed.Find("\xE2\x82\xAC", 3), -1);
    EXPECT_EQ(kMixed.Find("", 2), 2);
    // Find treats a negative start as 0, whereas FindChar and FindFirstOf answer -1 below.
    EXPECT_EQ(kMixed.Find("a", -5), 0);
    // An empty needle is found at the start position itself, but that must lie before the end: 5
    // is the length here, and an empty string has no such position.
    EXPECT_EQ(kMixed.Find("", 5), -1);
    EXPECT_EQ(utf8string().Find(""), -1);

    EXPECT_EQ(kMixed.FindChar(0x1D11E), 3);
    EXPECT_EQ(kMixed.FindChar(0x1D11E, 4), -1);
    EXPECT_EQ(kMixed.FindChar('a', -1), -1);
    // The argument is a set of characters, not a sequence: U+00E9 at 1 comes before 'b' at 4. From
    // 2 onwards, 'b' is the first hit.
    EXPECT_EQ(kMixed.FindFirstOf("b\xC3\xA9"), 1);
    EXPECT_EQ(kMixed.FindFirstOf("b\xC3\xA9", 2), 4);
    EXPECT_EQ(kMixed.FindFirstOf(""), -1);
    EXPECT_EQ(kMixed.FindFirstOf("a", -1), -1);

    EXPECT_EQ(kMixed.ReverseFindChar(0xE9), 1);
    // The second argument is where the backward search begins, so the 'b' at 4 is out of reach
    // from 3.
    EXPECT_EQ(kMixed.ReverseFindChar('b', 3), -1);
    EXPECT_EQ(utf8string("a\xC3\xA9"
                         "a")
                  .ReverseFindChar('a'),
              2);
    EXPECT_EQ(utf8string().ReverseFindChar('a'), -1);
    EXPECT_EQ(kMixed.FindLastOf("a\xE2\x82\xAC"), 2);
    // Going back from 1 skips the euro sign at 2 and reaches the 'a' at 0.
    EXPECT_EQ(kMixed.FindLastOf("a\xE2\x82\xAC", 1), 0);
    EXPECT_EQ(utf8string("a b c").FindLastOf("\t., ", 2), 1);

    // Occurrences are numbered from 1, and the second "ab" starts at 3. A number of 0 gives the
    // position of the first one.
    EXPECT_EQ(utf8string("abXab").FindNth("ab", 2, 0), 3);
    EXPECT_EQ(utf8string("abXab").FindNth("ab", 3, 0), -1);
    EXPECT_EQ(utf8string("abXab").FindNth("ab", 0, 0), 0);
    EXPECT_EQ(utf8string("\xC3\xA9\xC3\xA9").FindNth("\xC3\xA9", 2, 0), 1);

    // Byte-indexed.
    const utf8string r(
        "\xC3\xA9"
        "ab"
        "\xC3\xA9"
        "ab");
    // The bytes are U+00E9 at 0, "ab" at 2, U+00E9 at 4 and "ab" at 6; as a character index the
    // last match would be 5.
    EXPECT_EQ(r.ReverseFind("ab"), 6);
    // The start limits where a match may begin: 6 is beyond 5, so the match at 2 is taken. A start
    // past the end is clipped to the size, 8.
    EXPECT_EQ(r.ReverseFind("ab", 5), 2);
    EXPECT_EQ(r.ReverseFind("ab", 100), 6);
    EXPECT_EQ(r.ReverseFind("ab", 1), -1);
    EXPECT_EQ(r.ReverseFind("", 3), 3);
    EXPECT_EQ(r.ReverseFind("", 100), 8);
    EXPECT_EQ(utf8string("a").ReverseFind("aa"), -1);
}

TEST(utf8string, SubstringAndEraseClipTheirWindow) {
    struct Case {
        int start, count;
        const char* expected;
    };
    // The window is laid out first and then clipped: -2 with count 3 covers -2 to 0, which leaves
    // "a". A count of -1 stands for the whole length, so -2 with -1 ends before -2 + 6 = 4 and
    // gives "abcd".
    const Case cases[] = {
        {-2, 3, "a"},     {2, -1, "cdef"},   {4, 10, "ef"}, {0, 0, ""},
        {-2, -1, "abcd"}, {0, -1, "abcdef"}, {5, 1, "f"},   {6, 1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8string("abcdef").Substring(c.start, c.count), c.expected) << c.start << "," << c.count;
    }
    EXPECT_EQ(kMixed.Substring(1, 3), "\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E");
    EXPECT_EQ(kMixed.Substring(3),
              "\xF0\x9D\x84\x9E"
              "b");

    utf8string s(kMixed);
    // Two characters go, U+00E9 and the euro sign, which are five bytes.
    s.Erase(1, 2);
    EXPECT_EQ(s,
              "a\xF0\x9D\x84\x9E"
              "b");
    EXPECT_EQ(s.Length(), 3);
    s.Erase(1, -1);
    EXPECT_EQ(s, "a");
    utf8string t("abcdef");
    // Erase clips like Substring: of the positions -2, -1 and 0, just the 'a' at 0 exists.
    t.Erase(-2, 3);
    EXPECT_EQ(t, "bcdef");
    t.Erase(2, 0);
    EXPECT_EQ(t, "bcdef");
    t.Erase(3, 100);
    EXPECT_EQ(t, "bcd");
}

TEST(utf8string, RemovesAndReplaces) {
    utf8string s("xaxbxx");
    // With false, one occurrence is removed, the first.
    s.RemoveAll("x", false);
    EXPECT_EQ(s, "axbxx");
    s.RemoveAll("x");
    EXPECT_EQ(s, "ab");
    utf8string overlap("aaaa");
    // Matches do not overlap: the four letters are two pairs, and both go.
    overlap.RemoveAll("aa");
    EXPECT_EQ(overlap, "");
    utf8string unchanged("abc");
    unchanged.RemoveAll("");
    EXPECT_EQ(unchanged, "abc");

    utf8string r("aXa");
    // Inserted text is not searched again; otherwise replacing "a" by "aa" would never end.
    r.Replace("a", "aa");
    EXPECT_EQ(r, "aaXaa");
    utf8string first("aXa");
    first.Replace("a", "b", false);
    EXPECT_EQ(first, "bXa");
    utf8string erase("\xC3\xA9-\xC3\xA9-");
    erase.Replace("-", "");
    EXPECT_EQ(erase, "\xC3\xA9\xC3\xA9");
    EXPECT_EQ(erase.Length(), 2);
    // The source holds a backslash and an 'n' as two characters, which become one newline.
    utf8string escape("a\\nb\\n");
    escape.Replace("\\n", "\n");
    EXPECT_EQ(escape, "a\nb\n");
    utf8string same("abc");
    same.Replace("b", "b");
    // An empty search text matches nowhere and leaves the string alone.
    same.Replace("", "x");
    EXPECT_EQ(same, "abc");
}

TEST(utf8string, AppendsPathParts) {
    struct Case {
        const char* base;
        const char* part;
        const char* expected;
    };
    // Slashes and backslashes where two named parts meet become a single '/', while those inside a
    // part stay. No separator is added when one side has nothing to join: "" with "\x" gives "x",
    // and "dir" with "//" gives "dir".
    const Case cases[] = {
        {"dir/", "/file", "dir/file"}, {"a/", "b", "a/b"},        {"//", "b", "/b"},    {"", "\\x", "x"},
        {"dir", "file", "dir/file"},   {"dir\\\\", "f", "dir/f"}, {"dir", "//", "dir"}, {"/", "b", "//b"},
        {"a//", "\\/b/c", "a/b/c"},
    };
    for (const Case& c : cases) {
        utf8string s(c.base);
        s.AppendPath(c.part);
        EXPECT_EQ(s, c.expected) << c.base << " + " << c.part;
    }
}

TEST(utf8string, TrimsTheSetFromTheChosenEnds) {
    EXPECT_EQ(utf8string(" \t ").Trim(), "");
    EXPECT_EQ(utf8string().Trim(), "");
    // The last byte of U+00E0 is 0xA0, which is also the value of the no-break space. Trimming
    // byte by byte would cut the letter in half.
    const utf8string voila("voil\xC3\xA0 ");
    EXPECT_EQ(voila.Trim(false, true), "voil\xC3\xA0");
    EXPECT_EQ(voila.Trim(true, false), voila);
    // The set holds the en space U+2002 and the no-break space U+00A0 besides blank and tab; the
    // one between x and y is inside and stays.
    const utf8string spaced("\xE2\x80\x82\xC2\xA0 x\xC2\xA0y\t\xE2\x80\x82");
    EXPECT_EQ(spaced.Trim(), "x\xC2\xA0y");
    EXPECT_EQ(spaced.Trim(true, false), "x\xC2\xA0y\t\xE2\x80\x82");
    EXPECT_EQ(spaced.Trim(false, false), spaced);
    EXPECT_EQ(utf8string("--a--").TrimChars("-"), "a");
    EXPECT_EQ(utf8string("\xC3\xA9"
                         "a\xC3\xA9")
                  .TrimChars("\xC3\xA9", true, false),
              "a\xC3\xA9");
    // Trimming from the front alone can empty the string, and the count is then known to be 0.
    EXPECT_EQ(utf8string("\xC3\xA0\xC3\xA0").TrimChars("\xC3\xA0", true, false).CachedLength(), 0);
}

TEST(utf8string, LowerCasesThroughTheTable) {
    // U+00C0 U+0130 U+03A3 -> U+00E0 U+0069 U+0307 U+03C3
    const utf8string upper("\xC3\x80\xC4\xB0\xCE\xA3");
    // Three characters become four, because U+0130 maps to an 'i' followed by a combining dot
    // above.
    EXPECT_EQ(CodePointsOf(upper.ToLower()), (std::vector<uint32_t>{0xE0, 0x69, 0x307, 0x3C3}));
    // Mixed widths, including a four-byte letter (Deseret) and one added to
    // Unicode after 5.0 (capital sharp s), which stays.
    const utf8string mixed(
        "Ab\xC3\x89\xE1\xBA\x9E\xF0\x90\x90\x80\xE2\x82\xAC"
        "Z");
    EXPECT_EQ(CodePointsOf(mixed.ToLower()), (std::vector<uint32_t>{'a', 'b', 0xE9, 0x1E9E, 0x10428, 0x20AC, 'z'}));
    // Bytes of characters without a mapping are copied as they were.
    EXPECT_EQ(Bytes({0xC0, 0x81, 'A'}).ToLower(), Bytes({0xC0, 0x81, 'a'}));
    EXPECT_EQ(KX::CodePointToLower('Q'), "q");
    EXPECT_EQ(KX::CodePointToLower(0x130), "i\xCC\x87");
    EXPECT_EQ(KX::CodePointToLower(0x1E9E), "\xE1\xBA\x9E");
    EXPECT_EQ(KX::CodePointToLower(0).CachedLength(), 0);
    // The ASCII variant leaves U+00C9 as it is, where ToLower() would map it.
    EXPECT_EQ(utf8string("AbC\xC3\x89").ToLowerAscii(), "abc\xC3\x89");
}

TEST(utf8string, CaseTableHoldsTheUnicode5Letters) {
    const KX::CaseMapping* table = KX::GetCaseTable();
    const int n = KX::GetCaseTableSize();
    ASSERT_EQ(n, 880);
    EXPECT_EQ(table[0].key, 0x41u);
    EXPECT_EQ(table[0].lower[0], 0x61u);
    EXPECT_EQ(table[n - 1].key, 0x10427u);
    EXPECT_EQ(table[n - 1].lower[0], 0x1044Fu);
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            // Strictly rising keys also rule out two entries for one letter.
            EXPECT_LT(table[i - 1].key, table[i].key) << i;
        }
        // A letter that maps to itself must have no entry, and 0 is kept for unused slots.
        EXPECT_NE(table[i].lower[0], table[i].key);
        EXPECT_NE(table[i].lower[0], 0u);
        // U+0130 is the one key whose mapping fills two of the four slots; the rest must be 0.
        const int width = table[i].key == 0x130 ? 2 : 1;
        for (int k = width; k < 4; ++k) EXPECT_EQ(table[i].lower[k], 0u) << std::hex << table[i].key;
    }
    // Goes through the lookup function, so letters without an entry are covered too: they come
    // back unchanged.
    auto lower = [](uint32_t cp) { return CodePointsOf(KX::CodePointToLower(cp)); };
    using V = std::vector<uint32_t>;
    EXPECT_EQ(lower(0x130), (V{0x69, 0x307}));
    EXPECT_EQ(lower(0x01C5), V{0x01C6});  // title case
    EXPECT_EQ(lower(0x1F88), V{0x1F80});  // Greek title case
    EXPECT_EQ(lower(0x10A0), V{0x2D00});  // Georgian
    EXPECT_EQ(lower(0x2183), V{0x2184});  // added in 5.0
    EXPECT_EQ(lower(0x2C75), V{0x2C76});  // added in 5.0
    EXPECT_EQ(lower(0x13A0), V{0x13A0});  // Cherokee had no lower case in 5.0
    EXPECT_EQ(lower(0x2160), V{0x2160});  // roman numerals are not letters
    EXPECT_EQ(lower(0x24B6), V{0x24B6});  // circled letters are symbols
    EXPECT_EQ(lower(0xA640), V{0xA640});  // added after 5.0
}

TEST(utf8string, SplitsAtSeparators) {
    auto split = [](const utf8string& s, const utf8string& sep, bool keepEmpty) {
        std::vector<utf8string> out;
        s.SplitToVector(out, sep, keepEmpty);
        return out;
    };
    using V = std::vector<utf8string>;
    EXPECT_EQ(split(",a,,b,", ",", false), (V{"a", "b"}));
    // A separator at the front or in the middle leaves an empty piece, but the one at the end adds
    // none, even when empty pieces are kept.
    EXPECT_EQ(split(",a,,b,", ",", true), (V{"", "a", "", "b"}));
    // The separator is matched as a whole; as a set of characters, "::" would leave an empty piece
    // between a and b.
    EXPECT_EQ(split("a::b", "::", true), (V{"a", "b"}));
    EXPECT_EQ(split("\xC3\xA9\xE2\x82\xAC"
                    "x\xE2\x82\xAC\xF0\x9D\x84\x9E",
                    "\xE2\x82\xAC", true),
              (V{"\xC3\xA9", "x", "\xF0\x9D\x84\x9E"}));
    // Empty text gives no piece at all, and an empty separator leaves the text in one piece.
    EXPECT_EQ(split("", ",", true), V{});
    EXPECT_EQ(split("abc", "", false), V{"abc"});

    KX::KXVector<utf8string> pieces;
    pieces.PushBack("keep");
    // Split adds to the vector and does not clear it, so "keep" stays in front.
    utf8string("en.lproj").Split(pieces, ".");
    ASSERT_EQ(pieces.Count(), 3);
    EXPECT_EQ(pieces[0], "keep");
    EXPECT_EQ(pieces[1], "en");
    EXPECT_EQ(pieces[2], "lproj");
}

TEST(utf8string, FormatsAndAppendsPrefixes) {
    EXPECT_EQ(utf8string::Format("%s-%d", "x", 42), "x-42");
    EXPECT_EQ(utf8string::Format("%s", "").CachedLength(), 0);
    // A result of 5002 bytes must come out whole.
    const std::string big(5000, 'q');
    EXPECT_EQ(utf8string::Format("<%s>", big.c_str()), "<" + big + ">");

    utf8string s("a");
    // The limit is in characters: two of them, U+00E9 and 'b', bring three bytes.
    s.AppendPrefix(
        "\xC3\xA9"
        "bc",
        2);
    EXPECT_EQ(s,
              "a\xC3\xA9"
              "b");
    s.AppendPrefix("\xE2\x82", 5);  // the terminator ends the copy
    // Both bytes of the unfinished sequence are copied: 4 + 2 = 6.
    EXPECT_EQ(s.ByteSize(), 6);
}

TEST(utf8string, CodePointSequences) {
    std::vector<uint32_t> cps{1, 2};
    KX::AppendUtf8CodePoints(cps, "a\xC3\xA9");
    EXPECT_EQ(cps, (std::vector<uint32_t>{1, 2, 'a', 0xE9}));
    EXPECT_TRUE(KX::ContainsCodePoint(cps, 0xE9));
    EXPECT_FALSE(KX::ContainsCodePoint(cps, 3));
    const std::vector<uint32_t> set{1, 2, 'a'};
    // Removal stops at 0xE9, the first value outside the set, and returns how many were taken off.
    EXPECT_EQ(KX::RemoveLeadingCodePoints(cps, set), 3);
    EXPECT_EQ(cps, std::vector<uint32_t>{0xE9});
    std::vector<uint32_t> all{1, 2, 1};
    EXPECT_EQ(KX::RemoveLeadingCodePoints(all, set), 3);
    EXPECT_TRUE(all.empty());
    // Each value is the highest first byte of its length. Continuation bytes up to 0xBF count as
    // 1, which makes a stray one a character of its own.
    EXPECT_EQ(KX::Utf8SequenceLength(0x7F), 1);
    EXPECT_EQ(KX::Utf8SequenceLength(0xBF), 1);
    EXPECT_EQ(KX::Utf8SequenceLength(0xDF), 2);
    EXPECT_EQ(KX::Utf8SequenceLength(0xEF), 3);
    EXPECT_EQ(KX::Utf8SequenceLength(0xF7), 4);
    EXPECT_EQ(KX::Utf8SequenceLength(0xFB), 5);
    EXPECT_EQ(KX::Utf8SequenceLength(0xFF), 6);
}
