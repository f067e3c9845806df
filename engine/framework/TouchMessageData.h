#pragma once

#include "engine/core/BaseObject.h"
#include "engine/math/Point_t.h"

namespace KX {

// Payload of the touch messages (33 to 35): the touch point in unit
// coordinates and which finger it is. Nothing creates them on this platform;
// listeners take them all the same.
class TouchMessageData : public Interface, public Point_t<float> {
public:
    TouchMessageData() = default;
    TouchMessageData(float x, float y, int touchId) : Point_t<float>(x, y), touchId(touchId) {}

    int touchId = 0;
};

}  // namespace KX
