#pragma once

#include <algorithm>
#include <cfloat>

namespace KX {

// A box as its minimum and maximum corners. The empty box has its minimum at
// the largest float and its maximum at minus that, so that the union with any
// box is that box.
struct BoundingBox {
    float minX = FLT_MAX;
    float minY = FLT_MAX;
    float maxX = -FLT_MAX;
    float maxY = -FLT_MAX;

    BoundingBox() = default;
    BoundingBox(float x0, float y0, float x1, float y1) : minX(x0), minY(y0), maxX(x1), maxY(y1) {}

    static BoundingBox Empty() { return BoundingBox(); }
    bool IsEmpty() const { return minX > maxX || minY > maxY; }

    // The componentwise smaller minimum and larger maximum.
    void Union(const BoundingBox& other) {
        minX = std::min(minX, other.minX);
        minY = std::min(minY, other.minY);
        maxX = std::max(maxX, other.maxX);
        maxY = std::max(maxY, other.maxY);
    }

    bool operator==(const BoundingBox& o) const {
        return minX == o.minX && minY == o.minY && maxX == o.maxX && maxY == o.maxY;
    }
    bool operator!=(const BoundingBox& o) const { return !(*this == o); }
};

}  // namespace KX
