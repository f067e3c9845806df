#pragma once
// A rectangle as x, y, width, height. Width or height may be negative when a
// rectangle was given by its far corner first; Left/Right/Top/Bottom give the
// edges either way.

#include <algorithm>

namespace KX {

class LuaVar;

template <class T>
struct Rectangle_t {
    T x = T();
    T y = T();
    T width = T();
    T height = T();

    constexpr Rectangle_t() = default;
    constexpr Rectangle_t(T px, T py, T w, T h) : x(px), y(py), width(w), height(h) {}

    T Left() const { return std::min(x, x + width); }
    T Right() const { return std::max(x, x + width); }
    T Top() const { return std::min(y, y + height); }
    T Bottom() const { return std::max(y, y + height); }
    // The same area with a non-negative width and height.
    Rectangle_t Normalized() const { return Rectangle_t(Left(), Top(), Right() - Left(), Bottom() - Top()); }

    constexpr bool operator==(const Rectangle_t& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    constexpr bool operator!=(const Rectangle_t& o) const { return !(*this == o); }

    // Reads x ("x", [1]), y ("y", [2]), width ("width|w", [3]), height
    // ("height|h", [4]), then the edge keys "minX", "minY", "maxX", "maxY",
    // which move the rectangle so that edge sits at the value. Fields that the
    // table does not give keep their values.
    void ReadFromLua(const LuaVar& table);
};

using Rectf = Rectangle_t<float>;

template <>
void Rectangle_t<float>::ReadFromLua(const LuaVar& table);

}  // namespace KX
