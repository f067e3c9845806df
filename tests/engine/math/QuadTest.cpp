/*
 * Checks quads, anchor points and polygons with small shapes whose results can be worked out by
 * hand. A quad is built from a rectangle, changed by a scale, a matrix, a move or a vertex edit,
 * and then asked for bounds, convexity and contained points, so an answer left over from before
 * the change would show. Anchors are resolved against a size before their point is read. Polygons
 * start out closed, and the open cases switch that off first.
 */
#include <gtest/gtest.h>

#include "engine/math/AnchorPoint.h"
#include "engine/math/PolygonF.h"
#include "engine/math/Quad.h"

using namespace KX;

// The vertices run clockwise from the top left whatever the sign of the width: x = 10 with width
// -4 spans 6 to 10, so vertex 0 sits at 6 and vertex 1 at 10.
TEST(QuadTest, RectangleWithNegativeWidthKeepsItsBounds) {
    const Quad q(Rectf(10, 10, -4, 6));
    EXPECT_EQ(q.GetVertex(0).x, 6.0f);
    EXPECT_EQ(q.GetVertex(1).x, 10.0f);
    EXPECT_EQ(q.GetVertex(2).y, 16.0f);
    EXPECT_EQ(q.GetVertex(3).x, 6.0f);
    EXPECT_EQ(q.GetBounds(), Rectf(10, 10, -4, 6));
    EXPECT_TRUE(q.IsAxisAligned());
    EXPECT_EQ(q.GetVertex(2).u, 1.0f);
    EXPECT_EQ(q.GetVertex(3).v, 1.0f);
}

// The half-open rule lets two quads that share an edge never both claim a point on it.
TEST(QuadTest, ContainsTakesLeftAndTopEdgesOnly) {
    const Quad q(Rectf(0, 0, 1, 1));
    EXPECT_TRUE(q.Contains(Pointf(0, 0)));
    EXPECT_TRUE(q.Contains(Pointf(0.5f, 0.5f)));
    EXPECT_FALSE(q.Contains(Pointf(1, 0.5f)));
    EXPECT_FALSE(q.Contains(Pointf(0.5f, 1)));
    EXPECT_FALSE(q.Contains(Pointf(-0.1f, 0.5f)));
}

TEST(QuadTest, MirroringRestoresClockwiseOrder) {
    Quad q(Rectf(0, 0, 10, 10));
    // A negative factor on one axis reverses the winding, which the convexity and edge tests
    // depend on, so the vertices have to be put back in clockwise order.
    q.Scale(Pointf(-1, 1));
    EXPECT_TRUE(q.IsConvex());
    EXPECT_TRUE(q.Contains(Pointf(-5, 5)));
    EXPECT_FALSE(q.Contains(Pointf(5, 5)));

    Quad r(Rectf(0, 0, 10, 20));
    // The three numbers are the diagonal, so this matrix flips y alone and 0..20 becomes -20..0.
    Matrix3x3 mirror(1.0f, -1.0f, 1.0f);
    r.Transform(mirror);
    EXPECT_TRUE(r.IsConvex());
    EXPECT_EQ(r.GetBounds(), Rectf(0, -20, 10, 20));
    EXPECT_TRUE(r.Contains(Pointf(5, -5)));
    // Texture coordinates travel with their corners.
    for (int i = 0; i < 4; ++i) {
        const Vertex& v = r.GetVertex(i);
        EXPECT_FLOAT_EQ(v.u, v.x / 10.0f);
        EXPECT_FLOAT_EQ(v.v, -v.y / 20.0f);
    }
}

TEST(QuadTest, RotatedQuadContainsByEdges) {
    Quad q(Rectf(-1, -1, 2, 2));
    Matrix3x3 rot;
    // An eighth of a turn makes the square a diamond with corners about 1.414 from the centre. (0,
    // 1.3) lies inside it, while (0.9, 0.9) is within the bounds but beyond an edge, since 0.9 +
    // 0.9 is more than 1.414.
    rot.SetLocalTransform(0, 0, Pointf(), 0.7853982f, 1, 1, 0, 0);
    q.Transform(rot);
    EXPECT_FALSE(q.IsAxisAligned());
    EXPECT_TRUE(q.IsConvex());
    EXPECT_TRUE(q.Contains(Pointf(0, 1.3f)));
    EXPECT_FALSE(q.Contains(Pointf(0.9f, 0.9f)));
}

TEST(QuadTest, EditingMarksCachesDirty) {
    Quad q(Rectf(0, 0, 4, 4));
    q.EditVertex(2).x = 8;
    EXPECT_FALSE(q.IsAxisAligned());
    EXPECT_EQ(q.GetBounds().width, 8.0f);
    q.Translate(Pointf(1, 2));
    EXPECT_EQ(q.GetBounds(), Rectf(1, 2, 8, 4));
    // Scaling works from the origin, so the position doubles along with the size.
    q.Scale(Pointf(2, 2));
    EXPECT_EQ(q.GetBounds(), Rectf(2, 4, 16, 8));
}

