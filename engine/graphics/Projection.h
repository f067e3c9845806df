#pragma once
// The orthographic projection the renderer draws with: pixels of the target,
// y growing downwards, mapped onto OpenGL's clip space.

#include "engine/math/Matrix4x4.h"

namespace KX {

// The matrix becomes the identity, then 0 = 2/(r−l), 5 = 2/(t−b),
// 10 = −2/(f−n), 12 = −(r+l)/(r−l), 13 = −(t+b)/(t−b), 14 = −(f+n)/(f−n).
void MakeOrtho(Matrix4x4& matrix, float left, float right, float bottom, float top, float nearPlane, float farPlane);

}  // namespace KX
