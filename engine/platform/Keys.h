#pragma once
// The engine's key numbers, the Windows virtual-key and character tables the
// engine has always used for them, and the live key state (through GLFW).

#include <cstdint>
#include <functional>

namespace KX {

// The engine's key number, 0 to 79.
using KeyCode = int32_t;
constexpr int kKeyCodeCount = 80;

// The Windows virtual-key code of each key code (0 when none).
extern const uint32_t kKeyVirtualKeys[kKeyCodeCount];
// The character each key types (0 when none).
extern const uint32_t kKeyCharacters[kKeyCodeCount];

// Whether the key is held now in the game window; false without a window.
bool IsKeyDown(KeyCode key);

// The character column of the key table; 0 for a number outside it.
int KeyToChar(KeyCode key);

// The GLFW keys that stand for a Windows virtual key: one, two for a key
// that does not say which side (shift, control, alt, enter), or none.
// Returns how many were stored (at most 2).
int GlfwKeysForVirtualKey(uint32_t virtualKey, int keys[2]);

// Replaces the key state (empty restores GLFW's); for tests of text input.
using KeyStateSource = std::function<bool(KeyCode key)>;
void SetKeyStateSource(KeyStateSource source);

}  // namespace KX
