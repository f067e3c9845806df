/*
 * Pins down the number and geometry helpers, the 3x3 and 4x4 matrices and the random generators
 * with values worked out by hand or recomputed next to the call. Many cases fix conventions that
 * callers depend on: the sign of a remainder, the order in which a product applies its factors and
 * where a matrix keeps its translation. The generator tests often run two generators from equal
 * seeds side by side, so both must take the same number of draws.
 */
#include <gtest/gtest.h>

#include "engine/math/MathUtil.h"
#include "engine/math/Matrix3x3.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rand.h"
#include "engine/math/Random.h"

using namespace KX;

TEST(MathUtilTest, ModuloTakesTheSignOfTheDivisor) {
    struct Case {
        int a, b, expected;
    };
    // The C++ remainder of -7 and 3 is -1, and adding the divisor gives 2. An exact multiple stays
    // 0 for either sign.
    const Case cases[] = {{-7, 3, 2}, {7, -3, -2}, {6, 3, 0}, {-1, 5, 4}, {1, -5, -4}, {-6, -4, -2}, {5, -1, 0}};
    for (const Case& c : cases) EXPECT_EQ(IntModulo(c.a, c.b), c.expected) << c.a << " mod " << c.b;

    EXPECT_FLOAT_EQ(FloatModulo(-0.5f, 360.0f), 359.5f);
    EXPECT_FLOAT_EQ(FloatModulo(370.0f, 360.0f), 10.0f);
    EXPECT_FLOAT_EQ(FloatModulo(-720.0f, 360.0f), 0.0f);
    EXPECT_FLOAT_EQ(FloatModulo(5.0f, -3.0f), -1.0f);
    // A full turn must wrap to 0 and not stay at the divisor.
    EXPECT_NEAR(FloatModulo(6.2831855f, 6.2831855f), 0.0f, 1e-6f);
}

TEST(MathUtilTest, MoveTowardsAcceleratesCapsAndLandsOnTheTarget) {
    float value = 0.0f, speed = 0.0f;
    // The first argument is a time in milliseconds. In one second the rate of 100 would bring the
    // speed to 100, but the limit of 50 holds it, and the value moves by 50.
    MoveTowards(1000.0f, value, 100.0f, speed, 50.0f, 100.0f, 100.0f, false);
    EXPECT_FLOAT_EQ(speed, 50.0f);
    EXPECT_FLOAT_EQ(value, 50.0f);
    MoveTowards(1000.0f, value, 100.0f, speed, 50.0f, 100.0f, 100.0f, false);
    EXPECT_FLOAT_EQ(value, 100.0f);
    // Reaching the target also clears the speed, so the next movement starts from rest.
    EXPECT_FLOAT_EQ(speed, 0.0f);

    // Braking distance beyond what is left: the speed falls but never flips sign.
    value = 90.0f;
    speed = 50.0f;  // 50² / 200 = 12.5 > 10
    MoveTowards(100.0f, value, 100.0f, speed, 50.0f, 100.0f, 100.0f, false);
    // Over 100 milliseconds the rate of 100 takes 10 from the speed.
    EXPECT_FLOAT_EQ(speed, 40.0f);
    speed = 5.0f;
    value = 99.99f;
    MoveTowards(1000.0f, value, 100.0f, speed, 50.0f, 100.0f, 100.0f, false);
    // A full second of braking would take 100 from a speed of 5, so the speed has to stop at zero.
    EXPECT_GE(speed, 0.0f);

    // Going down needs bidirectional.
    value = 10.0f;
    speed = 0.0f;
    MoveTowards(100.0f, value, 0.0f, speed, 50.0f, 100.0f, 100.0f, false);
    EXPECT_FLOAT_EQ(value, 10.0f);
    MoveTowards(100.0f, value, 0.0f, speed, 50.0f, 100.0f, 100.0f, true);
    // The speed is signed: a tenth of a second gives -10, which moves the value from 10 to 9.
    EXPECT_FLOAT_EQ(speed, -10.0f);
    EXPECT_FLOAT_EQ(value, 9.0f);
}

TEST(MathUtilTest, ClosestPointOnSegment) {
    Pointf out;
    const Pointf a(0, 0), b(10, 0);
    // The sign tells which end was passed, negative before the first point and positive beyond the
    // second. Zero means that the nearest point lies within the segment, however far away the
    // point itself is.
    EXPECT_LT(ClosestPointOnSegment(Pointf(-2, 1), a, b, &out), 0.0f);
    EXPECT_EQ(out, a);
    EXPECT_GT(ClosestPointOnSegment(Pointf(12, 1), a, b, &out), 0.0f);
    EXPECT_EQ(out, b);
    EXPECT_EQ(ClosestPointOnSegment(Pointf(4, 3), a, b, &out), 0.0f);
    EXPECT_FLOAT_EQ(out.x, 4.0f);
    EXPECT_FLOAT_EQ(out.y, 0.0f);
    // A segment of one point.
    EXPECT_EQ(ClosestPointOnSegment(Pointf(4, 3), a, a, &out), 0.0f);
    EXPECT_EQ(out, a);
}

