#pragma once
// The 2-D affine transform: nine floats m0..m8 in rows. A point maps to
// (m0·x + m1·y + m2, m3·x + m4·y + m5); m2 and m5 are the translation and
// the third row stays (0, 0, 1) for every matrix the engine builds. A·B
// applied to a point applies B first.

#include "engine/math/Point_t.h"

namespace KX {

class Matrix3x3 {
public:
    float m[9];

    // With true the identity; with false the values are left unset.
    explicit Matrix3x3(bool identity = true);
    // The identity with m0 = sx, m4 = sy, m8 = sz.
    Matrix3x3(float sx, float sy, float sz);
    Matrix3x3(const Matrix3x3& o) = default;
    Matrix3x3& operator=(const Matrix3x3& o) = default;
    virtual ~Matrix3x3() = default;

    void SetIdentity();
    Matrix3x3& operator*=(const Matrix3x3& b);

    void SetTranslation(float x, float y) {
        m[2] = x;
        m[5] = y;
    }
    // this = this · T(x, y).
    void Translate(float x, float y);
    // Whether the linear part is exactly the identity (only a translation is left).
    bool IsLinearIdentity() const { return m[0] == 1.0f && m[1] == 0.0f && m[3] == 0.0f && m[4] == 1.0f; }

    // Replaces the point by its transform (third row ignored).
    static void TransformPoint(Pointf& point, const Matrix3x3& matrix) {
        const float x = point.x;
        const float y = point.y;
        point.x = matrix.m[0] * x + matrix.m[1] * y + matrix.m[2];
        point.y = matrix.m[3] * x + matrix.m[4] * y + matrix.m[5];
    }
    Pointf Apply(float x, float y) const { return Pointf(m[0] * x + m[1] * y + m[2], m[3] * x + m[4] * y + m[5]); }

    // The node transform: linear part R(rotation)·S(scale)·K(skew) turning
    // around the pivot, then moved by (x, y). Skews are shear factors.
    void SetLocalTransform(float x, float y, const Pointf& pivot, float rotation, float scaleX, float scaleY,
                           float skewX, float skewY);
    // Its exact inverse; where a reciprocal would divide by zero the largest
    // finite float stands in for it.
    void SetInverseLocalTransform(float x, float y, const Pointf& pivot, float rotation, float scaleX, float scaleY,
                                  float skewX, float skewY);
};

// The full 3x3 product A·B.
Matrix3x3 operator*(const Matrix3x3& a, const Matrix3x3& b);

}  // namespace KX
