#pragma once
// The layout of a label's text: the text, cut into lines by one of three wrap
// styles ("auto": one line per paragraph; "word": paragraphs broken into lines
// no wider than a limit, with the line-breaking rules of Chinese, Korean and
// Japanese text; "truncate": one line per paragraph, cut with an ellipsis),
// then measured, aligned and placed as a block of horizontal lines or of
// vertical columns.
//
// The layout measures through iTextMetrics, in the font's own units (the size
// the font was made at); the text scale turns those into the label's units.
// KX::Label lays out with a KX::Font through FontMetrics; tests use fonts of
// their own.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/BaseObject.h"
#include "engine/core/KXVector.h"
#include "engine/core/TextScript.h"
#include "engine/core/utf8string.h"
#include "engine/graphics/TextLine.h"

namespace KX {

class Font;

// What the layout asks of a font. Widths are in font units.
class iTextMetrics : public Interface {
public:
    // The advance of `count` characters from character `first` (count < 0: to
    // the end), with kerning; each character's advance (with its kerning
    // against the one before) is appended to `widths` when given. The first
    // measured character is kerned against the one before it when `first` is
    // at least `kerningStart`.
    virtual float GetTextWidth(const utf8string& text, bool vertical, int first, int count, int kerningStart,
                               KXVector<float>* widths) const = 0;
    // The size the font was made at.
    virtual float GetSize() const = 0;
    // The face's line spacing at that size.
    virtual float GetLineHeight() const = 0;
    // The widest outline's stroke radius: the margin around the text.
    virtual float GetOutlineWidth() const = 0;
};

// A KX::Font seen as text metrics. The font must outlive it.
class FontMetrics : public iTextMetrics {
public:
    explicit FontMetrics(const Font& font) : m_Font(font) {}
    float GetTextWidth(const utf8string& text, bool vertical, int first, int count, int kerningStart,
                       KXVector<float>* widths) const override;
    float GetSize() const override;
    float GetLineHeight() const override;
    float GetOutlineWidth() const override;

private:
    const Font& m_Font;
};

// Wrap styles, orientations and alignments: the values, and their names as
// descriptions and scripts write them (matched case-sensitively), indexed by
// value and ended by a null entry.
enum eWrapStyle : int { eWrapAuto = 0, eWrapWord = 1, eWrapTruncate = 2 };
enum eTextOrientation : int { eTextHorizontal = 0, eTextVertical = 1 };
enum eTextAlign : int { eAlignLeft = 0, eAlignCenter = 1, eAlignRight = 2 };
extern const char* const kWrapStyleNames[4];
extern const char* const kTextOrientationNames[3];
extern const char* const kTextAlignNames[4];

// The paragraph separator and the truncation mark.
extern const utf8string NewLine;
extern const utf8string Ellipsis;

// Character sets of line breaking, each searched linearly. Their contents are
// data, kept exactly as the rules list them (repeats included).
using CodePointSet = std::vector<uint32_t>;
// Skipped at the start of a wrapped line and trimmed from the last one.
extern const CodePointSet WrapSeparators;
extern const CodePointSet HanLeadingSet;
extern const CodePointSet HanOpeningSet;
extern const CodePointSet HanTrailingSet;
extern const CodePointSet HanClosingSet;
extern const CodePointSet HangulOpeningSet;
extern const CodePointSet HangulClosingSet;
extern const CodePointSet KanaOpeningSet;
extern const CodePointSet KanaSmallSet;
extern const CodePointSet KanaClosingSet;
extern const CodePointSet KanaDashSet;
extern const CodePointSet KanaExclamationSet;
extern const CodePointSet KanaSeparatorSet;

// Whether a line of the given script may be broken at character `index` of
// the `count` characters; on success `kept` receives the number of characters
// that stay on the line (the index, or one more after a hyphen).
bool FindLineBreak(TextScript script, const uint32_t* codes, size_t count, unsigned index, int& kept);

// The text cut at every "\n": every piece that ends at a separator is a
// paragraph, even an empty one; the rest after the last separator is one only
// when it is not empty (so a trailing "\n" adds none).
void SplitParagraphs(const utf8string& text, KXVector<utf8string>& paragraphs);

// The lines of the "word" style appended to `lines`; the limit is in font units.
void WrapWords(const utf8string& text, const iTextMetrics& metrics, bool vertical, float limit,
               KXVector<TextLine>& lines);
// The lines of the "truncate" style appended to `lines`; the limit is in label
// units, widths are measured times the text scale.
void TruncateLines(const utf8string& text, const iTextMetrics& metrics, bool vertical, float limit, float scale,
                   KXVector<TextLine>& lines);

// What a layout needs of the label besides its text.
struct TextLayoutParams {
    int wrapStyle = eWrapAuto;
    int orientation = eTextHorizontal;
    int alignment = eAlignLeft;
    float maxWidth = 0.0f;    // label units
    float scale = 1.0f;       // label units per font unit
    float lineHeight = 0.0f;  // the step between lines, label units
    bool roundDown = false;   // lines start at whole font units
};

// The laid-out block in label units.
struct TextBlock {
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// The lines of the text by the wrap style (none for an unknown style).
void BuildLines(const utf8string& text, const iTextMetrics& metrics, const TextLayoutParams& params,
                KXVector<TextLine>& lines);
// Measures the lines, places each by the alignment (and as a column from the
// right for vertical text) in font units, and returns the block in label units.
TextBlock PositionLines(KXVector<TextLine>& lines, const iTextMetrics& metrics, const TextLayoutParams& params);

}  // namespace KX
