/*
 * Builds the matrix that maps a box onto OpenGL's clip cube.
 */
#include "engine/graphics/Projection.h"

namespace KX {

void MakeOrtho(Matrix4x4& matrix, float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    matrix = Matrix4x4();
    matrix[0] = 2.0f / (right - left);
    matrix[5] = 2.0f / (top - bottom);
    matrix[10] = -2.0f / (farPlane - nearPlane);
    // With left 0 and right 800, x = 800 becomes 800 * 2/800 - 1 = 1.
    matrix[12] = -(right + left) / (right - left);
    matrix[13] = -(top + bottom) / (top - bottom);
    matrix[14] = -(farPlane + nearPlane) / (farPlane - nearPlane);
}

}  // namespace KX
