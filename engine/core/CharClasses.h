#pragma once
// Character classes of code points, used by font measuring and text layout.
// Each set is defined once, here. Text layout speaks of "whitespace" (the
// characters a line breaks at: IsBreakingSpace), "breakable space" (the
// characters a truncated line never ends in: IsSpaceChar) and "hyphen"
// (IsDashChar); the font's own space test is IsWhitespaceChar.

#include <cstdint>

namespace KX {

// U+000A, U+000D, U+2028, U+2029.
bool IsLineBreakChar(uint32_t codePoint);
// Spaces a line may break at: tab, line breaks, space, U+2000-U+200B, U+205F, U+3000.
bool IsBreakingSpace(uint32_t codePoint);
// Space characters, the no-break ones included; no tab or line break.
bool IsSpaceChar(uint32_t codePoint);
// Every white-space character: the two sets above together.
bool IsWhitespaceChar(uint32_t codePoint);
// Hyphens and dashes.
bool IsDashChar(uint32_t codePoint);
// Printable Basic Latin, Latin-1 Supplement and Latin Extended-A and -B:
// U+0020-U+007F and U+00A0-U+024F. CJK text is never broken between two of these.
bool IsLatinCharacter(uint32_t codePoint);

}  // namespace KX
