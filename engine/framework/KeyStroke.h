#pragma once

#include <cstdint>
#include <utility>

#include "engine/core/utf8string.h"
#include "engine/platform/Keys.h"

namespace KX {

// A key as the engine compares keys: the character it gives, that character's
// lower-case text, and the engine's key code (0 for keys known only by their
// character). Buttons keep their fire keys as key strokes; the keyboard
// messages carry one.
struct KeyStroke {
    KeyStroke() = default;
    KeyStroke(int32_t character, utf8string text, KeyCode keyCode)
        : character(character), text(std::move(text)), keyCode(keyCode) {}

    int32_t character = 0;
    utf8string text;
    KeyCode keyCode = 0;
};

}  // namespace KX
