/*
 * Builds, multiplies and inverts 2-D transforms stored as nine floats in rows. A product takes a
 * short path when both third rows are exactly 0, 0, 1 and the general row-by-column path
 * otherwise. SetLocalTransform and SetInverseLocalTransform take the same parameters and undo each
 * other. Both write all nine elements, so they may be called on a matrix whose values are still
 * unset.
 */
#include "engine/math/Matrix3x3.h"

#include <cfloat>
#include <cmath>

namespace KX {

Matrix3x3::Matrix3x3(bool identity) {
    if (identity) SetIdentity();
}

Matrix3x3::Matrix3x3(float sx, float sy, float sz) {
    SetIdentity();
    m[0] = sx;
    m[4] = sy;
    m[8] = sz;
}

void Matrix3x3::SetIdentity() {
    m[0] = 1.0f;
    m[1] = 0.0f;
    m[2] = 0.0f;
    m[3] = 0.0f;
    m[4] = 1.0f;
    m[5] = 0.0f;
    m[6] = 0.0f;
    m[7] = 0.0f;
    m[8] = 1.0f;
}

Matrix3x3 operator*(const Matrix3x3& a, const Matrix3x3& b) {
    Matrix3x3 r(false);
    const float* x = a.m;
    const float* y = b.m;
    if (x[6] == 0.0f && x[7] == 0.0f && x[8] == 1.0f && y[6] == 0.0f && y[7] == 0.0f && y[8] == 1.0f) {
        // Both affine (every matrix the engine builds): the third row stays 0, 0, 1.
        r.m[0] = x[0] * y[0] + x[1] * y[3];
        r.m[1] = x[0] * y[1] + x[1] * y[4];
        r.m[2] = x[0] * y[2] + x[1] * y[5] + x[2];
        r.m[3] = x[3] * y[0] + x[4] * y[3];
        r.m[4] = x[3] * y[1] + x[4] * y[4];
        r.m[5] = x[3] * y[2] + x[4] * y[5] + x[5];
        r.m[6] = 0.0f;
        r.m[7] = 0.0f;
        r.m[8] = 1.0f;
        return r;
    }
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            r.m[row * 3 + col] =
                a.m[row * 3 + 0] * b.m[0 + col] + a.m[row * 3 + 1] * b.m[3 + col] + a.m[row * 3 + 2] * b.m[6 + col];
        }
    }
    return r;
}

Matrix3x3& Matrix3x3::operator*=(const Matrix3x3& b) {
    const float* y = b.m;
    // Multiplying a matrix by itself is left to the path below: writing m in place would change y
    // while it is still being read.
    if (&b != this && m[6] == 0.0f && m[7] == 0.0f && m[8] == 1.0f && y[6] == 0.0f && y[7] == 0.0f && y[8] == 1.0f) {
        // The old linear part is saved because m[0] and m[3] are overwritten before the later sums
        // need them. m[2] and m[5] need no copy, as each is read in the statement that replaces
        // it.
        const float a0 = m[0], a1 = m[1], a3 = m[3], a4 = m[4];
        m[0] = a0 * y[0] + a1 * y[3];
        m[1] = a0 * y[1] + a1 * y[4];
        m[2] = a0 * y[2] + a1 * y[5] + m[2];
        m[3] = a3 * y[0] + a4 * y[3];
        m[4] = a3 * y[1] + a4 * y[4];
        m[5] = a3 * y[2] + a4 * y[5] + m[5];
        return *this;
    }
    const Matrix3x3 r = *this * b;
    for (int i = 0; i < 9; ++i) m[i] = r.m[i];
    return *this;
}

// Only the third column changes, and the offset passes through the linear part first: with a scale
// of 2, Translate(3, 0) adds 6 to m[2].
void Matrix3x3::Translate(float x, float y) {
    m[2] += m[0] * x + m[1] * y;
    m[5] += m[3] * x + m[4] * y;
    m[8] += m[6] * x + m[7] * y;
}

void Matrix3x3::SetLocalTransform(float x, float y, const Pointf& pivot, float rotation, float scaleX, float scaleY,
                                  float skewX, float skewY) {
    const bool noSkew = skewX == 0.0f && skewY == 0.0f;
    if (rotation == 0.0f && noSkew) {
        m[0] = scaleX;
        m[1] = 0.0f;
        m[3] = 0.0f;
        m[4] = scaleY;
    } else {
        const float c = std::cos(rotation);
        const float s = std::sin(rotation);
        m[0] = c * scaleX - s * scaleY * skewY;
        m[1] = c * scaleX * skewX - s * scaleY;
        m[3] = s * scaleX + c * scaleY * skewY;
        m[4] = s * scaleX * skewX + c * scaleY;
    }
    // With an identity linear part the pivot cancels out, so the offset is stored directly,
    // without rounding from the pivot terms.
    if (rotation == 0.0f && noSkew && scaleX == 1.0f && scaleY == 1.0f) {
        m[2] = x;
        m[5] = y;
    } else {
        // Chosen so that the pivot lands on pivot + (x, y). Pivot x 10, scale 2 and x 0 give m[2]
        // = 10 - 20 + 0 = -10, and 10 maps to 20 - 10 = 10.
        m[2] = pivot.x - (m[0] * pivot.x + m[1] * pivot.y) + x;
        m[5] = pivot.y - (m[3] * pivot.x + m[4] * pivot.y) + y;
    }
    m[6] = 0.0f;
    m[7] = 0.0f;
    m[8] = 1.0f;
}

namespace {
float SafeReciprocal(float v) { return v == 0.0f ? FLT_MAX : 1.0f / v; }
}  // namespace

void Matrix3x3::SetInverseLocalTransform(float x, float y, const Pointf& pivot, float rotation, float scaleX,
                                         float scaleY, float skewX, float skewY) {
    const float c = std::cos(rotation);
    const float s = std::sin(rotation);
    const float isx = SafeReciprocal(scaleX);
    const float isy = SafeReciprocal(scaleY);
    // 1 - skewX·skewY is the determinant of K = [[1, skewX], [skewY, 1]].
    const float ik = SafeReciprocal(1.0f - skewX * skewY);
    // S⁻¹·R(-θ) = [[c/sx, s/sx], [-s/sy, c/sy]], then K⁻¹ in front.
    const float a0 = c * isx, a1 = s * isx;
    const float a3 = -s * isy, a4 = c * isy;
    m[0] = (a0 - skewX * a3) * ik;
    m[1] = (a1 - skewX * a4) * ik;
    m[3] = (a3 - skewY * a0) * ik;
    m[4] = (a4 - skewY * a1) * ik;
    // The forward transform sends the pivot to this point, so the translation below must bring it
    // back to the pivot.
    const float tx = pivot.x + x;
    const float ty = pivot.y + y;
    m[2] = pivot.x - (m[0] * tx + m[1] * ty);
    m[5] = pivot.y - (m[3] * tx + m[4] * ty);
    m[6] = 0.0f;
    m[7] = 0.0f;
    m[8] = 1.0f;
}

}  // namespace KX
