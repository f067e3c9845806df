/*
 * Checks how text is broken into lines and where those lines are placed, using a font whose widths
 * can be added up by hand. Most wrapping tests go through Layout, which builds the lines with the
 * default fake font and returns their strings. The placement tests call BuildLines first and then
 * PositionLines on the same list, which fills in each line's position and returns the block's
 * size. The character sets and FindLineBreak, which decides on a single break, are also tested
 * directly, so a wrapping failure can be told apart from a wrong break rule.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets/TextLayout.h"

using namespace KX;

namespace {

// A font whose every character advances the same, without kerning.
class FixedFont : public iTextMetrics {
public:
    // With the defaults a line is 10 units wide per character, so the limits in the tests
    // translate directly: 70 holds seven characters. The outline is 0 unless a test is about the
    // margin.
    explicit FixedFont(float advance = 10.0f, float lineHeight = 24.0f, float outline = 0.0f)
        : m_Advance(advance), m_LineHeight(lineHeight), m_Outline(outline) {}

    // Measures count characters from first. A negative count, or one that runs past the end, means
    // the rest of the text. A first beyond the end makes count negative, so the loop does not run
    // and the width is 0. The individual advances are appended to widths without clearing it, so a
    // list that already has entries keeps them.
    float GetTextWidth(const utf8string& text, bool, int first, int count, int,
                       KXVector<float>* widths) const override {
        const int n = text.Length();
        const int start = std::max(0, first);
        if (count < 0 || start + count > n) count = n - start;
        float total = 0.0f;
        for (int i = 0; i < count; ++i) {
            if (widths) widths->PushBack(m_Advance);
            total += m_Advance;
        }
        return total;
    }
    float GetSize() const override { return 20.0f; }
    float GetLineHeight() const override { return m_LineHeight; }
    float GetOutlineWidth() const override { return m_Outline; }

private:
    float m_Advance;
    float m_LineHeight;
    float m_Outline;
};

std::vector<std::string> Texts(const KXVector<TextLine>& lines) {
    std::vector<std::string> out;
    for (const TextLine& line : lines) out.push_back(line.text.Bytes());
    return out;
}

// maxWidth is in label units, before the division by scale, so a limit of 35 at scale 0.5 gives
// room for 70 units of the font. Fields not set here keep the defaults of TextLayoutParams.
std::vector<std::string> Layout(int style, const char* text, float maxWidth, float scale = 1.0f) {
    FixedFont font;
    TextLayoutParams params;
    params.wrapStyle = style;
    params.maxWidth = maxWidth;
    params.scale = scale;
    KXVector<TextLine> lines;
    BuildLines(text, font, params, lines);
    return Texts(lines);
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(TextLayout, BreakSetsHoldTheListedEntries) {
    // In the listed order, repeats included; blanks and unassigned code points
    // are written as escapes.
    struct Case {
        const CodePointSet* set;
        std::u32string listed;
    };
    const Case cases[] = {
        {&WrapSeparators, U"\u0020\u0009\u2002\u00A0"},
        {&HanLeadingSet, U"$(£¥·‘\"〈《「『【〔〖〝﹙﹛＄（．［｛￡￥"},
        {&HanOpeningSet, U"([{£¥‘\"‵〈《「『〔〝︴﹙﹛（｛︵︷︹︻︽︿﹁﹃﹏"},
        {&HanTrailingSet, U"!%),.:;?]}¢°·’\"\"†‡›℃∶、。〃〆〕〗〞﹚﹜！＂％＇），．：；？！］｝～"},
        {&HanClosingSet,
         U"!),.:;?]}¢·–—\u0020’\"•\"\u0020、。〆〞〕〉》」︰︱︲︳﹐﹑﹒\uFE53﹔﹕﹖﹘﹚﹜！），．：；？︶︸︺"
         U"︼︾﹀﹂﹗］｜｝､"},
        {&HangulOpeningSet, U"$([{£¥‘\"々〇〉》」〔＄（［｛｠￥￦\u0020#"},
        {&HangulClosingSet, U"!%),.:;?]}¢°’\"†‡℃〆〈《「『〕！％），．：；？］｝"},
        {&KanaOpeningSet, U"([｛〔〈《「『【〘〖〝‘\"｟«"},
        {&KanaSmallSet, U"ヽヾーァィゥェォッャュョヮヵヶぁぃぅぇぉっゃゅょゎゕゖㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ々〻"},
        {&KanaClosingSet, U")]｝〕〉》」』】〙〗〟’\"｠»"},
        {&KanaDashSet, U"‐゠–〜"},
        {&KanaExclamationSet, U"?!‼⁇⁈⁉"},
        {&KanaSeparatorSet, U"・、:;\u0020,。."},
    };
    for (const Case& c : cases) {
        // Compares the sets as sequences, so a reordered or dropped repeat fails as well as a
        // missing entry. The message gives only the size, which is what identifies the set in the
        // output.
        EXPECT_EQ(std::u32string(c.set->begin(), c.set->end()), c.listed)
            << "set of " << c.listed.size() << " listed entries";
    }
}

TEST(TextLayout, LineBreakRulesOfEachScript) {
    struct Case {
        TextScript script;
        const char* text;
        // Counts code points, not bytes: an ideograph of three bytes in text advances it by one.
        unsigned index;
        bool breaks;
        // How many code points stay on the line when it breaks. A space is left out, so "ab cd" at
        // 2 keeps 2, while a hyphen stays, so "well-known" at 4 keeps 5. It is not compared when
        // no break is expected.
        int kept;
    };
    const Case cases[] = {
        // Spaces and hyphens, whatever the script.
        {TextScript::Other, "ab cd", 2, true, 2},
        {TextScript::Other, "ab ?", 2, false, 0},
        {TextScript::Other, "ab !", 2, false, 0},
        {TextScript::Other, "well-known", 4, true, 5},
        {TextScript::Other, "a-1", 1, false, 0},
        {TextScript::Other, "a-B", 1, false, 0},
        {TextScript::Other, "a-", 1, false, 0},
        {TextScript::Other, "abc", 1, false, 0},
        // Chinese: before any ideograph, but not after an opening bracket, not
        // before a character followed by closing punctuation, not inside Latin.
        {TextScript::Han, "\xE4\xB8\x80\xE4\xBA\x8C\xE4\xB8\x89", 1, true, 1},
        {TextScript::Han, "\xE4\xB8\x80\xE4\xBA\x8C", 1, true, 1},               // the last character
        {TextScript::Han, "\xE4\xB8\x80\xEF\xBC\x88\xE4\xBA\x8C", 1, false, 0},  // U+FF08 starts
        {TextScript::Han, "\xE4\xB8\x80\xE4\xBA\x8C\xE3\x80\x82", 1, false, 0},  // before U+3002
        {TextScript::Han, "\xE4\xB8\x80\xE3\x80\x8C\xE4\xBA\x8C", 1, false, 0},  // U+300C leads
        {TextScript::Han,
         "\xE4\xB8\x80"
         "ab",
         1, false, 0},                                    // Latin pair
        {TextScript::Han, "\xE4\xB8\x80 b", 1, true, 1},  // but a space breaks
        // Korean.
        {TextScript::Hangul, "\xEA\xB0\x80\xEB\x82\x98\xEB\x8B\xA4", 1, true, 1},
        {TextScript::Hangul, "\xEA\xB0\x80(\xEB\x82\x98", 1, false, 0},
        {TextScript::Hangul, "\xEA\xB0\x80\xEB\x82\x98.", 1, false, 0},
        {TextScript::Hangul, "\xEA\xB0\x80xy", 1, false, 0},
        // Japanese: not before small kana, closing marks, dashes, exclamations
        // or separators that follow.
        {TextScript::Kana, "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86", 1, true, 1},
        {TextScript::Kana, "\xE3\x81\x8B\xE3\x81\xA3\xE3\x81\x93", 0, false, 0},  // before small tsu
        {TextScript::Kana, "\xE3\x81\x8B\xE3\x81\xA3\xE3\x81\x93", 1, true, 1},
        {TextScript::Kana, "\xE3\x81\x82\xE3\x80\x81\xE3\x81\x84", 0, false, 0},  // before U+3001
        {TextScript::Kana, "\xE3\x81\x82\xE3\x80\x8C\xE3\x81\x84", 1, false, 0},  // U+300C opens
        {TextScript::Kana, "\xE3\x81\x82!", 0, false, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> codes;
        Utf8ToCodePoints(codes, c.text);
        // Starts at a value no case expects, so a break reported without setting kept fails.
        int kept = -1;
        const bool breaks = FindLineBreak(c.script, codes.data(), codes.size(), c.index, kept);
        EXPECT_EQ(breaks, c.breaks) << c.text << " at " << c.index;
        if (c.breaks) {
            EXPECT_EQ(kept, c.kept) << c.text << " at " << c.index;
        }
    }
}

TEST(TextLayout, ParagraphsInEveryStyle) {
    for (int style : {eWrapAuto, eWrapWord, eWrapTruncate}) {
        // A newline separates paragraphs whatever the style. One at the very end adds no empty
        // line, but each leading one does, as the third check shows.
        EXPECT_EQ(Layout(style, "a\nb", 100), (Lines{"a", "b"})) << style;
        EXPECT_EQ(Layout(style, "a\n", 100), (Lines{"a"})) << style;
        EXPECT_EQ(Layout(style, "\n\na", 100), (Lines{"", "", "a"})) << style;
    }
    // A value that is none of the wrap styles gives no lines, even for text that would fit.
    EXPECT_TRUE(Layout(7, "a", 100).empty());
}

TEST(TextLayout, WordWrapBreaksAtTheSpaceAndDropsIt) {
    // Room for "abcd", the space and two more letters.
    EXPECT_EQ(Layout(eWrapWord, "abcd efgh", 70), (Lines{"abcd", "efgh"}));
    // The text is exactly 90 wide, so a width equal to the limit still fits.
    EXPECT_EQ(Layout(eWrapWord, "abcd efgh", 90), (Lines{"abcd efgh"}));
    // "one two three" would need 130, so the break falls after "one two"; the remaining "three
    // four" is 100 and fits in 105.
    EXPECT_EQ(Layout(eWrapWord, "one two three four", 105), (Lines{"one two", "three four"}));
    EXPECT_EQ(Layout(eWrapWord, "well-known", 80), (Lines{"well-", "known"}));
}

TEST(TextLayout, LongWordIsCutOneCharacterBeforeTheLastThatFits) {
    // Advances 10, limit 35, width 60: the cut takes 30 off for 2 characters,
    // so the remaining 30 counts as fitting.
    EXPECT_EQ(Layout(eWrapWord, "abcdef", 35), (Lines{"ab", "cdef"}));
    // The limit is in label units: at scale 0.5 it is 70 font units.
    EXPECT_EQ(Layout(eWrapWord, "abcdefghij", 35, 0.5f), (Lines{"abcdef", "ghij"}));
}

// Not even one character fits in a width of 0, yet each line still takes one, so wrapping always
// moves forward and ends. The space gets no line of its own.
TEST(TextLayout, ZeroWidthGivesOneCharacterPerLine) {
    EXPECT_EQ(Layout(eWrapWord, "ab cd", 0), (Lines{"a", "b", "c", "d"}));
}

// Three of the five fit in 35, but the cut falls one character earlier, as in a long Latin word:
// two stay and the last three, 30 wide, make the second line.
TEST(TextLayout, ChineseWrapsBetweenIdeographs) {
    // Five ideographs of 10 in a limit of 35.
    EXPECT_EQ(Layout(eWrapWord, "\xE4\xB8\x80\xE4\xBA\x8C\xE4\xB8\x89\xE5\x9B\x9B\xE4\xBA\x94", 35),
              (Lines{"\xE4\xB8\x80\xE4\xBA\x8C", "\xE4\xB8\x89\xE5\x9B\x9B\xE4\xBA\x94"}));
}

TEST(TextLayout, TruncationEndsInAnEllipsis) {
    // "abcd..." is 70 wide; "abcd e..." 90.
    EXPECT_EQ(Layout(eWrapTruncate, "abcd efgh", 75), (Lines{"abcd..."}));
    // "abcd ..." would be 80 and fit, but the space before the ellipsis is dropped, so the result
    // is the same as at 75.
    EXPECT_EQ(Layout(eWrapTruncate, "abcd efgh", 85), (Lines{"abcd..."}));
    // One more letter, "abcd ef...", would be 100 and exceed the limit.
    EXPECT_EQ(Layout(eWrapTruncate, "abcd efghij", 95), (Lines{"abcd e..."}));
    // The ellipsis alone is 30 wide, so nothing fits; the result is one empty line, not an empty
    // list.
    EXPECT_EQ(Layout(eWrapTruncate, "abcd efgh", 25), (Lines{""}));
    EXPECT_EQ(Layout(eWrapTruncate, "abcd efgh", 200), (Lines{"abcd efgh"}));
    // Widths count at the text scale.
    EXPECT_EQ(Layout(eWrapTruncate, "abcd efgh", 37.5f, 0.5f), (Lines{"abcd..."}));
}

// The outline of 2 is the margin on each side: the block is 40 + 4 wide and 2 * 24 + 4 high. The
// short line, 20 wide, leaves 20 spare in the widest, so it starts at 2, 2 + 10 or 2 + 20
// depending on the alignment.
TEST(TextLayout, AlignmentPlacesLinesInTheWidestPlusTheMargin) {
    FixedFont font(10.0f, 24.0f, 2.0f);
    struct Case {
        int align;
        float shortX;
    };
    for (const Case& c : {Case{eAlignLeft, 2.0f}, Case{eAlignCenter, 12.0f}, Case{eAlignRight, 22.0f}}) {
        TextLayoutParams params;
        params.alignment = c.align;
        params.lineHeight = 24.0f;
        KXVector<TextLine> lines;
        BuildLines("ab\nabcd", font, params, lines);
        // Works on the lines made by BuildLines and writes x and y into them, so the list must be
        // filled first.
        const TextBlock block = PositionLines(lines, font, params);
        ASSERT_EQ(lines.Count(), 2);
        EXPECT_FLOAT_EQ(lines[0].x, c.shortX) << c.align;
        EXPECT_FLOAT_EQ(lines[1].x, 2.0f) << c.align;
        EXPECT_FLOAT_EQ(lines[0].y, 2.0f);
        EXPECT_FLOAT_EQ(lines[1].y, 26.0f);
        EXPECT_FLOAT_EQ(lines[0].width, 20.0f);
        EXPECT_FLOAT_EQ(block.width, 44.0f);
        EXPECT_FLOAT_EQ(block.height, 52.0f);
    }
}

TEST(TextLayout, LineStepAndScale) {
    // A step of 30 label units at scale 2 is 15 font units; the last line
    // counts the font's own line height.
    FixedFont font(10.0f, 24.0f);
    TextLayoutParams params;
    params.scale = 2.0f;
    params.lineHeight = 30.0f;
    params.roundDown = true;
    KXVector<TextLine> lines;
    BuildLines("a\nb\nc", font, params, lines);
    const TextBlock block = PositionLines(lines, font, params);
    // Line positions stay in font units, two steps of 15, while the block's size below is
    // multiplied by the scale: 10 * 2 wide and 54 * 2 high.
    EXPECT_FLOAT_EQ(lines[2].y, 30.0f);
    EXPECT_FLOAT_EQ(block.width, 20.0f);
    EXPECT_FLOAT_EQ(block.height, (2 * 15.0f + 24.0f) * 2.0f);
}

TEST(TextLayout, VerticalTextIsABlockOfColumnsFromTheRight) {
    // Two lines of 100 with a step of 40, a line height of 24 and a margin of 2.
    FixedFont font(10.0f, 24.0f, 2.0f);
    TextLayoutParams params;
    params.orientation = eTextVertical;
    params.lineHeight = 40.0f;
    KXVector<TextLine> lines;
    BuildLines("abcdefghij\nklmnopqrst", font, params, lines);
    const TextBlock block = PositionLines(lines, font, params);
    // Across the columns it is one step, the line height of the last column and both margins, 68
    // in all. The height is the length of a line, 100, plus the margins.
    EXPECT_FLOAT_EQ(block.width, 40.0f + 24.0f + 4.0f);
    EXPECT_FLOAT_EQ(block.height, 104.0f);
    EXPECT_FLOAT_EQ(block.offsetX, 0.0f);
    EXPECT_FLOAT_EQ(block.offsetY, 0.0f);
    // Columns run down from the margin; the first is the rightmost.
    EXPECT_FLOAT_EQ(lines[0].y, 2.0f);
    EXPECT_FLOAT_EQ(lines[1].y, 2.0f);
    // This comes to 22, and the second column lies one step of 40 further left, at -18.
    EXPECT_FLOAT_EQ(lines[0].x, 64.0f - 2.0f - 40.0f);
    EXPECT_GT(lines[0].x, lines[1].x);
    EXPECT_FLOAT_EQ(lines[0].x - lines[1].x, 40.0f);
}

// A limit in label units has no equivalent in font units at scale 0, so the list stays empty
// instead of holding the text unwrapped.
TEST(TextLayout, SizeZeroLaysOutNothing) {
    FixedFont font;
    TextLayoutParams params;
    params.wrapStyle = eWrapWord;
    params.scale = 0.0f;
    params.maxWidth = 100.0f;
    KXVector<TextLine> lines;
    BuildLines("abc", font, params, lines);
    EXPECT_TRUE(lines.IsEmpty());
}
