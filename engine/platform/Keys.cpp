/*
 * Turns the engine's key numbers into characters and live key state. A state query goes from the
 * key number through kKeyVirtualKeys to a virtual key, which GlfwKeysForVirtualKey expands into
 * one or two GLFW keys to poll. A source installed with SetKeyStateSource bypasses that whole
 * path. Both tables are indexed by key number, so their rows must stay in step. The mutex guards
 * only the installed source, not the GLFW calls.
 */
#include "engine/platform/Keys.h"

#include "engine/platform/PlatformWindow.h"

#include <GLFW/glfw3.h>

#include <mutex>

namespace KX {

// clang-format off
const uint32_t kKeyVirtualKeys[kKeyCodeCount] = {
    0x00,                                      // 0 none
    0x08, 0x09, 0x2D, 0x2E, 0x0D,              // 1 backspace, tab, insert, delete, enter
    0x10, 0xA0, 0xA1,                          // 6 shift, left shift, right shift
    0x11, 0xA2, 0xA3,                          // 9 control, left, right
    0x12, 0xA4, 0xA5,                          // 12 alt, left, right
    0x13, 0x1B, 0x20,                          // 15 pause, escape, space
    0x23, 0x24,                                // 18 end, home
    0x25, 0x26, 0x27, 0x28,                    // 20 left, up, right, down
    0x22, 0x21,                                // 24 page down, page up
    0x5B, 0x5B, 0x5C, 0x5D,                    // 26 left Windows (both codes), right Windows, menu
    0x14, 0x90, 0x91,                          // 30 caps, num, scroll lock
    0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69,  // 33 numeric pad 0-9
    0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,        // 43 pad * + separator - . /
    0xBB, 0xBC, 0xBD, 0xBE,                    // 49 plus, comma, minus, period
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B,  // 53 F1-F12
    0x7C, 0x7D, 0x7E, 0x7F, 0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87,  // 65 F13-F24
    0x00, 0x00,                                // 77, 78 none
    0x0D,                                      // 79 enter (second code)
};

// Has the row layout of the table above, so an entry moved there must move here too. Enter (5) and
// the pad separator (45) both give 10, a line feed, while the second enter code (79) gives 0
// although it shares virtual key 0x0D.
const uint32_t kKeyCharacters[kKeyCodeCount] = {
    0,
    8, 9, 0, 127, 10,
    0, 0, 0,
    0, 0, 0,
    0, 0, 0,
    0, 27, 32,
    0, 0,
    0, 0, 0, 0,
    0, 0,
    0, 0, 0, 0,
    0, 0, 0,
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9',
    '*', '+', 10, '-', '.', '/',
    '+', ',', '-', '.',
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0,
    0,
};
// clang-format on

namespace {

std::mutex g_KeySourceLock;
// Empty while GLFW supplies the key state; read and replaced only under g_KeySourceLock.
KeyStateSource g_Source;

struct VirtualKeyMapping {
    uint32_t virtualKey;
    int first;
    // 0 when one GLFW key is enough; no GLFW key has the value 0, so it can mark the gap.
    int second;
};

// Keys whose virtual key maps one-to-one or to both sides. Numeric pad and
// function keys run in blocks and are handled below.
const VirtualKeyMapping kMappings[] = {
    {0x08, GLFW_KEY_BACKSPACE, 0},
    {0x09, GLFW_KEY_TAB, 0},
    {0x0D, GLFW_KEY_ENTER, GLFW_KEY_KP_ENTER},
    {0x10, GLFW_KEY_LEFT_SHIFT, GLFW_KEY_RIGHT_SHIFT},
    {0x11, GLFW_KEY_LEFT_CONTROL, GLFW_KEY_RIGHT_CONTROL},
    {0x12, GLFW_KEY_LEFT_ALT, GLFW_KEY_RIGHT_ALT},
    {0x13, GLFW_KEY_PAUSE, 0},
    {0x14, GLFW_KEY_CAPS_LOCK, 0},
    {0x1B, GLFW_KEY_ESCAPE, 0},
    {0x20, GLFW_KEY_SPACE, 0},
    {0x21, GLFW_KEY_PAGE_UP, 0},
    {0x22, GLFW_KEY_PAGE_DOWN, 0},
    {0x23, GLFW_KEY_END, 0},
    {0x24, GLFW_KEY_HOME, 0},
    {0x25, GLFW_KEY_LEFT, 0},
    {0x26, GLFW_KEY_UP, 0},
    {0x27, GLFW_KEY_RIGHT, 0},
    {0x28, GLFW_KEY_DOWN, 0},
    {0x2D, GLFW_KEY_INSERT, 0},
    {0x2E, GLFW_KEY_DELETE, 0},
    {0x5B, GLFW_KEY_LEFT_SUPER, 0},
    {0x5C, GLFW_KEY_RIGHT_SUPER, 0},
    {0x5D, GLFW_KEY_MENU, 0},
    {0x6A, GLFW_KEY_KP_MULTIPLY, 0},
    {0x6B, GLFW_KEY_KP_ADD, 0},
    {0x6D, GLFW_KEY_KP_SUBTRACT, 0},
    {0x6E, GLFW_KEY_KP_DECIMAL, 0},
    {0x6F, GLFW_KEY_KP_DIVIDE, 0},
    {0x90, GLFW_KEY_NUM_LOCK, 0},
    {0x91, GLFW_KEY_SCROLL_LOCK, 0},
    {0xA0, GLFW_KEY_LEFT_SHIFT, 0},
    {0xA1, GLFW_KEY_RIGHT_SHIFT, 0},
    {0xA2, GLFW_KEY_LEFT_CONTROL, 0},
    {0xA3, GLFW_KEY_RIGHT_CONTROL, 0},
    {0xA4, GLFW_KEY_LEFT_ALT, 0},
    {0xA5, GLFW_KEY_RIGHT_ALT, 0},
    {0xBB, GLFW_KEY_EQUAL, 0},
    {0xBC, GLFW_KEY_COMMA, 0},
    {0xBD, GLFW_KEY_MINUS, 0},
    {0xBE, GLFW_KEY_PERIOD, 0},
};

}  // namespace

int GlfwKeysForVirtualKey(uint32_t virtualKey, int keys[2]) {
    // The pad digits are consecutive in both numberings: 0x65 - 0x60 = 5 gives GLFW_KEY_KP_5. Only
    // keys[0] is written in the two block cases, so callers must go by the returned count.
    if (virtualKey >= 0x60 && virtualKey <= 0x69) {
        keys[0] = GLFW_KEY_KP_0 + static_cast<int>(virtualKey - 0x60);
        return 1;
    }
    // F1 to F24 are consecutive as well: 0x7B - 0x70 = 11 gives F12.
    if (virtualKey >= 0x70 && virtualKey <= 0x87) {
        keys[0] = GLFW_KEY_F1 + static_cast<int>(virtualKey - 0x70);
        return 1;
    }
    for (const VirtualKeyMapping& mapping : kMappings) {
        if (mapping.virtualKey != virtualKey) continue;
        keys[0] = mapping.first;
        keys[1] = mapping.second;
        return mapping.second ? 2 : 1;
    }
    // Reached by 0x00 and by the separator 0x6C, which have no mapping; IsKeyDown then polls
    // nothing and reports the key as up.
    return 0;
}

bool IsKeyDown(KeyCode key) {
    KeyStateSource source;
    {
        std::lock_guard<std::mutex> lock(g_KeySourceLock);
        // The source is copied under the lock and called after it is released, so a source may
        // itself call SetKeyStateSource without deadlocking.
        source = g_Source;
    }
    // The source is asked before the range check, so it can receive numbers outside 0 to 79.
    if (source) return source(key);
    if (key < 0 || key >= kKeyCodeCount) return false;
    GLFWwindow* window = GetPlatformWindow();
    if (!window) return false;
    int keys[2] = {0, 0};
    // Key 6 (shift) becomes 0x10 and then both GLFW shift keys, so either side held counts as
    // down; key 7 becomes 0xA0 and polls the left one alone.
    const int count = GlfwKeysForVirtualKey(kKeyVirtualKeys[key], keys);
    for (int i = 0; i < count; ++i)
        if (glfwGetKey(window, keys[i]) == GLFW_PRESS) return true;
    return false;
}

int KeyToChar(KeyCode key) { return (key >= 0 && key < kKeyCodeCount) ? static_cast<int>(kKeyCharacters[key]) : 0; }

void SetKeyStateSource(KeyStateSource source) {
    std::lock_guard<std::mutex> lock(g_KeySourceLock);
    g_Source = std::move(source);
}

}  // namespace KX