TEST(MathUtilTest, DistanceAndPointSide) {
    EXPECT_FLOAT_EQ(Distance(Pointf(0, 0), Pointf(3, 4)), 5.0f);
    EXPECT_EQ(Distance(Pointi(0, 0), Pointi(2, 2)), 2);  // sqrt(8) truncated
    EXPECT_FLOAT_EQ(OvershootCurve(1.0f), -1.0f);

    const Pointf a(0, 0), b(10, 0);
    EXPECT_EQ(PointSide(Pointf(5, 1), a, b), ePointInside);  // below a rightward edge
    EXPECT_EQ(PointSide(Pointf(5, -1), a, b), ePointOutside);
    // The edge counts as an endless line: x = 20 lies past its end but is still on the line.
    EXPECT_EQ(PointSide(Pointf(20, 0), a, b), ePointOnLine);
    // An edge of one point has no sides, so two separate results tell whether the tested point
    // coincides with it.
    EXPECT_EQ(PointSide(a, a, a), ePointDegenerateOn);
    EXPECT_EQ(PointSide(b, a, a), ePointDegenerateOff);
}

TEST(MathUtilTest, LocalTransformAndItsInverse) {
    struct Case {
        float x, y, px, py, rot, sx, sy, kx, ky;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 1, 1, 0, 0},
        {10, 20, 0, 0, 0, 1, 1, 0, 0},
        {10, 20, 5, 5, 0, 2, 3, 0, 0},
        {200, 100, 50, 25, 1.2f, 1, 1, 0, 0},
        {-3, 7, 4, -2, 0.7f, -1.5f, 0.5f, 0.3f, -0.2f},
    };
    for (const Case& c : cases) {
        Matrix3x3 m, inv;
        m.SetLocalTransform(c.x, c.y, Pointf(c.px, c.py), c.rot, c.sx, c.sy, c.kx, c.ky);
        inv.SetInverseLocalTransform(c.x, c.y, Pointf(c.px, c.py), c.rot, c.sx, c.sy, c.kx, c.ky);
        // The pivot stays put apart from the position.
        const Pointf pivot = m.Apply(c.px, c.py);
        EXPECT_NEAR(pivot.x, c.px + c.x, 1e-4f);
        EXPECT_NEAR(pivot.y, c.py + c.y, 1e-4f);
        const Matrix3x3 id = m * inv;
        // Indices 0, 4 and 8 form the diagonal, which is 1 in an identity matrix.
        for (int i = 0; i < 9; ++i) EXPECT_NEAR(id.m[i], (i % 4 == 0) ? 1.0f : 0.0f, 1e-4f) << i;
    }
    // Skew is a shear factor: K = [[1, kx], [ky, 1]].
    Matrix3x3 shear;
    shear.SetLocalTransform(0, 0, Pointf(), 0, 1, 1, 0.5f, 0);
    const Pointf p = shear.Apply(0, 10);
    // Here x becomes 0 + 0.5 * 10 = 5, and y is left alone.
    EXPECT_FLOAT_EQ(p.x, 5.0f);
    EXPECT_FLOAT_EQ(p.y, 10.0f);
    // A zero scale has no inverse: the largest float stands in.
    Matrix3x3 flat;
    flat.SetInverseLocalTransform(0, 0, Pointf(), 0, 0, 1, 0, 0);
    EXPECT_EQ(flat.m[0], 3.4028235e38f);
}

TEST(MathUtilTest, ProductsApplyTheRightFactorFirst) {
    Matrix3x3 t;
    t.SetTranslation(10, 0);
    const Matrix3x3 s(2.0f, 2.0f, 1.0f);
    // 1 is doubled to 2 and moved to 12. In the other order below, it is moved to 11 and then
    // doubled to 22.
    EXPECT_FLOAT_EQ((t * s).Apply(1, 0).x, 12.0f);  // scale, then move
    EXPECT_FLOAT_EQ((s * t).Apply(1, 0).x, 22.0f);
    Matrix3x3 sq = t;
    // Both operands are the same object, so the product must not read elements it has already
    // overwritten.
    sq *= sq;  // squaring in place
    EXPECT_FLOAT_EQ(sq.m[2], 20.0f);
    Matrix3x3 r;
    r.SetLocalTransform(3, 4, Pointf(1, 2), 0.5f, 2, 1, 0.1f, 0);
    Matrix3x3 rr = r;
    rr *= r;
    const Matrix3x3 expected = r * r;
    for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(rr.m[i], expected.m[i]) << i;
    Matrix3x3 u = s;
    // Translate acts before the scale already in the matrix, so a step of 1 becomes 2.
    u.Translate(1, 0);
    EXPECT_FLOAT_EQ(u.m[2], 2.0f);
    EXPECT_FLOAT_EQ(u.Apply(0, 0).x, 2.0f);
}

