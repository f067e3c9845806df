#pragma once
// Which writing system a text is in, as far as line breaking cares: the
// layout applies the breaking rules of Chinese, Korean and Japanese text.

#include "engine/core/utf8string.h"

namespace KX {

// The values 1 and 2 are never produced.
enum class TextScript : int {
    Han = 0,  // Chinese ideographs
    Hangul = 3,
    Kana = 4,  // Japanese
    Thai = 5,
    Vietnamese = 6,
    Other = 7,
};

// The script of the first code point that decides one (CJK ideographs, Thai,
// Hangul, kana, then the letters only Vietnamese uses); Other when none does.
// A Japanese text that starts with a kanji is therefore Han.
TextScript GetTextScript(const utf8string& text);

}  // namespace KX
