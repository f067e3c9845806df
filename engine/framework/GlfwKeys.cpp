/*
 * Translates a GLFW key in two independent ways: into an engine key code, looked up in a table of
 * key runs, and into the character of a key message, worked out from the key number and the shift
 * bit without the table. Neither function keeps state, so they can be called in any order.
 */
#include "engine/framework/GlfwKeys.h"

#include <GLFW/glfw3.h>

namespace KX {

namespace {

// Both ends are inclusive, and a single key is a run of one. Codes rise by one along a run, so its
// keys must be consecutive in GLFW and in the engine's codes alike.
struct KeyRange {
    int firstGlfwKey;
    int lastGlfwKey;
    KeyCode firstKeyCode;
};

// GLFW keys (single keys and runs) and the engine key codes they get.
const KeyRange kKeyRanges[] = {
    {GLFW_KEY_BACKSPACE, GLFW_KEY_BACKSPACE, 1},
    {GLFW_KEY_TAB, GLFW_KEY_TAB, 2},
    {GLFW_KEY_INSERT, GLFW_KEY_INSERT, 3},
    {GLFW_KEY_DELETE, GLFW_KEY_DELETE, 4},
    {GLFW_KEY_ENTER, GLFW_KEY_ENTER, 5},
    {GLFW_KEY_KP_ENTER, GLFW_KEY_KP_ENTER, 5},
    {GLFW_KEY_PAUSE, GLFW_KEY_PAUSE, 15},
    {GLFW_KEY_ESCAPE, GLFW_KEY_ESCAPE, 16},
    {GLFW_KEY_SPACE, GLFW_KEY_SPACE, 17},
    {GLFW_KEY_END, GLFW_KEY_END, 18},
    {GLFW_KEY_HOME, GLFW_KEY_HOME, 19},
    {GLFW_KEY_LEFT, GLFW_KEY_LEFT, 20},
    {GLFW_KEY_UP, GLFW_KEY_UP, 21},
    {GLFW_KEY_RIGHT, GLFW_KEY_RIGHT, 22},
    {GLFW_KEY_DOWN, GLFW_KEY_DOWN, 23},
    {GLFW_KEY_PAGE_DOWN, GLFW_KEY_PAGE_DOWN, 24},
    {GLFW_KEY_PAGE_UP, GLFW_KEY_PAGE_UP, 25},
    {GLFW_KEY_LEFT_SHIFT, GLFW_KEY_LEFT_SHIFT, 7},
    {GLFW_KEY_RIGHT_SHIFT, GLFW_KEY_RIGHT_SHIFT, 8},
    {GLFW_KEY_LEFT_CONTROL, GLFW_KEY_LEFT_CONTROL, 10},
    {GLFW_KEY_RIGHT_CONTROL, GLFW_KEY_RIGHT_CONTROL, 11},
    {GLFW_KEY_LEFT_ALT, GLFW_KEY_LEFT_ALT, 13},
    {GLFW_KEY_RIGHT_ALT, GLFW_KEY_RIGHT_ALT, 14},
    {GLFW_KEY_LEFT_SUPER, GLFW_KEY_LEFT_SUPER, 27},
    {GLFW_KEY_RIGHT_SUPER, GLFW_KEY_RIGHT_SUPER, 28},
    {GLFW_KEY_MENU, GLFW_KEY_MENU, 29},
    {GLFW_KEY_CAPS_LOCK, GLFW_KEY_CAPS_LOCK, 30},
    {GLFW_KEY_NUM_LOCK, GLFW_KEY_NUM_LOCK, 31},
    {GLFW_KEY_SCROLL_LOCK, GLFW_KEY_SCROLL_LOCK, 32},
    {GLFW_KEY_KP_0, GLFW_KEY_KP_9, 33},
    {GLFW_KEY_KP_MULTIPLY, GLFW_KEY_KP_MULTIPLY, 43},
    {GLFW_KEY_KP_ADD, GLFW_KEY_KP_ADD, 44},
    {GLFW_KEY_KP_SUBTRACT, GLFW_KEY_KP_SUBTRACT, 46},
    {GLFW_KEY_KP_DECIMAL, GLFW_KEY_KP_DECIMAL, 47},
    {GLFW_KEY_KP_DIVIDE, GLFW_KEY_KP_DIVIDE, 48},
    {GLFW_KEY_MINUS, GLFW_KEY_MINUS, 51},
    {GLFW_KEY_EQUAL, GLFW_KEY_EQUAL, 52},
    {GLFW_KEY_F1, GLFW_KEY_F24, 54},
};

// What comma, minus, period, slash and 0 to 9 give with shift on a US layout.
const char kShiftedSymbols[] = "<_>?)!@#$%^&*(";

}  // namespace

KeyCode GlfwKeyToKeyCode(int glfwKey) {
    // The distance into the run is added to its first code: GLFW_KEY_KP_3 is 3 past GLFW_KEY_KP_0
    // and gives 33 + 3 = 36.
    for (const KeyRange& range : kKeyRanges)
        if (glfwKey >= range.firstGlfwKey && glfwKey <= range.lastGlfwKey)
            return range.firstKeyCode + (glfwKey - range.firstGlfwKey);
    return 0;
}

int32_t GlfwKeyToCharacter(int glfwKey, int mods) {
    // GLFW_KEY_UNKNOWN (-1) stays -1 here, and GLFW_KEY_ENTER (257) gives 1.
    int32_t character = static_cast<signed char>(glfwKey & 0xFF);
    const bool shift = (mods & GLFW_MOD_SHIFT) != 0;
    if (character >= 'A' && character <= 'Z') {
        if (!shift) character += 'a' - 'A';
    } else if (shift && character >= GLFW_KEY_COMMA && character <= GLFW_KEY_9) {
        // The symbols start at comma (44), so '2' (50) takes index 6, '@'. The range test keeps
        // the index within 0 to 13.
        character = kShiftedSymbols[character - GLFW_KEY_COMMA];
    }
    return character;
}

}  // namespace KX
