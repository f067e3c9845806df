#pragma once
// A 4x4 matrix in the order OpenGL's matrix uniforms take without
// transposition: element index = column × 4 + row, so the translation sits in
// elements 12, 13 and 14.

namespace KX {

class Matrix4x4 {
public:
    float m[16];

    // The identity.
    Matrix4x4();
    explicit Matrix4x4(const float (&values)[16]);

    float& operator[](int index) { return m[index]; }
    float operator[](int index) const { return m[index]; }
    // Element at (row, column).
    float At(int row, int column) const { return m[column * 4 + row]; }

    // this × other, each sum formed in the order k = 0, 1, 2, 3.
    Matrix4x4 operator*(const Matrix4x4& other) const;
};

}  // namespace KX
