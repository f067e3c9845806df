#pragma once
// GridPoint: a column and row of the walk grid.

#include <cstdint>

namespace KX {
class LuaVar;
}

struct GridPoint {
    int32_t x = 0;
    int32_t y = 0;

    GridPoint() = default;
    GridPoint(int32_t x_, int32_t y_) : x(x_), y(y_) {}
    // x from "x" or element 1, y from "y" or element 2, truncated; a
    // coordinate with neither stays 0.
    explicit GridPoint(const KX::LuaVar& value);
};
