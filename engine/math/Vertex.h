#pragma once
// One vertex of a drawn primitive: position, colour, texture coordinate.

#include "engine/graphics/Color.h"

namespace KX {

struct Vertex {
    float x = 0.0f;
    float y = 0.0f;
    Color color;
    float u = 0.0f;
    float v = 0.0f;
};

}  // namespace KX
