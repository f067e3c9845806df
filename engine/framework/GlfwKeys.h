#pragma once

#include <cstdint>

#include "engine/platform/Keys.h"

namespace KX {

// The engine key code the game window gives a GLFW key; 0 for every key the
// window does not name (letters, digits and most punctuation among them).
// It differs from the platform key table: F1 to F24 are 54 to 77, EQUAL is 52,
// and 49 (plus) and 53 never come from the window.
KeyCode GlfwKeyToKeyCode(int glfwKey);

// The character of a key message: the low byte of the GLFW key, read as a
// signed byte (for printable keys, whose GLFW codes are ASCII, the character
// itself). Letters are lowered unless shift is held; with shift, comma to 9
// give the US layout's shifted symbols. mods are GLFW's modifier bits.
int32_t GlfwKeyToCharacter(int glfwKey, int mods);

}  // namespace KX
