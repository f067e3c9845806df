#pragma once

#include <cstdint>

#include "engine/core/BaseObject.h"
#include "engine/math/Point_t.h"

namespace KX {

// Payload of the scroll message (8): the amount as a point (x is 0, y the
// wheel's vertical offset) and a flag the window sets for wheel input.
class ScrollMessageData : public Point_t<float>, public Interface {
public:
    ScrollMessageData() = default;
    ScrollMessageData(float x, float y, uint8_t fromWheel) : Point_t<float>(x, y), fromWheel(fromWheel) {}

    uint8_t fromWheel = 0;
};

}  // namespace KX
