/*
 * Builds and multiplies 4x4 matrices stored column by column.
 */
#include "engine/math/Matrix4x4.h"

namespace KX {

Matrix4x4::Matrix4x4() {
    // The diagonal sits at indices 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

Matrix4x4::Matrix4x4(const float (&values)[16]) {
    for (int i = 0; i < 16; ++i) m[i] = values[i];
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& other) const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = At(row, 0) * other.At(0, col);
            sum += At(row, 1) * other.At(1, col);
            sum += At(row, 2) * other.At(2, col);
            sum += At(row, 3) * other.At(3, col);
            // The index is column first, matching At; swapping the two would store the transpose.
            r.m[col * 4 + row] = sum;
        }
    }
    return r;
}

}  // namespace KX
