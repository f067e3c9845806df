/*
 * Checks the clipping of textured quads and the intersection of clip shapes, first on small cases
 * with known numbers and then on random ones. The helpers form a second clipper in double
 * precision that shares no clipping code with the engine. Areas, positions and texture coordinates
 * from the engine are compared with what these helpers compute. They rely on corners running
 * clockwise on a screen whose y axis points down, so an area of the wrong sign also reveals a
 * reversed fan.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/math/Clipping.h"

using namespace KX;

namespace {

struct P2 {
    double x, y;
};
using Poly = std::vector<P2>;

// Positive for clockwise on screen (y down).
double SignedArea(const Poly& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const P2& u = p[i];
        const P2& v = p[(i + 1) % p.size()];
        // The cross products of neighbouring corners add up to twice the area. For the unit square
        // (0,0), (1,0), (1,1), (0,1) they are 0, 1, 1 and 0, giving an area of 1.
        a += u.x * v.y - v.x * u.y;
    }
    return a / 2;
}

// Sutherland-Hodgman: the part of subject inside the convex clockwise clip polygon.
Poly ConvexIntersection(Poly subject, const Poly& clip) {
    // Each clip edge trims what the edges before it left over, and the loop ends early once
    // nothing remains.
    for (size_t e = 0; e < clip.size() && !subject.empty(); ++e) {
        const P2 a = clip[e], b = clip[(e + 1) % clip.size()];
        // Positive on the inner side of the edge: for the edge from (0,0) to (10,0), the point
        // (5,1) below it gives 10.
        auto side = [&](const P2& p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
        Poly out;
        for (size_t i = 0; i < subject.size(); ++i) {
            const P2 cur = subject[i], nxt = subject[(i + 1) % subject.size()];
            const double sc = side(cur), sn = side(nxt);
            // A point exactly on the edge counts as inside, so shapes that only touch can leave
            // points or lines without area.
            if (sc >= 0) out.push_back(cur);
            if ((sc >= 0) != (sn >= 0)) {
                // The two signs differ here, so the divisor cannot be zero. With sc = 3 and sn =
                // -1, the crossing lies at t = 0.75 of the way to the next corner.
                const double t = sc / (sc - sn);
                out.push_back({cur.x + (nxt.x - cur.x) * t, cur.y + (nxt.y - cur.y) * t});
            }
        }
        subject = out;
    }
    // The result can hold repeated points, which add no area, or fewer than three points, which
    // callers must check for.
    return subject;
}

Poly QuadPoly(const Quad& q) {
    Poly p;
    for (int i = 0; i < 4; ++i) p.push_back({q.GetVertex(i).x, q.GetVertex(i).y});
    return p;
}

// How far p lies outside the convex clockwise polygon (0 when inside).
double Outside(const Poly& poly, const P2& p) {
    double worst = 0;
    for (size_t e = 0; e < poly.size(); ++e) {
        const P2 a = poly[e], b = poly[(e + 1) % poly.size()];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        // A quad of zero width has edges without length, and dividing by that length would fail.
        // Its two long edges still measure the distance from its line.
        if (len < 1e-12) continue;
        // The distance is positive on the inner side, so only negative values raise the result.
        // With the corners in the opposite order, inner points would count as outside.
        const double d = ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / len;
        worst = std::max(worst, -d);
    }
    return worst;
}

// Pieces are simply added, so an overlap makes the sum too large and a gap makes it too small.
// Comparing this one number with the expected area finds both.
double OutputArea(const VertexFans& out) {
    double area = 0;
    if (out.whole) area += SignedArea(QuadPoly(*out.whole));
    for (const VertexFans::Fan& fan : out.fans) {
        Poly p;
        for (const Vertex& v : fan) p.push_back({v.x, v.y});
        // One or two vertices enclose nothing.
        if (p.size() >= 3) area += SignedArea(p);
    }
    return area;
}

std::vector<Vertex> OutputVertices(const VertexFans& out) {
    std::vector<Vertex> all;
    if (out.whole)
        for (int i = 0; i < 4; ++i) all.push_back(out.whole->GetVertex(i));
    for (const VertexFans::Fan& fan : out.fans)
        for (const Vertex& v : fan) all.push_back(v);
    return all;
}

// By default the texture spans 0 to 1 over the rectangle, so a texture coordinate reads directly
// as the fraction of the width or height.
Quad Rect(float x, float y, float w, float h, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
    Quad q(Rectf(x, y, w, h));
    q.SetTexCoords(u0, v0, u1, v1);
    return q;
}

}  // namespace

TEST(ClippingTest, RectangleFastPaths) {
    ClipShape clip;
    clip.SetRectangle(Rectf(0, 0, 100, 100));
    // The same output serves several calls, which also shows that each ClipQuad replaces the
    // result of the one before.
    VertexFans out;

    const Quad inside = Rect(0, 0, 100, 100);  // touching edges is still inside
    EXPECT_EQ(ClassifyQuad(inside, clip), eClipInside);
    ClipQuad(inside, clip, out, kClipColor | kClipTexCoords);
    ASSERT_TRUE(out.whole);
    EXPECT_TRUE(out.fans.IsEmpty());

    // The quad spans x from 50 to 150 and the clip ends at 100. Half the width remains, so u ends
    // at 0.5, while v still reaches 1 because nothing is cut from the height.
    const Quad half = Rect(50, 10, 100, 20);
    EXPECT_EQ(ClassifyQuad(half, clip), eClipPartial);
    ClipQuad(half, clip, out, kClipColor | kClipTexCoords);
    ASSERT_TRUE(out.whole);
    EXPECT_EQ(out.whole->GetBounds(), Rectf(50, 10, 50, 20));
    EXPECT_FLOAT_EQ(out.whole->GetVertex(0).u, 0.0f);
    EXPECT_FLOAT_EQ(out.whole->GetVertex(1).u, 0.5f);
    EXPECT_FLOAT_EQ(out.whole->GetVertex(2).u, 0.5f);
    EXPECT_FLOAT_EQ(out.whole->GetVertex(2).v, 1.0f);

    const Quad outside = Rect(150, 0, 10, 10);
    EXPECT_EQ(ClassifyQuad(outside, clip), eClipHidden);
    ClipQuad(outside, clip, out, kClipColor | kClipTexCoords);
    EXPECT_TRUE(out.IsEmpty());

    const Quad flat = Rect(10, 10, 0, 10);
    ClipQuad(flat, clip, out, kClipColor);
    // Only the area is checked for a quad of zero width, so the test accepts either an empty
    // result or a flat one.
    EXPECT_EQ(OutputArea(out), 0.0);

    // A shape that was never given a rectangle lets nothing through; it does not mean unlimited
    // drawing.
    ClipShape empty;
    EXPECT_EQ(ClassifyQuad(Rect(10, 10, 5, 5), empty), eClipHidden);
}

TEST(ClippingTest, PlainRectangleCutInsideGetsInterpolatedColours) {
    ClipShape clip;
    clip.SetRectangle(Rectf(25, 25, 50, 50));
    Quad q = Rect(0, 0, 100, 100);
    q.SetColor(Color(1.0f, 0.0f, 0.0f, 0.0f));
    VertexFans out;
    ClipQuad(q, clip, out, kClipColor | kClipTexCoords);
    ASSERT_TRUE(out.whole);
    // The left cut is at 25 of 100 and the bottom one at 75 of 100, and the texture coordinates
    // follow these fractions.
    EXPECT_FLOAT_EQ(out.whole->GetVertex(0).u, 0.25f);
    EXPECT_FLOAT_EQ(out.whole->GetVertex(2).v, 0.75f);
    // The quad has a single colour, so a corner made by the cut must come out with exactly that
    // colour.
    EXPECT_EQ(out.whole->GetVertex(1).color, q.GetVertex(0).color);
}

TEST(ClippingTest, MirroredClipShapesStillClip) {
    // A clip rectangle pushed under a mirroring transform keeps its area.
    ClipShape clip;
    clip.SetRectangle(Rectf(0, 0, 10, 10));
    // The matrix maps x to -x, so the span from 0 to 10 becomes -10 to 0. The rectangle must be
    // stored again with its left edge first and a positive width.
    clip.Transform(Matrix3x3(-1.0f, 1.0f, 1.0f));
    ASSERT_TRUE(clip.whole);
    EXPECT_EQ(*clip.whole, Rectf(-10, 0, 10, 10));
    VertexFans out;
    const Quad q = Rect(-5, 0, 10, 10);
    EXPECT_EQ(ClassifyQuad(q, clip), eClipPartial);
    ClipQuad(q, clip, out, kClipTexCoords);
    // The quad covers x from -5 to 5, of which -5 to 0 lies in the clip: 5 by 10 gives 50.
    EXPECT_NEAR(OutputArea(out), 50.0, 1e-4);

    // The fans alone (rectangle form dropped by a rotation) stay clockwise too.
    ClipShape rotated;
    rotated.SetRectangle(Rectf(0, 0, 10, 10));
    Matrix3x3 m;
    m.SetLocalTransform(0, 0, Pointf(), 0.3f, -1, 1, 0, 0);
    rotated.Transform(m);
    EXPECT_FALSE(rotated.whole);
    // The quad covers the whole turned shape, so the result must have the full area of the shape,
    // 100. Fans left counterclockwise by the mirroring would not give this positive value.
    Quad big = Rect(-50, -50, 100, 100);
    ClipQuad(big, rotated, out, kClipTexCoords);
    EXPECT_NEAR(OutputArea(out), 100.0, 1e-3);
}

TEST(ClippingTest, NestedShapesIntersect) {
    ClipShape a, b, far;
    a.SetRectangle(Rectf(0, 0, 10, 10));
    b.SetRectangle(Rectf(5, 5, 10, 10));
    far.SetRectangle(Rectf(50, 50, 10, 10));
    ClipShapePtr ab = IntersectShapes(a, b);
    ASSERT_TRUE(ab->whole);
    EXPECT_EQ(*ab->whole, Rectf(5, 5, 5, 5));
    EXPECT_TRUE(IntersectShapes(a, far)->IsEmpty());

    ClipShape r;
    r.SetRectangle(Rectf(-5, -5, 10, 10));
    Matrix3x3 rot;
    // An eighth of a turn puts the corners of the square on the axes, about 7.07 from the origin.
    // The part in the first quadrant is a triangle with two such sides, so its area is 7.07 * 7.07
    // / 2 = 25.
    rot.SetLocalTransform(0, 0, Pointf(), 0.7853982f, 1, 1, 0, 0);
    r.Transform(rot);
    ClipShapePtr ar = IntersectShapes(a, r);
    EXPECT_FALSE(ar->whole);
    double area = 0;
    for (const ClipShape::Fan& fan : ar->fans) {
        Poly p;
        for (const Pointf& q : fan) p.push_back({q.x, q.y});
        area += SignedArea(p);
    }
    // A quarter of the rotated square lies in the first quadrant.
    EXPECT_NEAR(area, 25.0, 1e-3);
}

// The two triangles share the edge from (10,0) to (0,10), each lying on its own side of it.
TEST(ClippingTest, TouchingTrianglesShareNoArea) {
    const Pointf a[3] = {Pointf(0, 0), Pointf(10, 0), Pointf(0, 10)};
    const Pointf b[3] = {Pointf(10, 0), Pointf(10, 10), Pointf(0, 10)};
    KXVector<Pointf> out;
    IntersectTriangles(a, b, out);
    Poly p;
    for (const Pointf& q : out) p.push_back({q.x, q.y});
    // The intersection may come back empty or as a flat outline along the shared edge; both count
    // as no area.
    EXPECT_NEAR(p.size() >= 3 ? SignedArea(p) : 0.0, 0.0, 1e-9);
}

TEST(ClippingTest, RotatedQuadAgainstRotatedShapeGivesSeparatedFans) {
    ClipShape clip;
    clip.SetRectangle(Rectf(0, 0, 10, 10));
    Matrix3x3 rot;
    rot.SetLocalTransform(0, 0, Pointf(5, 5), 0.5f, 1, 1, 0, 0);
    clip.Transform(rot);
    Quad q = Rect(3, 3, 10, 10);
    Matrix3x3 qr;
    qr.SetLocalTransform(0, 0, Pointf(8, 8), -0.3f, 1, 1, 0, 0);
    q.Transform(qr);
    VertexFans out;
    ClipQuad(q, clip, out, kClipColor | kClipTexCoords);
    ASSERT_FALSE(out.fans.IsEmpty());
    for (const VertexFans::Fan& fan : out.fans) {
        ASSERT_GE(fan.Count(), 3);
        const Vertex& first = fan[0];
        // Each vertex is compared with its predecessor and with the first one, because a fan forms
        // its triangles from the first vertex and two neighbours. Two vertices are the same point
        // only if both x and y lie within 0.001.
        for (int k = 1; k < fan.Count(); ++k) {
            const Vertex& v = fan[k];
            const Vertex& prev = fan[k - 1];
            EXPECT_FALSE(std::fabs(v.x - first.x) <= 0.001f && std::fabs(v.y - first.y) <= 0.001f);
            EXPECT_FALSE(std::fabs(v.x - prev.x) <= 0.001f && std::fabs(v.y - prev.y) <= 0.001f);
        }
    }
}

TEST(ClippingTest, InsetTrailingEdgesPullsRightAndBottomIn) {
    Quad q(Rectf(0, 0, 10, 10));
    InsetTrailingEdges(q);
    // The top left corner stays, and each right or bottom coordinate moves in by one unit, so 10
    // becomes 9.
    const Pointf expected[4] = {Pointf(0, 0), Pointf(9, 0), Pointf(9, 9), Pointf(0, 9)};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(q.GetPosition(i), expected[i]) << i;
}

TEST(ClippingTest, FanOfAQuadClipsLikeTheQuad) {
    ClipShape clip;
    clip.SetRectangle(Rectf(0, 0, 10, 10));
    // The fans still describe the same square, so the clipping result must not change with the
    // rectangle form gone.
    clip.whole.reset();  // force the triangle path
    VertexFans in;
    VertexFans::Fan& fan = in.AddFan();
    const Quad q = Rect(5, 5, 10, 10);
    for (int i = 0; i < 4; ++i) fan.PushBack(q.GetVertex(i));
    VertexFans out;
    ClipQuadFan(in, clip, out, kClipTexCoords);
    EXPECT_NEAR(OutputArea(out), 25.0, 1e-4);
    VertexFans none;
    // An empty input must also clear the output, which still holds the fans of the call above.
    ClipQuadFan(none, clip, out, kClipTexCoords);
    EXPECT_TRUE(out.IsEmpty());
}

// Thousands of random quads (rotated, mirrored, skewed, degenerate) against
// random rectangles, rotated shapes and nested intersections, checked against
// an independent convex-polygon intersection.
TEST(ClippingTest, RandomQuadsMatchAnIndependentClipper) {
    // The fixed seed repeats the same runs, so the run number in a failure can be found again.
    // Adding or removing a draw shifts the values of every later one.
    std::mt19937 rng(20240611);
    auto uni = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    const int kRuns = 4000;
    int clippedRuns = 0;
    for (int run = 0; run < kRuns; ++run) {
        // The quad: a rectangle under a random transform.
        const bool degenerate = run % 25 == 0;
        const float w = degenerate ? 0.0f : static_cast<float>(uni(0.5, 12));
        const float h = static_cast<float>(uni(0.5, 12));
        const float u0 = static_cast<float>(uni(0, 0.5)), v0 = static_cast<float>(uni(0, 0.5));
        const float u1 = static_cast<float>(uni(0.5, 1)), v1 = static_cast<float>(uni(0.5, 1));
        Quad q = Rect(0, 0, w, h, u0, v0, u1, v1);
        Matrix3x3 m;
        const float sx = static_cast<float>(uni(0.3, 2) * (run % 3 == 0 ? -1 : 1));
        const float sy = static_cast<float>(uni(0.3, 2) * (run % 5 == 0 ? -1 : 1));
        const float kx = run % 7 == 0 ? static_cast<float>(uni(-0.5, 0.5)) : 0.0f;
        const float rot = run % 4 == 0 ? 0.0f : static_cast<float>(uni(-3.2, 3.2));
        // The pivot is the centre of the rectangle, so turning and scaling leave the centre where
        // the position puts it.
        m.SetLocalTransform(static_cast<float>(uni(-10, 10)), static_cast<float>(uni(-10, 10)), Pointf(w / 2, h / 2),
                            rot, sx, sy, kx, 0);
        q.Transform(m);

        // The clip shape: a rectangle, a rotated rectangle, or a nested intersection.
        ClipShape rect;
        rect.SetRectangle(Rectf(static_cast<float>(uni(-12, 5)), static_cast<float>(uni(-12, 5)),
                                static_cast<float>(uni(1, 20)), static_cast<float>(uni(1, 20))));
        ClipShapePtr shape = std::make_shared<ClipShape>(rect);
        const int kind = run % 3;
        if (kind >= 1) {
            ClipShape turned;
            turned.SetRectangle(Rectf(static_cast<float>(uni(-8, 2)), static_cast<float>(uni(-8, 2)),
                                      static_cast<float>(uni(2, 15)), static_cast<float>(uni(2, 15))));
            Matrix3x3 t;
            t.SetLocalTransform(0, 0, Pointf(static_cast<float>(uni(-5, 5)), static_cast<float>(uni(-5, 5))),
                                static_cast<float>(uni(-3.2, 3.2)), run % 2 ? -1.0f : 1.0f, 1, 0, 0);
            turned.Transform(t);
            // Kind 1 uses the turned rectangle alone, and kind 2 its intersection with the plain
            // one.
            shape = kind == 1 ? std::make_shared<ClipShape>(turned) : IntersectShapes(rect, turned);
        }

        // Expected area: the quad against every convex fan of the shape.
        const Poly quadPoly = QuadPoly(q);
        double expected = 0;
        std::vector<Poly> clipPolys;
        // Adding the parts is right only while the fans of a shape do not overlap, since shared
        // area would count twice.
        for (const ClipShape::Fan& fan : shape->fans) {
            Poly cp;
            for (const Pointf& p : fan) cp.push_back({p.x, p.y});
            if (cp.size() < 3) continue;
            clipPolys.push_back(cp);
            const Poly inter = ConvexIntersection(quadPoly, cp);
            if (inter.size() >= 3) expected += SignedArea(inter);
        }

        VertexFans out;
        const int cls = ClassifyQuad(q, *shape);
        // A quad may be reported as hidden only if the second clipper finds practically no common
        // area. Nothing is clipped then, so the other checks are skipped.
        if (cls == eClipHidden) {
            ASSERT_NEAR(expected, 0.0, 1e-3) << "run " << run;
            continue;
        }
        ClipQuad(q, *shape, out, kClipColor | kClipTexCoords);
        ++clippedRuns;
        const double area = OutputArea(out);
        // The allowed error grows with the quad, as positions are floats: 0.1 for an area of 100,
        // but never below 0.001.
        const double tolerance = 1e-3 * std::max(1.0, std::fabs(SignedArea(quadPoly)));
        ASSERT_NEAR(area, expected, tolerance) << "run " << run;

        // Texture coordinates as the affine map of positions: solve from the quad's corners 0, 1, 3.
        const Vertex& k0 = q.GetVertex(0);
        const Vertex& k1 = q.GetVertex(1);
        const Vertex& k3 = q.GetVertex(3);
        // Any point of the quad is corner 0 plus s times the edge to corner 1 plus t times the
        // edge to corner 3. Solving for s and t gives the texture coordinates that the vertex
        // should have.
        const double ax = k1.x - k0.x, ay = k1.y - k0.y, bx = k3.x - k0.x, by = k3.y - k0.y;
        const double det = ax * by - ay * bx;
        for (const Vertex& v : OutputVertices(out)) {
            ASSERT_LE(Outside(quadPoly, {v.x, v.y}), 1e-3) << "run " << run;
            double best = 1e9;
            // A vertex has to lie in at least one fan of the shape, so the smallest distance over
            // all fans counts.
            for (const Poly& cp : clipPolys) best = std::min(best, Outside(cp, {v.x, v.y}));
            ASSERT_LE(best, 1e-3) << "run " << run;
            // The determinant is near zero for a quad without width, where s and t have no unique
            // solution.
            if (std::fabs(det) > 1e-3) {
                const double px = v.x - k0.x, py = v.y - k0.y;
                // With edges (10,0) and (0,5), the point (5,0) from corner 0 gives s = 25 / 50 =
                // 0.5 and t = 0.
                const double s = (px * by - py * bx) / det;
                const double t = (ax * py - ay * px) / det;
                const double eu = k0.u + (k1.u - k0.u) * s + (k3.u - k0.u) * t;
                const double ev = k0.v + (k1.v - k0.v) * s + (k3.v - k0.v) * t;
                ASSERT_NEAR(v.u, eu, 1e-3) << "run " << run;
                ASSERT_NEAR(v.v, ev, 1e-3) << "run " << run;
            }
        }
    }
    // Hidden runs check little, so more than 1000 of the 4000 must get past them for the test to
    // mean something.
    EXPECT_GT(clippedRuns, kRuns / 4);
}
