#include "engine/math/AnchorPoint.h"

#include <cmath>
#include <cstring>

namespace KX {

const char* const AnchorPoint::kNames[10] = {
    "topLeft", "top", "topRight", "left", "center", "right", "bottomLeft", "bottom", "bottomRight", "",
};

namespace {
// Offsets of the named kinds as fractions of the box.
const float kFractions[9][2] = {
    {0.0f, 0.0f}, {0.5f, 0.0f}, {1.0f, 0.0f},
    {0.0f, 0.5f}, {0.5f, 0.5f}, {1.0f, 0.5f},
    {0.0f, 1.0f}, {0.5f, 1.0f}, {1.0f, 1.0f},
};
}  // namespace

void AnchorPoint::Resolve(float width, float height)
{
    if (kind < TopLeft || kind > BottomRight)
        return;
    const float* f = kFractions[kind];
    x = f[0] == 0.5f ? width / 2.0f : f[0] * width;
    y = f[1] == 0.5f ? height / 2.0f : f[1] * height;
    if (roundDown) {
        x = std::floor(x);
        y = std::floor(y);
    }
}

int AnchorPoint::KindFromName(const char* name)
{
    if (!name)
        return -1;
    for (int k = TopLeft; k <= BottomRight; ++k) {
        if (std::strcmp(kNames[k], name) == 0)
            return k;
    }
    return -1;
}

}  // namespace KX
