#pragma once
// A 2-D point or vector: x grows to the right, y downwards.

namespace KX {

class LuaVar;

template <class T>
struct Point_t {
    T x = T();
    T y = T();

    constexpr Point_t() = default;
    constexpr Point_t(T px, T py) : x(px), y(py) {}

    constexpr Point_t operator+(const Point_t& o) const { return Point_t(x + o.x, y + o.y); }
    constexpr Point_t operator-(const Point_t& o) const { return Point_t(x - o.x, y - o.y); }
    constexpr Point_t operator*(T f) const { return Point_t(x * f, y * f); }
    Point_t& operator+=(const Point_t& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Point_t& operator-=(const Point_t& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Point_t& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Point_t& o) const { return !(*this == o); }

    // Stores x and y into a table (made when the value is none).
    void WriteToLua(LuaVar& target) const;
};

using Pointf = Point_t<float>;
using Pointi = Point_t<int>;

template <>
void Point_t<float>::WriteToLua(LuaVar& target) const;

}  // namespace KX
