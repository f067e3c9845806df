/*
 * Cuts quads and triangle fans to a clip shape, and intersects shapes for nested clips. ClipQuad
 * takes the cheapest route that fits: an untouched copy, a resampled rectangle, or ClipCorners,
 * which pairs the source triangles with the shape's triangles. Each pair goes through
 * ClipTriangle, which settles containment first and otherwise traces both boundaries;
 * IntersectShapes does the same with bare points through IntersectTriangles. The emitters decide
 * what is stored for a corner or crossing, so one trace serves both. The triangle tests rely on
 * clockwise order on screen, which Transform restores after a mirroring matrix.
 */
#include "engine/math/Clipping.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.h"

namespace KX {

namespace {

// Applied to x and y separately, in the units of the points: two results for one corner that
// differ by 0.0008 on both axes count as one point.
constexpr float kDuplicateTolerance = 0.001f;
// A trace of two triangles visits at most six corners and six crossings; more
// steps than this means rounding led it astray, and it stops.
constexpr int kMaxTraceSteps = 32;

inline Pointf PositionOf(const Pointf& p) { return p; }
inline Pointf PositionOf(const Vertex& v) { return Pointf(v.x, v.y); }

// A point is dropped when it repeats the fan's first or last point.
template <class T>
bool IsDuplicate(const KXVector<T>& fan, const Pointf& p) {
    if (fan.IsEmpty()) return false;
    // Points arrive in boundary order, so a repeat is expected right after its twin or where the
    // loop closes on the first point; the points between are not compared.
    const Pointf first = PositionOf(fan[0]);
    const Pointf last = PositionOf(fan[fan.Count() - 1]);
    return (std::fabs(p.x - first.x) <= kDuplicateTolerance && std::fabs(p.y - first.y) <= kDuplicateTolerance) ||
           (std::fabs(p.x - last.x) <= kDuplicateTolerance && std::fabs(p.y - last.y) <= kDuplicateTolerance);
}

// With y pointing down, a positive result means b lies clockwise from a: (1, 0) and (0, 1) give 1.
double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

Color LerpColor(const Color& a, const Color& b, float f) {
    return Color(a.alpha + (b.alpha - a.alpha) * f, a.red + (b.red - a.red) * f, a.green + (b.green - a.green) * f,
                 a.blue + (b.blue - a.blue) * f);
}

Color WeightColor(const Color& a, const Color& b, const Color& c, float wa, float wb, float wc) {
    return Color(a.alpha * wa + b.alpha * wb + c.alpha * wc, a.red * wa + b.red * wb + c.red * wc,
                 a.green * wa + b.green * wb + c.green * wc, a.blue * wa + b.blue * wb + c.blue * wc);
}

// Both bits must be set: a mask of 0x04 alone does not interpolate the colour.
bool WantsColor(int mask) { return (mask & kClipColor) == kClipColor; }
bool WantsTexCoords(int mask) { return (mask & kClipTexCoords) == kClipTexCoords; }

// A vertex at p with the attributes of the triangle a, by barycentric weights.
Vertex Barycentric(const Vertex a[3], const Pointf& p, int mask) {
    // Starting from a copy means that attributes the mask leaves out keep the values of corner 0.
    Vertex out = a[0];
    out.x = p.x;
    out.y = p.y;
    if (mask == kClipPositionsOnly) return out;
    const double v0x = a[1].x - a[0].x, v0y = a[1].y - a[0].y;
    const double v1x = a[2].x - a[0].x, v1y = a[2].y - a[0].y;
    const double v2x = p.x - a[0].x, v2y = p.y - a[0].y;
    const double d = Cross(v0x, v0y, v1x, v1y);
    float w1 = 0.0f, w2 = 0.0f;
    // A triangle with no area has no usable weights; both stay 0, which makes w0 equal 1 and gives
    // the point the attributes of corner 0.
    if (std::fabs(d) > kGeometryEpsilon) {
        // Each weight is the area opposite its corner over the whole area. For (0,0), (10,0),
        // (0,10) and p = (2,3), d is 100, w1 is 20/100 = 0.2, w2 is 30/100 = 0.3 and w0 is left
        // with 0.5.
        w1 = static_cast<float>(Cross(v2x, v2y, v1x, v1y) / d);
        w2 = static_cast<float>(Cross(v0x, v0y, v2x, v2y) / d);
    }
    const float w0 = 1.0f - w1 - w2;
    if (WantsColor(mask)) out.color = WeightColor(a[0].color, a[1].color, a[2].color, w0, w1, w2);
    if (WantsTexCoords(mask)) {
        out.u = a[0].u * w0 + a[1].u * w1 + a[2].u * w2;
        out.v = a[0].v * w0 + a[1].v * w1 + a[2].v * w2;
    }
    return out;
}

// A vertex at p on the edge v0→v1, its attributes taken at the fraction along
// the edge (from x, else from y, else the middle), clamped to the edge.
Vertex OnEdge(const Vertex& v0, const Vertex& v1, const Pointf& p, int mask) {
    Vertex out = v0;
    out.x = p.x;
    out.y = p.y;
    if (mask == kClipPositionsOnly) return out;
    float f = 0.5f;
    if (std::fabs(static_cast<double>(v1.x) - v0.x) > kGeometryEpsilon)
        f = (p.x - v0.x) / (v1.x - v0.x);
    else if (std::fabs(static_cast<double>(v1.y) - v0.y) > kGeometryEpsilon)
        f = (p.y - v0.y) / (v1.y - v0.y);
    // Rounding in p can push f slightly past an end, and LerpColor would then extrapolate beyond
    // the two end colours.
    f = std::min(1.0f, std::max(0.0f, f));
    if (WantsColor(mask)) out.color = LerpColor(v0.color, v1.color, f);
    if (WantsTexCoords(mask)) {
        out.u = v0.u + (v1.u - v0.u) * f;
        out.v = v0.v + (v1.v - v0.v) * f;
    }
    return out;
}

// The polygon where two clockwise triangles overlap, traced along their
// boundaries. Emit receives the corners of a, the corners of b and the
// crossings on the edges of a, in boundary order.
template <class Emit>
void TraceIntersection(const Pointf a[3], const Pointf b[3], Emit& emit) {
    // The trace lets i and j grow past 2 to count its progress, so edges are taken modulo 3. A hit
    // here means that b's edge enters a across edge i; bTest is the mirror case, a's edge entering
    // b.
    auto aTest = [&](int i, int j, Pointf& p) {
        return IntersectSegments(a[i % 3], a[(i + 1) % 3], b[j % 3], b[(j + 1) % 3], p);
    };
    auto bTest = [&](int j, int i, Pointf& p) {
        return IntersectSegments(b[j % 3], b[(j + 1) % 3], a[i % 3], a[(i + 1) % 3], p);
    };

    // The search wants a true crossing, not a vertex hit. The side to follow first is the one
    // whose edge is being entered, so the first step finds this same crossing again and emits it.
    int startJ = -1, startI = -1;
    bool followB = false;
    for (int j = 0; j < 3 && startJ < 0; ++j) {
        for (int i = 0; i < 3; ++i) {
            Pointf p;
            const int ra = aTest(i, j, p);
            const int rb = bTest(j, i, p);
            if (ra == eSegmentCrossing || rb == eSegmentCrossing) {
                startJ = j;
                startI = i;
                followB = rb == eSegmentCrossing;
                break;
            }
        }
    }
    if (startJ < 0) return;  // disjoint

    int j = startJ, i = startI;
    // The walk ends once both indices have advanced at least three edges from the start, which is
    // a full turn of each triangle.
    for (int step = 0; step < kMaxTraceSteps && !(j - startJ > 2 && i - startI > 2); ++step) {
        bool switched = false;
        Pointf p;
        if (followB) {
            for (int m = 0; m < 3; ++m) {
                // While following b, look for the edge of a that enters b across edge j; from
                // there on a is the inner boundary. Trying three values of m covers each edge of a
                // once, starting at the current one.
                const int r = bTest(j, i + m, p);
                if (r == eSegmentNone) continue;
                // The crossing is named by its edge of a even while b is followed, because only a
                // carries attributes to interpolate. A vertex hit changes sides without emitting a
                // point.
                if (r == eSegmentCrossing) emit.Crossing((i + m) % 3, p);
                i += m;
                // The edge just crossed is finished, so the next search on b begins with the edge
                // after it and comes back to this one last.
                ++j;
                followB = false;
                switched = true;
                break;
            }
            if (!switched) {
                // Nothing entered across this edge, so its end corner also belongs to the overlap
                // and the walk continues along the same triangle.
                emit.CornerB((j + 1) % 3);
                ++j;
            }
        } else {
            for (int m = 0; m < 3; ++m) {
                const int r = aTest(i, j + m, p);
                if (r == eSegmentNone) continue;
                if (r == eSegmentCrossing) emit.Crossing(i % 3, p);
                j += m;
                ++i;
                followB = true;
                switched = true;
                break;
            }
            if (!switched) {
                emit.CornerA((i + 1) % 3);
                ++i;
            }
        }
    }
}

// Holds references to the caller's triangles and fan, so it must not outlive the call that built
// it. Bare points have no attributes, hence the edge number is ignored.
struct PointEmitter {
    const Pointf* a;
    const Pointf* b;
    KXVector<Pointf>& out;
    void Add(const Pointf& p) {
        if (!IsDuplicate(out, p)) out.PushBack(p);
    }
    void CornerA(int k) { Add(a[k]); }
    void CornerB(int k) { Add(b[k]); }
    void Crossing(int /*edgeOfA*/, const Pointf& p) { Add(p); }
};

// Corners of a are copied with their own attributes, corners of b are weighted from the whole
// triangle a, and crossings are interpolated along one edge of a. The duplicate test comes before
// the interpolation, so dropped points cost none.
struct VertexEmitter {
    const Vertex* a;
    const Pointf* b;
    KXVector<Vertex>& out;
    int mask;
    void Add(const Vertex& v) {
        if (!IsDuplicate(out, Pointf(v.x, v.y))) out.PushBack(v);
    }
    void CornerA(int k) { Add(a[k]); }
    void CornerB(int k) {
        if (!IsDuplicate(out, b[k])) out.PushBack(Barycentric(a, b[k], mask));
    }
    void Crossing(int edgeOfA, const Pointf& p) {
        if (!IsDuplicate(out, p)) out.PushBack(OnEdge(a[edgeOfA], a[(edgeOfA + 1) % 3], p, mask));
    }
};

void Positions(const Vertex v[3], Pointf out[3]) {
    for (int k = 0; k < 3; ++k) out[k] = Pointf(v[k].x, v[k].y);
}

// Clips the triangles (0,1,2) and (0,2,3) of a quad's corners against every
// triangle of the shape, one output fan per piece.
void ClipCorners(const Vertex corners[4], int cornerCount, const ClipShape& shape, VertexFans& out, int mask) {
    // Callers pass at least three corners; with three, only the triangle (0,1,2) exists and
    // corners[3] is not read.
    const int triangles = cornerCount >= 4 ? 2 : 1;
    for (int t = 0; t < triangles; ++t) {
        const Vertex tri[3] = {corners[0], corners[t + 1], corners[t + 2]};
        for (const ClipShape::Fan& fan : shape.fans) {
            for (int k = 1; k + 1 < fan.Count(); ++k) {
                const Pointf clip[3] = {fan[0], fan[k], fan[k + 1]};
                // The reference is good only until the next fan is added, so it is fetched anew
                // for each pair. A rectangle's two triangles against a quad's two give at most
                // four pieces.
                KXVector<Vertex>& piece = out.NextFan();
                ClipTriangle(tri, clip, piece, mask);
                // A piece of fewer than three points covers nothing: its fan is reused.
                if (piece.Count() < 3) piece.Clear();
            }
        }
    }
    // If the last pair left nothing, its cleared fan is still at the end and would make HasFans
    // true for an empty result.
    out.DropEmptyLast();
}

// Attributes of the source quad at (x, y) inside its bounds q.
Vertex SampleQuad(const Quad& quad, const Rectf& q, float x, float y, int mask) {
    // A zero-sized side gives the fraction 0 and not a division by zero.
    const float fx = q.width != 0.0f ? (x - q.x) / q.width : 0.0f;
    const float fy = q.height != 0.0f ? (y - q.y) / q.height : 0.0f;
    const Vertex& v0 = quad.GetVertex(0);
    const Vertex& v1 = quad.GetVertex(1);
    const Vertex& v2 = quad.GetVertex(2);
    const Vertex& v3 = quad.GetVertex(3);
    // Exact comparison is intended: a corner that was not cut keeps its source attributes bit for
    // bit, with no interpolation error.
    const bool xEnd = fx == 0.0f || fx == 1.0f;
    const bool yEnd = fy == 0.0f || fy == 1.0f;
    Vertex out;
    const Pointf p(x, y);
    if (xEnd && yEnd) {
        out = fy == 0.0f ? (fx == 0.0f ? v0 : v1) : (fx == 0.0f ? v3 : v2);
        out.x = x;
        out.y = y;
        return out;
    }
    if (yEnd) return fy == 0.0f ? OnEdge(v0, v1, p, mask) : OnEdge(v3, v2, p, mask);
    if (xEnd) return fx == 0.0f ? OnEdge(v0, v3, p, mask) : OnEdge(v1, v2, p, mask);
    // The diagonal from corner 0 to corner 2 is the same split that ClipCorners uses. At fx =
    // 0.75, fy = 0.25 the point lies in (0,1,2), with weights 0.25, 0.5 and 0.25.
    if (fx > fy) {
        const Vertex tri[3] = {v0, v1, v2};
        return Barycentric(tri, p, mask);
    }
    const Vertex tri[3] = {v0, v2, v3};
    return Barycentric(tri, p, mask);
}

// Shared edges count as inside, and q may have no size while r may not. Extents are measured from
// r's origin: q from 10 with width 20 in r from 5 with width 30 gives 5 + 20 <= 30.
bool InsideRectangle(const Rectf& q, const Rectf& r) {
    return r.width > 0.0f && r.height > 0.0f && q.width >= 0.0f && q.height >= 0.0f && q.x >= r.x && q.y >= r.y &&
           q.x - r.x + q.width <= r.width && q.y - r.y + q.height <= r.height;
}

// Strict comparisons, so touching is no overlap: q from 0 to 10 against r starting at 10 gives 0.
// A q of zero width can still pass, which is why ClipQuad also checks the overlap's size.
bool OverlapsRectangle(const Rectf& q, const Rectf& r) {
    return r.width > 0.0f && r.height > 0.0f && q.width >= 0.0f && q.height >= 0.0f && q.x - r.x + q.width > 0.0f &&
           q.y - r.y + q.height > 0.0f && r.width > q.x - r.x && r.height > q.y - r.y;
}

}  // namespace

// --- clip shape operations ---

template <>
void Fans_t<Pointf, Rectf>::SetRectangle(const Rectf& rect) {
    // Kept with a non-negative size: the fast paths test positive sizes, and a
    // rectangle given by its far corner is the same area.
    const Rectf r = rect.Normalized();
    // r is already a separate copy, so rect may even refer to the rectangle being overwritten
    // here.
    if (whole)
        *whole = r;
    else
        whole = std::make_unique<Rectf>(r);
    fans.Resize(1);
    Fan& fan = fans[0];
    fan.Resize(4);
    fan[0] = Pointf(r.x, r.y);
    fan[1] = Pointf(r.x + r.width, r.y);
    fan[2] = Pointf(r.x + r.width, r.y + r.height);
    fan[3] = Pointf(r.x, r.y + r.height);
}

template <>
void Fans_t<Pointf, Rectf>::Transform(const Matrix3x3& matrix) {
    // Row by row: x' = m[0]x + m[1]y + m[2] and y' = m[3]x + m[4]y + m[5]. With m[1] and m[3] zero
    // the axes stay apart and the rectangle can be kept; a quarter turn drops it too. Scaling x by
    // -2 and moving by 10 turns x = 1, width 3 into 8 and -6, normalized to 2 and 6.
    const float* m = matrix.m;
    if (whole && m[1] == 0.0f && m[3] == 0.0f)
        *whole = Rectf(m[0] * whole->x + m[2], m[4] * whole->y + m[5], m[0] * whole->width, m[4] * whole->height)
                     .Normalized();
    else
        whole.reset();
    for (Fan& fan : fans) {
        for (Pointf& p : fan) Matrix3x3::TransformPoint(p, matrix);
    }
    // A mirroring transform turns clockwise fans counter-clockwise, which every
    // inside test would read as outside: restore the order, keeping each fan's
    // first point so that it stands for the same triangles.
    if (static_cast<double>(m[0]) * m[4] - static_cast<double>(m[1]) * m[3] < 0.0) {
        for (Fan& fan : fans) {
            // Points p0, p1, p2, p3 become p0, p3, p2, p1, so the triangles still share the
            // diagonal p0 to p2.
            if (fan.Count() > 2) std::reverse(fan.begin() + 1, fan.end());
        }
    }
}

template <>
bool Fans_t<Pointf, Rectf>::Contains(const Pointf& point) const {
    for (const Fan& fan : fans) {
        for (int k = 1; k + 1 < fan.Count(); ++k) {
            const Pointf tri[3] = {fan[0], fan[k], fan[k + 1]};
            // The point is passed as a triangle collapsed to one spot, which reduces
            // TriangleContains to a test of a single point.
            const Pointf one[3] = {point, point, point};
            if (TriangleContains(tri, one)) return true;
        }
    }
    return false;
}

template <>
Rectf Fans_t<Pointf, Rectf>::GetBounds() const {
    bool any = false;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const Fan& fan : fans) {
        for (const Pointf& p : fan) {
            if (!any) {
                // The first point seeds both limits; starting from the zeros would stretch the box
                // of a distant shape to the origin.
                minX = maxX = p.x;
                minY = maxY = p.y;
                any = true;
            } else {
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
        }
    }
    return Rectf(minX, minY, maxX - minX, maxY - minY);
}

// --- rectangles and shapes ---

Rectf IntersectRectangles(const Rectf& a, const Rectf& b) {
    // Disjoint spans come out negative: 0 to 10 against 15 to 20 gives x = 15 and width 10 - 15 =
    // -5, which callers must test for.
    const float x = std::max(a.Left(), b.Left());
    const float y = std::max(a.Top(), b.Top());
    return Rectf(x, y, std::min(a.Right(), b.Right()) - x, std::min(a.Bottom(), b.Bottom()) - y);
}

ClipShapePtr IntersectShapes(const ClipShape& a, const ClipShape& b) {
    auto result = std::make_shared<ClipShape>();
    if (a.whole && b.whole) {
        const Rectf r = IntersectRectangles(*a.whole, *b.whole);
        // Rectangles that merely touch leave the result as the empty shape, which clips everything
        // away. The pointer returned is not null in that case.
        if (r.width > 0.0f && r.height > 0.0f) result->SetRectangle(r);
        return result;
    }
    if (!a.HasFans() || !b.HasFans()) return result;
    for (const ClipShape::Fan& fa : a.fans) {
        for (int ka = 1; ka + 1 < fa.Count(); ++ka) {
            const Pointf ta[3] = {fa[0], fa[ka], fa[ka + 1]};
            for (const ClipShape::Fan& fb : b.fans) {
                for (int kb = 1; kb + 1 < fb.Count(); ++kb) {
                    const Pointf tb[3] = {fb[0], fb[kb], fb[kb + 1]};
                    KXVector<Pointf>& piece = result->NextFan();
                    IntersectTriangles(ta, tb, piece);
                    if (piece.Count() < 3) piece.Clear();
                }
            }
        }
    }
    result->DropEmptyLast();
    return result;
}

// --- quads against shapes ---

int ClassifyQuad(const Quad& quad, const ClipShape& shape) {
    const Rectf& q = quad.GetBounds();
    if (shape.whole) {
        const Rectf& r = *shape.whole;
        // The bounds enclose the quad, so this answer also holds for a rotated one. The overlap
        // test below needs a plain rectangle, whose bounds are its exact area.
        if (InsideRectangle(q, r)) return eClipInside;
        if (IsPlainRectangle(quad)) return OverlapsRectangle(q, r) ? eClipPartial : eClipHidden;
    }
    if (q.width <= 0.0f || q.height <= 0.0f || !shape.HasFans()) return eClipHidden;
    // Partial is a cautious answer here: the quad may miss the shape altogether, and ClipQuad then
    // produces no fans.
    return eClipPartial;
}

void ClipQuad(const Quad& quad, const ClipShape& shape, VertexFans& out, int mask) {
    // Clearing comes first, so quad must not be the one owned by out.
    out.Clear();
    const Rectf& q = quad.GetBounds();
    if (shape.whole) {
        const Rectf& r = *shape.whole;
        if (InsideRectangle(q, r)) {
            out.whole = std::make_unique<Quad>(quad);
            return;
        }
        if (IsPlainRectangle(quad)) {
            const Rectf o = IntersectRectangles(q, r);
            if (!(o.width > 0.0f && o.height > 0.0f) || !OverlapsRectangle(q, r)) return;
            auto clipped = std::make_unique<Quad>(quad);
            const float xs[4] = {o.x, o.x + o.width, o.x + o.width, o.x};
            const float ys[4] = {o.y, o.y, o.y + o.height, o.y + o.height};
            Vertex corners[4];
            // For a quad from x = 0 with width 100 and u from 0 to 1, a clip starting at 25
            // samples the left corners at fraction 0.25, so u starts at 0.25 and the texture stays
            // in place.
            for (int k = 0; k < 4; ++k) corners[k] = SampleQuad(quad, q, xs[k], ys[k], mask);
            for (int k = 0; k < 4; ++k) clipped->EditVertex(k) = corners[k];
            out.whole = std::move(clipped);
            return;
        }
    }
    if (q.width <= 0.0f || q.height <= 0.0f || !shape.HasFans()) return;
    const Vertex corners[4] = {quad.GetVertex(0), quad.GetVertex(1), quad.GetVertex(2), quad.GetVertex(3)};
    ClipCorners(corners, 4, shape, out, mask);
}

void ClipQuadFan(const VertexFans& in, const ClipShape& shape, VertexFans& out, int mask) {
    // in and out must be different objects, since the source fan would be gone after this.
    out.Clear();
    if (in.fans.IsEmpty() || in.fans[0].Count() < 3 || !shape.HasFans()) return;
    const VertexFans::Fan& fan = in.fans[0];
    const int n = std::min(fan.Count(), 4);
    Vertex corners[4];
    for (int k = 0; k < n; ++k) corners[k] = fan[k];
    ClipCorners(corners, n, shape, out, mask);
}

bool IsPlainRectangle(const Quad& quad) {
    if (!quad.IsAxisAligned()) return false;
    const Vertex& v0 = quad.GetVertex(0);
    const Vertex& v1 = quad.GetVertex(1);
    const Vertex& v2 = quad.GetVertex(2);
    const Vertex& v3 = quad.GetVertex(3);
    // u may change only across the width and v only down the height. Four corners then describe
    // any cut part exactly; a texture turned by a quarter fails this and is clipped as fans.
    return v0.u == v3.u && v0.v == v1.v && v1.u == v2.u && v2.v == v3.v && v0.color == v1.color &&
           v0.color == v2.color && v0.color == v3.color;
}

void InsetTrailingEdges(Quad& quad) {
    // Normals of the qualifying edges, from the positions before any move.
    Pointf normal[4];
    bool trailing[4];
    for (int e = 0; e < 4; ++e) {
        const Pointf a = quad.GetPosition(e);
        const Pointf b = quad.GetPosition((e + 1) & 3);
        float dx = b.x - a.x, dy = b.y - a.y;
        const float len = std::sqrt(dx * dx + dy * dy);
        if (len > 0.0f) {
            dx /= len;
            dy /= len;
        } else {
            dx = dy = 0.0f;
        }
        // On a clockwise rectangle the right edge (down) and the bottom edge (left) qualify. A
        // zero-length edge has the direction 0, 0 and never does.
        trailing[e] = dx < -0.001f || (std::fabs(dx) <= 0.001f && dy > 0.001f);
        // A quarter turn clockwise on screen points inwards: the right edge (0, 1) gives (-1, 0).
        normal[e] = Pointf(-dy, dx);
    }
    const int order[4] = {1, 2, 3, 0};
    for (int v : order) {
        const int before = (v + 3) & 3;  // the edge that ends at v
        Pointf move(0.0f, 0.0f);
        // A corner takes the moves of both edges that meet there. The square (0,0) to (10,10)
        // becomes (0,0), (9,0), (9,9), (0,9).
        if (trailing[before]) move += normal[before];
        if (trailing[v]) move += normal[v];
        Vertex& vertex = quad.EditVertex(v);
        vertex.x += move.x;
        vertex.y += move.y;
    }
}

// --- triangles ---

bool TriangleContains(const Pointf a[3], const Pointf b[3]) {
    for (int e = 0; e < 3; ++e) {
        for (int k = 0; k < 3; ++k) {
            // A point on an edge's line is accepted, so two equal triangles contain each other.
            const ePointSide side = PointSide(b[k], a[e], a[(e + 1) % 3]);
            if (side == ePointOutside || side == ePointDegenerateOn) return false;
        }
    }
    return true;
}

int IntersectSegments(const Pointf& p1, const Pointf& p2, const Pointf& p3, const Pointf& p4, Pointf& out) {
    const double d1x = static_cast<double>(p2.x) - p1.x, d1y = static_cast<double>(p2.y) - p1.y;
    const double d2x = static_cast<double>(p4.x) - p3.x, d2y = static_cast<double>(p4.y) - p3.y;
    const double den = Cross(d1x, d1y, d2x, d2y);
    // Parallel edges report nothing, even when they lie on top of each other.
    if (std::fabs(den) <= kGeometryEpsilon) return eSegmentNone;
    const double wx = static_cast<double>(p1.x) - p3.x, wy = static_cast<double>(p1.y) - p3.y;
    // s is the fraction along p1→p2 and t along p3→p4. For (0,0)→(10,0) and (4,-3)→(4,5), den is
    // 80, s is 0.4 and t is 0.375, which gives the crossing (4,0).
    const double s = (wy * d2x - wx * d2y) / den;
    const double t = (wy * d1x - wx * d1y) / den;
    constexpr double kEnd = 0.9999999999;
    // The start of an edge counts and its end does not, so a corner shared by two edges is not
    // reported by both.
    if (s < -kGeometryEpsilon || s >= kEnd || t < -kGeometryEpsilon || t >= kEnd) return eSegmentNone;
    // Keeps only entries. In the example above p4 = (4,5) gives 50 and passes; with p3 and p4
    // swapped it gives -30 and is rejected.
    const double side = Cross(static_cast<double>(p1.x) - p4.x, static_cast<double>(p1.y) - p4.y,
                              static_cast<double>(p2.x) - p4.x, static_cast<double>(p2.y) - p4.y);
    if (side < -kGeometryEpsilon) return eSegmentNone;
    if (std::fabs(s) <= kGeometryEpsilon) {
        out = p1;
        return eSegmentVertex;
    }
    out = Pointf(static_cast<float>(p1.x + d1x * s), static_cast<float>(p1.y + d1y * s));
    return eSegmentCrossing;
}

// out should be empty on entry, because new points are compared with those already in it.
// Containment is settled first, since nested triangles have no crossing from which a trace could
// start.
void IntersectTriangles(const Pointf a[3], const Pointf b[3], KXVector<Pointf>& out) {
    PointEmitter emit{a, b, out};
    if (TriangleContains(a, b)) {
        for (int k = 0; k < 3; ++k) emit.Add(b[k]);
        return;
    }
    if (TriangleContains(b, a)) {
        for (int k = 0; k < 3; ++k) emit.Add(a[k]);
        return;
    }
    TraceIntersection(a, b, emit);
}

void ClipTriangle(const Vertex a[3], const Pointf b[3], KXVector<Vertex>& out, int mask) {
    Pointf pa[3];
    Positions(a, pa);
    VertexEmitter emit{a, b, out, mask};
    if (TriangleContains(pa, b)) {
        for (int k = 0; k < 3; ++k) emit.CornerB(k);
        return;
    }
    // The whole triangle is visible, so its corners are copied without interpolation.
    if (TriangleContains(b, pa)) {
        for (int k = 0; k < 3; ++k) emit.CornerA(k);
        return;
    }
    TraceIntersection(pa, b, emit);
}

}  // namespace KX
