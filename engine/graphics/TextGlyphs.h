#pragma once
// The glyph quads of laid-out text, one list per font layer (body first, then
// the outlines). All layers' lists are indexed alike: slot n of every layer is
// the same character. Kept by its owner and reused between layouts, so the
// quads are made once.

#include <memory>

#include "engine/core/KXVector.h"
#include "engine/math/Quad.h"

namespace KX {

class ImageFrame;

struct TextGlyph {
    std::shared_ptr<Quad> quad;
    // The atlas page the quad samples, shared with the font so that laid-out
    // text keeps its pictures when the font goes first. Null for a slot whose
    // layer has no picture of the character.
    std::shared_ptr<ImageFrame> page;
};

struct TextGlyphs {
    KXVector<KXVector<TextGlyph>> layers;
    // The union of all quads.
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

}  // namespace KX
