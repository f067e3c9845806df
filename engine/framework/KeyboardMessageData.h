#pragma once

#include "engine/core/BaseObject.h"
#include "engine/framework/KeyStroke.h"

namespace KX {

// Payload of the keyboard messages: key down (258, also every auto-repeat),
// key up (260) and character typed (261). Typed characters have key code 0.
class KeyboardMessageData : public Interface, public KeyStroke {
public:
    KeyboardMessageData() = default;
    KeyboardMessageData(int32_t character, utf8string text, KeyCode keyCode, bool repeat)
        : KeyStroke(character, std::move(text), keyCode), repeat(repeat), keyCodeCopy(keyCode) {}

    bool repeat = false;
    // Always 0 on this platform.
    int reserved = 0;
    // The key code once more, as the window has always sent it.
    KeyCode keyCodeCopy = 0;
};

}  // namespace KX
