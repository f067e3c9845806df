/*
 * Turns text into positioned lines in two calls that share one line list. BuildLines fills in the
 * text of each line by the wrap style; PositionLines then measures those lines and writes their
 * widths and coordinates. Word wrapping splits the text into paragraphs, has the font measure each
 * one, and for those too wide walks the character advances, asking FindLineBreak where a cut is
 * allowed. Truncation instead measures growing prefixes with the ellipsis attached. Wrapping and
 * placing work in font units, truncation in label units, so limits and widths must be converted
 * before they are compared.
 */
#include "engine/widgets/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CharClasses.h"
#include "engine/graphics/Font.h"

namespace KX {

// --- names and constants ---

const char* const kWrapStyleNames[4] = {"auto", "word", "truncate", nullptr};
const char* const kTextOrientationNames[3] = {"horizontal", "vertical", nullptr};
const char* const kTextAlignNames[4] = {"left", "center", "right", nullptr};

const utf8string NewLine("\n");
// Three ASCII dots rather than the single character U+2026, so three dot glyphs count towards the
// width of a truncated line.
const utf8string Ellipsis("...");

// Holds the space, tab, en space and no-break space. An ideographic space U+3000 is not listed, so
// it is kept at the start of a wrapped line.
const CodePointSet WrapSeparators = {0x0020, 0x0009, 0x2002, 0x00A0};
// Tested on the same character as HanOpeningSet, and a hit in either refuses the break. Both are
// needed: U+3010 and U+3016, for instance, are listed only here.
const CodePointSet HanLeadingSet = {0x0024, 0x0028, 0x00A3, 0x00A5, 0x00B7, 0x2018, 0x0022, 0x3008,
                                    0x300A, 0x300C, 0x300E, 0x3010, 0x3014, 0x3016, 0x301D, 0xFE59,
                                    0xFE5B, 0xFF04, 0xFF08, 0xFF0E, 0xFF3B, 0xFF5B, 0xFFE1, 0xFFE5};
const CodePointSet HanOpeningSet = {0x0028, 0x005B, 0x007B, 0x00A3, 0x00A5, 0x2018, 0x0022, 0x2035, 0x3008, 0x300A,
                                    0x300C, 0x300E, 0x3014, 0x301D, 0xFE34, 0xFE59, 0xFE5B, 0xFF08, 0xFF5B, 0xFE35,
                                    0xFE37, 0xFE39, 0xFE3B, 0xFE3D, 0xFE3F, 0xFE41, 0xFE43, 0xFE4F};
// Tested together with HanClosingSet on the character after the candidate. The percent sign U+0025
// and U+3017 are listed only here.
const CodePointSet HanTrailingSet = {0x0021, 0x0025, 0x0029, 0x002C, 0x002E, 0x003A, 0x003B, 0x003F, 0x005D,
                                     0x007D, 0x00A2, 0x00B0, 0x00B7, 0x2019, 0x0022, 0x0022, 0x2020, 0x2021,
                                     0x203A, 0x2103, 0x2236, 0x3001, 0x3002, 0x3003, 0x3006, 0x3015, 0x3017,
                                     0x301E, 0xFE5A, 0xFE5C, 0xFF01, 0xFF02, 0xFF05, 0xFF07, 0xFF09, 0xFF0C,
                                     0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF01, 0xFF3D, 0xFF5D, 0xFF5E};
// The ASCII space in this list protects the end of a Latin word: for "b" followed by a space, the
// rule refuses a break before "b".
const CodePointSet HanClosingSet = {0x0021, 0x0029, 0x002C, 0x002E, 0x003A, 0x003B, 0x003F, 0x005D, 0x007D, 0x00A2,
                                    0x00B7, 0x2013, 0x2014, 0x0020, 0x2019, 0x0022, 0x2022, 0x0022, 0x0020, 0x3001,
                                    0x3002, 0x3006, 0x301E, 0x3015, 0x3009, 0x300B, 0x300D, 0xFE30, 0xFE31, 0xFE32,
                                    0xFE33, 0xFE50, 0xFE51, 0xFE52, 0xFE53, 0xFE54, 0xFE55, 0xFE56, 0xFE58, 0xFE5A,
                                    0xFE5C, 0xFF01, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFE36, 0xFE38,
                                    0xFE3A, 0xFE3C, 0xFE3E, 0xFE40, 0xFE42, 0xFE57, 0xFF3D, 0xFF5C, 0xFF5D, 0xFF64};
// Contains the ASCII space, so the Hangul rule refuses a break at a space that has a character
// after it; the general space rule in FindLineBreak then decides.
const CodePointSet HangulOpeningSet = {0x0024, 0x0028, 0x005B, 0x007B, 0x00A3, 0x00A5, 0x2018, 0x0022,
                                       0x3005, 0x3007, 0x3009, 0x300B, 0x300D, 0x3014, 0xFF04, 0xFF08,
                                       0xFF3B, 0xFF5B, 0xFF60, 0xFFE5, 0xFFE6, 0x0020, 0x0023};
const CodePointSet HangulClosingSet = {0x0021, 0x0025, 0x0029, 0x002C, 0x002E, 0x003A, 0x003B, 0x003F, 0x005D,
                                       0x007D, 0x00A2, 0x00B0, 0x2019, 0x0022, 0x2020, 0x2021, 0x2103, 0x3006,
                                       0x3008, 0x300A, 0x300C, 0x300E, 0x3015, 0xFF01, 0xFF05, 0xFF09, 0xFF0C,
                                       0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D};
const CodePointSet KanaOpeningSet = {0x0028, 0x005B, 0xFF5B, 0x3014, 0x3008, 0x300A, 0x300C, 0x300E,
                                     0x3010, 0x3018, 0x3016, 0x301D, 0x2018, 0x0022, 0xFF5F, 0x00AB};
const CodePointSet KanaSmallSet = {0x30FD, 0x30FE, 0x30FC, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3,
                                   0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6, 0x3041, 0x3043, 0x3045,
                                   0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x3095, 0x3096,
                                   0x31F0, 0x31F1, 0x31F2, 0x31F3, 0x31F4, 0x31F5, 0x31F6, 0x31F7, 0x31F8,
                                   0x31F9, 0x31FA, 0x31FB, 0x31FC, 0x31FD, 0x31FE, 0x31FF, 0x3005, 0x303B};
const CodePointSet KanaClosingSet = {0x0029, 0x005D, 0xFF5D, 0x3015, 0x3009, 0x300B, 0x300D, 0x300F,
                                     0x3011, 0x3019, 0x3017, 0x301F, 0x2019, 0x0022, 0xFF60, 0x00BB};
const CodePointSet KanaDashSet = {0x2010, 0x30A0, 0x2013, 0x301C};
const CodePointSet KanaExclamationSet = {0x003F, 0x0021, 0x203C, 0x2047, 0x2048, 0x2049};
// The ASCII space here does the same for Latin words in Japanese text as the one in HanClosingSet
// does in Chinese text.
const CodePointSet KanaSeparatorSet = {0x30FB, 0x3001, 0x003A, 0x003B, 0x0020, 0x002C, 0x3002, 0x002E};

// --- the font as metrics ---

float FontMetrics::GetTextWidth(const utf8string& text, bool vertical, int first, int count, int kerningStart,
                                KXVector<float>* widths) const {
    return m_Font.GetTextWidth(text, vertical, first, count, kerningStart, widths);
}
float FontMetrics::GetSize() const { return m_Font.GetSize(); }
float FontMetrics::GetLineHeight() const { return m_Font.GetLineHeight(); }
float FontMetrics::GetOutlineWidth() const { return m_Font.GetOutlineWidth(); }

// --- line breaking ---

namespace {

bool InSet(const CodePointSet& set, uint32_t code) { return std::find(set.begin(), set.end(), code) != set.end(); }

// Used by all three script rules to refuse a break before a Latin character that has another Latin
// character after it, which keeps embedded words together.
bool BothLatin(uint32_t c, uint32_t d) { return IsLatinCharacter(c) && IsLatinCharacter(d); }

// The script's own rule; true when it allows a break before c.
bool ScriptAllowsBreak(TextScript script, uint32_t c, bool hasNext, uint32_t d) {
    switch (script) {
        case TextScript::Han:
            // At the last character d is only a placeholder 0, so the rule answers before any set
            // is searched for it.
            if (!hasNext) return true;
            return !(InSet(HanOpeningSet, c) || InSet(HanLeadingSet, c) || InSet(HanClosingSet, d) ||
                     InSet(HanTrailingSet, d) || BothLatin(c, d));
        case TextScript::Hangul:
            if (!hasNext) return true;
            return !(InSet(HangulOpeningSet, c) || InSet(HangulClosingSet, d) || BothLatin(c, d));
        case TextScript::Kana:
            if (!hasNext) return true;
            return !(InSet(KanaOpeningSet, c) || InSet(KanaSmallSet, d) || InSet(KanaClosingSet, d) ||
                     InSet(KanaDashSet, d) || InSet(KanaExclamationSet, d) || InSet(KanaSeparatorSet, d) ||
                     BothLatin(c, d));
        // The remaining scripts have no rule of their own; false hands the decision to the space
        // and hyphen rules in FindLineBreak.
        default: return false;
    }
}

// ASCII only: an accented capital after a hyphen does not count, so the break there is still
// allowed.
bool IsAsciiDigitOrCapital(uint32_t code) { return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z'); }

// Rebuilds UTF-8 from whole code points, so a line cut by character count cannot end in the middle
// of a multi-byte sequence.
utf8string FromCodePoints(const uint32_t* codes, size_t count) {
    utf8string text;
    for (size_t i = 0; i < count; ++i) text.AppendCodePoint(codes[i]);
    return text;
}

// Sets the text alone; width, x and y are filled in by PositionLines.
void AppendLine(KXVector<TextLine>& lines, const utf8string& text) {
    TextLine line;
    line.text = text;
    lines.PushBack(line);
}

}  // namespace

// Tries the script's rule first, then spaces, then hyphens, and the first that allows a break sets
// kept. On false, kept is left untouched, so the caller must not read it.
bool FindLineBreak(TextScript script, const uint32_t* codes, size_t count, unsigned index, int& kept) {
    if (index >= count) return false;
    const uint32_t c = codes[index];
    const bool hasNext = index + 1 < count;
    const uint32_t d = hasNext ? codes[index + 1] : 0;
    if (ScriptAllowsBreak(script, c, hasNext, d)) {
        kept = int(index);
        return true;
    }
    // A space breaks unless it stands before a question or exclamation mark.
    if (IsBreakingSpace(c)) {
        // Keeps the mark with its word: in "Quoi ?" the space at index 4 gives no break, so the
        // question mark cannot start a line alone.
        if (hasNext && (d == '?' || d == '!')) return false;
        kept = int(index);
        return true;
    }
    // A hyphen stays on the line, unless it starts a number or a capitalised word.
    if (IsDashChar(c) && hasNext) {
        if (IsAsciiDigitOrCapital(d)) return false;
        // In "well-known" the hyphen is at index 4 and kept becomes 5, leaving "well-" on the
        // line. In "A-4" the digit after the hyphen has already refused the break.
        kept = int(index) + 1;
        return true;
    }
    return false;
}

// Searches bytes, which works for UTF-8 because the byte of "\n" never occurs inside a multi-byte
// character. "a\n\nb" gives "a", an empty paragraph and "b". A carriage return is not removed.
void SplitParagraphs(const utf8string& text, KXVector<utf8string>& paragraphs) {
    const std::string& bytes = text.Bytes();
    size_t start = 0;
    for (size_t end = bytes.find('\n'); end != std::string::npos; end = bytes.find('\n', start)) {
        paragraphs.PushBack(utf8string(bytes.substr(start, end - start)));
        start = end + 1;
    }
    if (start < bytes.size()) paragraphs.PushBack(utf8string(bytes.substr(start)));
}

// --- "word" ---

namespace {

// One paragraph wider than the limit, broken into lines.
void WrapParagraph(const std::vector<uint32_t>& codes, const KXVector<float>& advances, float measured, float limit,
                   TextScript script, KXVector<TextLine>& lines) {
    const size_t n = codes.size();
    // Greedy wrapping: each pass scans from start until the limit is passed and cuts at the latest
    // break seen. With advances of 10 and a limit of 45, "aaa bbb" passes the limit at index 4,
    // cuts at the space at index 3, and leaves "bbb" as the last line.
    size_t start = 0;
    // Reduced as lines are taken off, so the rest is not measured again; once this no longer
    // exceeds the limit, the loop ends.
    float remainingWidth = measured;
    while (start < n && remainingWidth > limit) {
        const uint32_t* rest = codes.data() + start;
        const size_t remaining = n - start;
        float running = 0.0f;
        // Stands for "no break found". A real break cannot equal it, since FindLineBreak returns
        // the index itself, or index + 1 only when another character follows.
        size_t kept = remaining;
        float keptWidth = 0.0f;
        bool overflowed = false;
        size_t i = 0;
        for (; i < remaining; ++i) {
            running += advances[int(start + i)];
            if (running > limit) {
                overflowed = true;
                break;
            }
            int breakAt = 0;
            // Index 0 is skipped because a break there could keep no characters, and the outer
            // loop would then never advance.
            if (i > 0 && FindLineBreak(script, rest, remaining, unsigned(i), breakAt)) {
                kept = size_t(breakAt);
                // Takes off the advance of the character at the break, which for a space leaves
                // the width of the text before it.
                keptWidth = running - advances[int(start + i)];
            }
        }
        if (overflowed && kept == remaining) {
            // No break point before the limit: cut inside the word, one
            // character before the last that fits, at least one character.
            // The first i characters fit; the width taken off is that of one
            // character more than the line keeps.
            const size_t fit = i;
            // With 4 characters fitting, 3 are kept. With none or one fitting, 1 is kept, so a
            // character wider than the limit still moves start forward.
            kept = fit > 1 ? fit - 1 : 1;
            keptWidth = 0.0f;
            const size_t counted = i == 0 ? 1 : std::min(kept + 1, remaining);
            for (size_t k = 0; k < counted; ++k) keptWidth += advances[int(start + k)];
        }
        AppendLine(lines, FromCodePoints(rest, kept));
        // Reached when the whole rest became one line: either the advances never added up past the
        // limit, or a single character wider than the limit was left.
        if (kept == remaining) return;
        start += kept;
        remainingWidth -= keptWidth;
        // Drops the separators at the cut so that the next line does not begin with them, and
        // takes their advances off the remaining width as well.
        while (start < n && InSet(WrapSeparators, codes[start])) {
            remainingWidth -= advances[int(start)];
            ++start;
        }
    }
    // The rest fits: trimmed of separators at both ends, it is the last line.
    size_t end = n;
    while (start < end && InSet(WrapSeparators, codes[start])) ++start;
    while (end > start && InSet(WrapSeparators, codes[end - 1])) --end;
    // A rest made up only of separators adds no line.
    if (end > start) AppendLine(lines, FromCodePoints(codes.data() + start, end - start));
}

}  // namespace

// Measures each paragraph once, passes those that fit through unchanged and gives the others to
// WrapParagraph with their advances.
void WrapWords(const utf8string& text, const iTextMetrics& metrics, bool vertical, float limit,
               KXVector<TextLine>& lines) {
    KXVector<utf8string> paragraphs;
    SplitParagraphs(text, paragraphs);
    // Chosen once from the whole text, so all paragraphs are broken by the same script's rules,
    // even when their languages differ.
    const TextScript script = GetTextScript(text);
    std::vector<uint32_t> codes;
    KXVector<float> advances;
    for (const utf8string& paragraph : paragraphs) {
        if (paragraph.IsEmpty()) {
            // Keeps the blank line between paragraphs as an entry of its own, so it takes up a
            // line step when placed.
            AppendLine(lines, paragraph);
            continue;
        }
        Utf8ToCodePoints(codes, paragraph.c_str());
        // GetTextWidth appends to this list. Without clearing, the indices used for this paragraph
        // would read the advances of the previous one.
        advances.Clear();
        const float measured = metrics.GetTextWidth(paragraph, vertical, 0, -1, 0, &advances);
        // A measure that gave fewer advances than characters counts the rest as 0.
        while (advances.Count() < int(codes.size())) advances.PushBack(0.0f);
        // A paragraph exactly as wide as the limit counts as fitting. Written as a negation, the
        // test also passes a NaN width through uncut.
        if (!(measured > limit)) {
            AppendLine(lines, paragraph);
            continue;
        }
        WrapParagraph(codes, advances, measured, limit, script, lines);
    }
}

// --- "truncate" ---

void TruncateLines(const utf8string& text, const iTextMetrics& metrics, bool vertical, float limit, float scale,
                   KXVector<TextLine>& lines) {
    KXVector<utf8string> paragraphs;
    SplitParagraphs(text, paragraphs);
    std::vector<uint32_t> codes;
    for (const utf8string& paragraph : paragraphs) {
        // Scaled to label units because the limit is in label units here, unlike in WrapWords,
        // where the limit is converted instead.
        const float width = metrics.GetTextWidth(paragraph, vertical, 0, -1, 0, nullptr) * scale;
        if (paragraph.IsEmpty() || limit >= width) {
            AppendLine(lines, paragraph);
            continue;
        }
        // The longest prefix that fits with the ellipsis; a prefix never ends
        // in a breakable space.
        Utf8ToCodePoints(codes, paragraph.c_str());
        const size_t length = codes.size();
        // Stays empty when not even one character fits with the ellipsis; the empty line is still
        // added, so each paragraph keeps its place.
        utf8string best;
        // Stops at the first candidate that is too wide. At 10 units per character, scale 1 and a
        // limit of 55, "abcdefgh" tries "a..." at 40, "ab..." at 50 and "abc..." at 60, so "ab..."
        // is used.
        for (size_t n = 1; n <= length; ++n) {
            while (n <= length && IsSpaceChar(codes[n - 1])) ++n;
            // Skipping spaces can run past the end when the paragraph ends in them.
            if (n > length) break;
            const utf8string candidate = FromCodePoints(codes.data(), n) + Ellipsis;
            if (metrics.GetTextWidth(candidate, vertical, 0, -1, 0, nullptr) * scale > limit) break;
            best = candidate;
        }
        AppendLine(lines, best);
    }
}

// --- the block ---

void BuildLines(const utf8string& text, const iTextMetrics& metrics, const TextLayoutParams& params,
                KXVector<TextLine>& lines) {
    // Text drawn at size 0 shows nothing, and its limit and line step in font
    // units would divide by zero.
    if (!(params.scale > 0.0f)) return;
    const bool vertical = params.orientation == eTextVertical;
    switch (params.wrapStyle) {
        case eWrapAuto: {
            KXVector<utf8string> paragraphs;
            SplitParagraphs(text, paragraphs);
            // This style ignores maxWidth; a paragraph stays one line however wide it is.
            for (const utf8string& paragraph : paragraphs) AppendLine(lines, paragraph);
            break;
        }
        // The limit goes to font units: a maxWidth of 100 at scale 0.5 allows 200 font units.
        case eWrapWord: WrapWords(text, metrics, vertical, params.maxWidth / params.scale, lines); break;
        case eWrapTruncate: TruncateLines(text, metrics, vertical, params.maxWidth, params.scale, lines); break;
        default: break;
    }
}

// Works in two passes, because centring and right alignment need the widest line before any line
// can be placed. With no lines or no positive scale it returns a zero block and leaves the lines
// as they are.
TextBlock PositionLines(KXVector<TextLine>& lines, const iTextMetrics& metrics, const TextLayoutParams& params) {
    TextBlock block;
    if (lines.IsEmpty() || !(params.scale > 0.0f)) return block;
    const bool vertical = params.orientation == eTextVertical;
    const float scale = params.scale;
    const float margin = metrics.GetOutlineWidth();
    const float step = params.lineHeight / scale;
    const float fontLine = metrics.GetLineHeight();

    float textWidth = 0.0f;
    float running = 0.0f;
    for (TextLine& line : lines) {
        line.width = metrics.GetTextWidth(line.text, vertical, 0, -1, 0, nullptr);
        textWidth = std::max(textWidth, line.width);
        line.y = running;
        running += step;
    }
    // running has counted a full step for the last line too; this swaps that step for the font's
    // own line height. Three lines with step 12 and line height 15 give 36 + 3 = 39.
    const float textHeight = running + (fontLine - step);

    for (TextLine& line : lines) {
        switch (params.alignment) {
            case eAlignLeft: line.x = 0.0f; break;
            case eAlignCenter: line.x = textWidth * 0.5f - line.width * 0.5f; break;
            case eAlignRight: line.x = textWidth - line.width; break;
            default: break;
        }
        // Shifts the text by the outline's radius, leaving room for the stroke at the left and top
        // edges.
        line.x += margin;
        line.y += margin;
        // Rounds after the margin is added and before the axes are exchanged, so both coordinates
        // are whole font units at this point.
        if (params.roundDown) {
            line.x = std::floor(line.x);
            line.y = std::floor(line.y);
        }
        // Lines become columns placed from the right.
        if (vertical) {
            const float x = line.x;
            // The first line becomes the rightmost column. With textHeight 39, step 12 and no
            // margin, lines at y 0, 12 and 24 go to x 27, 15 and 3. The old x becomes y, so
            // alignment acts along the column.
            line.x = textHeight - line.y - step;
            line.y = x;
        }
    }

    // The margin counts on both sides before scaling: text 100 by 39 with margin 2 at scale 2
    // gives 208 by 86, and vertical text swaps that to 86 by 208.
    block.width = (textWidth + 2.0f * margin) * scale;
    block.height = (textHeight + 2.0f * margin) * scale;
    if (vertical) {
        std::swap(block.offsetX, block.offsetY);
        std::swap(block.width, block.height);
    }
    return block;
}

}  // namespace KX
