#pragma once
// Geometric clipping on the processor: quads and fans cut against clip shapes
// (rectangles or sets of clockwise triangle fans), triangle intersection with
// attribute interpolation, and shape-by-shape intersection for nested clips.

#include "engine/core/KXVector.h"
#include "engine/math/Fans_t.h"
#include "engine/math/Point_t.h"
#include "engine/math/Quad.h"
#include "engine/math/Rectangle_t.h"
#include "engine/math/Vertex.h"

namespace KX {

// Which vertex attributes clipping interpolates: both colour bits, both
// texture-coordinate bits; exactly kClipPositionsOnly means positions only.
constexpr int kClipColor = 0x0C;
constexpr int kClipTexCoords = 0x30;
constexpr int kClipPositionsOnly = 3;

// The overlap of two rectangles (sizes may be negative on input); its width or
// height is zero or negative when they do not overlap.
Rectf IntersectRectangles(const Rectf& a, const Rectf& b);

// A new shape: the overlap rectangle when both are rectangles (the empty shape
// when they do not overlap), else the triangle-by-triangle intersection.
ClipShapePtr IntersectShapes(const ClipShape& a, const ClipShape& b);

enum eClipClass {
    eClipInside = 0,   // draw unchanged
    eClipHidden = 1,   // nothing visible
    eClipPartial = 2,  // must be clipped
};
int ClassifyQuad(const Quad& quad, const ClipShape& shape);

// Clips the quad into out (cleared first): a whole quad when it lies inside
// the rectangle, the overlap quad for a plain rectangle against a rectangle,
// else fans. Only the attributes named by mask are interpolated.
void ClipQuad(const Quad& quad, const ClipShape& shape, VertexFans& out, int mask);
// The same for a quad given as the first fan of in (triangles 0-1-2, 0-2-3).
void ClipQuadFan(const VertexFans& in, const ClipShape& shape, VertexFans& out, int mask);

// Axis-aligned, with axis-aligned texture coordinates and one colour.
bool IsPlainRectangle(const Quad& quad);
// Pulls the edges that run left or down in by one unit: for a clockwise
// rectangle, its right and bottom edges.
void InsetTrailingEdges(Quad& quad);

// Every vertex of b on the inner side of (or on) each edge of a.
bool TriangleContains(const Pointf a[3], const Pointf b[3]);

enum eSegmentHit {
    eSegmentNone = 0,
    eSegmentCrossing = 1,
    eSegmentVertex = 2,  // the crossing is p1 itself
};
// Where p1→p2 crosses p3→p4, counting only a second edge that ends on the
// inner side of (or on) the first; end points belong to the next edge.
int IntersectSegments(const Pointf& p1, const Pointf& p2, const Pointf& p3, const Pointf& p4, Pointf& out);

// Appends the intersection polygon of two clockwise triangles to out.
void IntersectTriangles(const Pointf a[3], const Pointf b[3], KXVector<Pointf>& out);
// Appends the part of the vertex triangle inside the clip triangle to out,
// with attributes interpolated as mask asks.
void ClipTriangle(const Vertex a[3], const Pointf b[3], KXVector<Vertex>& out, int mask);

}  // namespace KX
