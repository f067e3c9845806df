#pragma once

#include <cstdint>

#include "engine/core/BaseObject.h"
#include "engine/math/Point_t.h"

namespace KX {

// Payload of the mouse messages (1 to 7): the pointer in the window's unit
// coordinates, the buttons and modifiers held, a double-click flag (the
// window never sets it) and where the event came from (0 the window, -1 a
// move the input handler makes up itself).
class MouseMessageData : public Interface, public Point_t<float> {
public:
    // Bits of flags.
    static constexpr int kLeft = 1;
    static constexpr int kRight = 2;
    static constexpr int kMiddle = 4;
    static constexpr int kShift = 8;
    static constexpr int kControl = 16;
    static constexpr int kAlt = 32;

    MouseMessageData() = default;
    MouseMessageData(float x, float y, int flags, uint8_t doubleClick = 0, int origin = 0)
        : Point_t<float>(x, y), flags(flags), doubleClick(doubleClick), origin(origin) {}

    int flags = 0;
    uint8_t doubleClick = 0;
    int origin = 0;
};

}  // namespace KX