TEST(MathUtilTest, Matrix4x4ProductIsColumnMajor) {
    Matrix4x4 t;
    // Element 12 is row 0 of column 3, as columns are stored one after another. The 3x3 matrix
    // keeps its x translation in element 2 instead.
    t[12] = 5.0f;  // translate x
    Matrix4x4 s;
    s[0] = 2.0f;
    const Matrix4x4 ts = t * s;
    EXPECT_FLOAT_EQ(ts.At(0, 0), 2.0f);
    EXPECT_FLOAT_EQ(ts.At(0, 3), 5.0f);
    const Matrix4x4 st = s * t;
    // The scale acts last here and doubles the translation from 5 to 10.
    EXPECT_FLOAT_EQ(st.At(0, 3), 10.0f);
}

TEST(RandTest, SequenceFollowsTheRecurrence) {
    Rand r(42);
    // The seed is mixed with the multiplier and cut to 48 bits before the first step.
    uint64_t state = (42ULL ^ 0x5DEECE66DULL) & ((1ULL << 48) - 1);
    for (int i = 0; i < 100; ++i) {
        state = (state * 0x5DEECE66DULL + 11) & ((1ULL << 48) - 1);
        // Of the 48 bits of state the upper 32 are returned, so the lowest 16 are shifted away.
        ASSERT_EQ(r.NextBits(32), static_cast<uint32_t>(state >> 16));
    }
    // Bits above 48 of the seed make no difference.
    Rand a(7), b(7 | (0xABCDULL << 48));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.NextBits(31), b.NextBits(31));
    Rand f(1);
    for (int i = 0; i < 1000; ++i) {
        const float x = f.NextFloat();
        ASSERT_GE(x, 0.0f);
        ASSERT_LT(x, 1.0f);
    }
}

TEST(RandTest, FillBytesIsLowestByteFirst) {
    Rand a(99), b(99);
    // Six bytes take two draws of 32 bits: four bytes from the first and the lower two of the
    // second.
    unsigned char bytes[6];
    a.FillBytes(bytes, sizeof bytes);
    const uint32_t w0 = b.NextBits(32), w1 = b.NextBits(32);
    EXPECT_EQ(bytes[0], w0 & 0xFF);
    EXPECT_EQ(bytes[3], w0 >> 24);
    EXPECT_EQ(bytes[4], w1 & 0xFF);
    EXPECT_EQ(bytes[5], (w1 >> 8) & 0xFF);
}

TEST(RandTest, NextIntReadsThirtyTwoSignedBitsModuloWithTheDivisorsSign) {
    // Each draw is the next 32 bits as a signed number, reduced like
    // IntModulo: a negative draw still lands in [0, n) for a positive n.
    Rand a(5), b(5);
    bool sawNegativeDraw = false;
    for (int i = 0; i < 200; ++i) {
        const int32_t n = (i % 2 == 0) ? 7 : -7;
        // The second generator supplies the raw draw that NextInt reduces. A draw of -1 gives 6
        // for a divisor of 7 and -1 for a divisor of -7.
        const auto bits = static_cast<int32_t>(b.NextBits(32));
        sawNegativeDraw = sawNegativeDraw || bits < 0;
        const int32_t k = a.NextInt(n);
        ASSERT_EQ(k, IntModulo(bits, n)) << "draw " << i;
        if (n > 0) {
            ASSERT_TRUE(k >= 0 && k < n);
        } else {
            ASSERT_TRUE(k <= 0 && k > n);
        }
    }
    // Without a negative draw, the loop would not have tested the signed reading.
    EXPECT_TRUE(sawNegativeDraw);
    // A divisor of 0 answers 0 but still takes its draw.
    EXPECT_EQ(a.NextInt(0), 0);
    // Skips the draw that NextInt(0) used up, so both generators are in step again.
    b.NextBits(32);
    EXPECT_EQ(a.NextBits(32), b.NextBits(32));
}

TEST(RandomTest, ProcessWideGeneratorIsSeedable) {
    Random::Seed(1234);
    const uint32_t first = Random::Get().NextBits(32);
    Random::Seed(1234);
    // Seeding again restarts the sequence, so the first draw repeats.
    EXPECT_EQ(Random::Get().NextBits(32), first);
    Random::Set(nullptr);  // ignored
    EXPECT_NE(Random::GetShared(), nullptr);
}
