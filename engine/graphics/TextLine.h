#pragma once
// One laid-out line of text: its characters and the pen position of its first
// character (y at the top of the line). Text layout makes these for the length
// of one layout; the font turns them into glyph quads.

#include "engine/core/utf8string.h"

namespace KX {

struct TextLine {
    utf8string text;
    float x = 0.0f;      // left edge, font units
    float y = 0.0f;      // top of the line, font units
    float width = 0.0f;  // measured width, font units (0 until measured)
};

}  // namespace KX