TEST(QuadTest, ColoursAndTextureMapping) {
    Quad q(Rectf(0, 0, 1, 1));
    q.SetColor(Color(0.5f, 1, 1, 1));
    q.MultiplyColor(Color(1.0f, 0.5f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(q.GetVertex(0).color.red, 0.5f);
    EXPECT_FLOAT_EQ(q.GetVertex(3).color.alpha, 0.5f);
    // The region spans u 0.5 to 1 and v 0.25 to 0.75; the horizontal flip gives the left corners
    // the larger u.
    q.MapTexCoords(Rectf(0.5f, 0.25f, 0.5f, 0.5f), true, false);
    EXPECT_FLOAT_EQ(q.GetVertex(0).u, 1.0f);  // flipped
    EXPECT_FLOAT_EQ(q.GetVertex(1).u, 0.5f);
    EXPECT_FLOAT_EQ(q.GetVertex(2).v, 0.75f);
}

TEST(AnchorPointTest, ResolvesNamedKinds) {
    AnchorPoint a(AnchorPoint::Center);
    // Half of 101 by 51 is 50.5 by 25.5, which roundDown, on by default, cuts to whole pixels. The
    // fixed point further down keeps its fractions.
    a.Resolve(101, 51);
    EXPECT_EQ(a.GetPoint(), Pointf(50, 25));
    a.roundDown = false;
    a.Resolve(101, 51);
    EXPECT_EQ(a.GetPoint(), Pointf(50.5f, 25.5f));
    AnchorPoint c(3.7f, 2.2f);
    c.Resolve(100, 100);
    EXPECT_EQ(c.GetPoint(), Pointf(3.7f, 2.2f));
    AnchorPoint br(AnchorPoint::BottomRight);
    br.Resolve(30, 40);
    EXPECT_EQ(br.GetPoint(), Pointf(30, 40));

    AnchorPoint l1(AnchorPoint::Left), l2(AnchorPoint::Left);
    // For a named kind the stored coordinates don't count in a comparison; for fixed points they
    // do.
    l1.x = 4;
    EXPECT_FALSE(l1 != l2);
    EXPECT_TRUE(AnchorPoint(1, 2) != AnchorPoint(1, 3));
    EXPECT_EQ(AnchorPoint::KindFromName("bottom"), AnchorPoint::Bottom);
    EXPECT_EQ(AnchorPoint::KindFromName("Bottom"), -1);
}

TEST(PolygonFTest, SegmentsPerimeterAndReverse) {
    PolygonF p;
    p.AddPoint(0, 0);
    p.AddPoint(3, 0);
    p.AddPoint(3, 4);
    EXPECT_EQ(p.GetSegmentCount(), 3);
    EXPECT_FLOAT_EQ(p.GetPerimeter(), 12.0f);
    p.SetClosed(false);
    EXPECT_EQ(p.GetSegmentCount(), 2);
    EXPECT_FLOAT_EQ(p.GetPerimeter(), 7.0f);
    EXPECT_EQ(p.WrapIndex(4), 1);
    p.Reverse();
    EXPECT_EQ(p.GetPoint(0).y, 4.0f);
}

TEST(PolygonFTest, SubdividePathUsesWholeNeighbourDifferences) {
    PolygonF p;
    p.SetClosed(false);
    p.AddPoint(0, 0);
    p.AddPoint(10, 0);
    p.AddPoint(20, 0);
    // The expected values fit a cubic Hermite curve with zero tangents at both ends and the whole
    // difference 20 - 0 in the middle: 5 + (0 - 20) / 8 = 2.5. Half the difference would give
    // 3.75.
    SubdividePath(p, 2, true);
    const float expected[] = {0, 2.5f, 10, 17.5f, 20};
    ASSERT_EQ(p.GetPointCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(p.GetPoint(i).x, expected[i]) << i;
        EXPECT_FLOAT_EQ(p.GetPoint(i).y, 0.0f);
    }
    EXPECT_FALSE(p.IsClosed());

    // A closed square: the closing edge stays as it is, the given points stay.
    PolygonF sq;
    sq.AddPoint(0, 0);
    sq.AddPoint(10, 0);
    sq.AddPoint(10, 10);
    sq.AddPoint(0, 10);
    PolygonF out;
    // Three edges of four steps each plus the final point make 13, with the given corners at
    // indices 0, 4, 8 and 12.
    SubdividePath(sq, out, 0, 3, 4, false);
    ASSERT_EQ(out.GetPointCount(), 3 * 4 + 1);
    EXPECT_TRUE(out.IsClosed());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(out.GetPoint(i * 4).x, sq.GetPoint(i).x);
        EXPECT_EQ(out.GetPoint(i * 4).y, sq.GetPoint(i).y);
    }
    // With steps 1 nothing is added.
    SubdividePath(sq, 1, false);
    EXPECT_EQ(sq.GetPointCount(), 4);
}
