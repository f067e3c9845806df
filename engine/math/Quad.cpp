/*
 * Keeps four corners together with lazily computed bounds, axis-aligned and convex answers. A
 * change either updates a cached answer directly, when the new one follows from the old, or marks
 * it dirty so that the next getter recomputes it from the corners. The convex test also tells the
 * winding, since it accepts only clockwise order. Transform uses this to notice mirroring and
 * restore the order, which Contains relies on for its edge tests.
 */
#include "engine/math/Quad.h"

#include <algorithm>
#include <utility>

#include "engine/math/MathUtil.h"

namespace KX {

void Quad::SetRectangle(const Rectf& rect) {
    const float left = rect.Left();
    const float right = rect.Right();
    const float top = rect.Top();
    const float bottom = rect.Bottom();
    // The sorted edges keep the corners clockwise even for a negative width or height.
    const float xs[4] = {left, right, right, left};
    const float ys[4] = {top, top, bottom, bottom};
    for (int i = 0; i < 4; ++i) {
        m_vertices[i].x = xs[i];
        m_vertices[i].y = ys[i];
    }
    SetTexCoords(0.0f, 0.0f, 1.0f, 1.0f);
    m_bounds = rect;
    m_axisAligned = true;
    m_convex = true;
    m_boundsDirty = m_axisAlignedDirty = m_convexDirty = false;
}

void Quad::Reset() {
    for (Vertex& v : m_vertices) v = Vertex();
    m_bounds = Rectf();
    // Four equal corners pass both tests, so these answers can be stored without computing them.
    m_axisAligned = true;
    m_convex = true;
    m_boundsDirty = m_axisAlignedDirty = m_convexDirty = false;
}

void Quad::SetColor(const Color& color) {
    for (Vertex& v : m_vertices) v.color = color;
}

void Quad::MultiplyColor(const Color& color) {
    if (color == Color::White) return;
    // Most quads carry one colour: tint it once.
    const Color& first = m_vertices[0].color;
    if (first == m_vertices[1].color && first == m_vertices[2].color && first == m_vertices[3].color) {
        // Computed before the loop, because first refers to vertex 0's colour, which the loop
        // overwrites.
        const Color tinted = first == Color::White ? color : first * color;
        for (Vertex& v : m_vertices) v.color = tinted;
        return;
    }
    for (Vertex& v : m_vertices) v.color = v.color * color;
}

void Quad::SetTexCoords(float left, float top, float right, float bottom) {
    m_vertices[0].u = left;
    m_vertices[0].v = top;
    m_vertices[1].u = right;
    m_vertices[1].v = top;
    m_vertices[2].u = right;
    m_vertices[2].v = bottom;
    m_vertices[3].u = left;
    m_vertices[3].v = bottom;
}

void Quad::MapTexCoords(const Rectf& rect, bool flipH, bool flipV) {
    for (Vertex& v : m_vertices) {
        float u = flipH ? 1.0f - v.u : v.u;
        float w = flipV ? 1.0f - v.v : v.v;
        v.u = rect.x + rect.width * u;
        v.v = rect.y + rect.height * w;
    }
}

void Quad::Translate(const Pointf& offset) {
    for (Vertex& v : m_vertices) {
        v.x += offset.x;
        v.y += offset.y;
    }
    // Dirty bounds are left alone, as they will be rebuilt from the moved corners anyway.
    if (!m_boundsDirty) {
        m_bounds.x += offset.x;
        m_bounds.y += offset.y;
    }
}

void Quad::Scale(const Pointf& factors) {
    for (Vertex& v : m_vertices) {
        v.x *= factors.x;
        v.y *= factors.y;
    }
    // Without a negative factor nothing is mirrored, so bounds that are up to date can be scaled
    // in step with the corners.
    if (factors.x >= 0.0f && factors.y >= 0.0f) {
        if (!m_boundsDirty) {
            m_bounds.x *= factors.x;
            m_bounds.y *= factors.y;
            m_bounds.width *= factors.x;
            m_bounds.height *= factors.y;
        }
        return;
    }
    const bool wasConvex = IsConvex();
    m_convexDirty = true;
    if (wasConvex && !IsConvex()) ReverseWinding();
    m_boundsDirty = true;
    m_axisAlignedDirty = true;
}

void Quad::Transform(const Matrix3x3& matrix) {
    // Must be read before the corners move: a dirty cache would otherwise be tested on the new
    // positions.
    const bool wasConvex = IsConvex();
    for (Vertex& v : m_vertices) {
        const float x = v.x;
        const float y = v.y;
        v.x = matrix.m[0] * x + matrix.m[1] * y + matrix.m[2];
        v.y = matrix.m[3] * x + matrix.m[4] * y + matrix.m[5];
    }
    // An affine map keeps a convex quad convex and flips its winding exactly
    // when it mirrors; only a collapsing map needs the full test.
    const double det = static_cast<double>(matrix.m[0]) * matrix.m[4] - static_cast<double>(matrix.m[1]) * matrix.m[3];
    const bool affine = matrix.m[6] == 0.0f && matrix.m[7] == 0.0f && matrix.m[8] == 1.0f;
    if (affine && wasConvex && det > 0.0) {
        m_convex = true;
        m_convexDirty = false;
    } else {
        m_convexDirty = true;
        // Scaling x by -1 turns a clockwise square counter-clockwise; the test then fails and
        // swapping corners 1 and 3 makes it clockwise again.
        if (wasConvex && !IsConvex()) ReverseWinding();
    }
    m_boundsDirty = true;
    m_axisAlignedDirty = true;
}

void Quad::ReverseWinding() {
    std::swap(m_vertices[1], m_vertices[3]);
    // A cached false cannot simply be flipped, since the quad may be a reversed convex one or a
    // bent one; it is tested again on the next read.
    if (!m_convexDirty && m_convex)
        m_convex = false;
    else
        m_convexDirty = true;
    if (!m_axisAlignedDirty && m_axisAligned)
        m_axisAligned = false;
    else
        m_axisAlignedDirty = true;
}

const Rectf& Quad::GetBounds() const {
    if (m_boundsDirty) {
        float minX = m_vertices[0].x, maxX = m_vertices[0].x;
        float minY = m_vertices[0].y, maxY = m_vertices[0].y;
        for (int i = 1; i < 4; ++i) {
            minX = std::min(minX, m_vertices[i].x);
            maxX = std::max(maxX, m_vertices[i].x);
            minY = std::min(minY, m_vertices[i].y);
            maxY = std::max(maxY, m_vertices[i].y);
        }
        m_bounds = Rectf(minX, minY, maxX - minX, maxY - minY);
        m_boundsDirty = false;
    }
    return m_bounds;
}

bool Quad::IsAxisAligned() const {
    if (m_axisAlignedDirty) {
        const Vertex& k = m_vertices[0];
        const Vertex& l = m_vertices[1];
        const Vertex& m = m_vertices[2];
        const Vertex& n = m_vertices[3];
        // Compares exactly, without tolerance. The two order checks turn down a rectangle rotated
        // by half a turn, whose sides are still parallel to the axes.
        m_axisAligned = k.x == n.x && k.y == l.y && l.x == m.x && n.y == m.y && k.x <= l.x && k.y <= n.y;
        m_axisAlignedDirty = false;
    }
    return m_axisAligned;
}

bool Quad::IsConvex() const {
    if (m_convexDirty) {
        bool convex = true;
        for (int i = 0; i < 4 && convex; ++i) {
            const Vertex& a = m_vertices[i];
            const Vertex& b = m_vertices[(i + 2) & 3];
            const Vertex& c = m_vertices[(i + 3) & 3];
            // Cross product over corner i and the two corners before it. The clockwise unit square
            // gives 1 at i = 0, the reversed one -1; zero passes, so corners in one line are
            // accepted.
            const double cross = (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                                 (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
            convex = cross >= 0.0;
        }
        m_convex = convex;
        m_convexDirty = false;
    }
    return m_convex;
}

bool Quad::Contains(const Pointf& point) const {
    // The caches are brought up to date first: a stale "axis-aligned" answer
    // over stale bounds would accept points far outside.
    const Rectf& b = GetBounds();
    const float dx = point.x - b.x;
    const float dy = point.y - b.y;
    // Written as a negated condition so that a NaN coordinate, which fails every comparison, is
    // rejected.
    if (!(dx >= 0.0f && dx < b.width && dy >= 0.0f && dy < b.height)) return false;
    // Here the bounds are the quad itself, so the box test has already decided.
    if (IsAxisAligned()) return true;
    int degenerate = 0;
    for (int i = 0; i < 4; ++i) {
        switch (PointSide(point, GetPosition(i), GetPosition((i + 1) & 3))) {
            case ePointOutside: return false;
            case ePointDegenerateOn:
            case ePointDegenerateOff: ++degenerate; break;
            default: break;
        }
    }
    // Counts zero-length edges: a quad with two neighbouring corners merged is a triangle, gives 1
    // and is still accepted.
    return degenerate <= 2;
}

}  // namespace KX
