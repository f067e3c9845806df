#pragma once

#include "engine/core/BaseObject.h"
#include "engine/math/Point_t.h"

namespace KX {

// Payload of the pinch message (36): the scale since the pinch began, about a
// centre in unit coordinates. Nothing creates it on this platform.
class ScaleMessageData : public Interface {
public:
    ScaleMessageData() = default;
    ScaleMessageData(float scale, Pointf center) : scale(scale), center(center) {}

    float scale = 1.0f;
    Pointf center;
};

}  // namespace KX
