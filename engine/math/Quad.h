#pragma once
// A textured, coloured quadrilateral: four vertices K, L, M, N, clockwise on
// screen (top-left, top-right, bottom-right, bottom-left for a rectangle),
// with cached bounds and the cached tests "axis-aligned rectangle" and
// "convex". Editing a vertex marks the caches dirty; reading them rebuilds.

#include "engine/graphics/Color.h"
#include "engine/math/Matrix3x3.h"
#include "engine/math/Point_t.h"
#include "engine/math/Rectangle_t.h"
#include "engine/math/Vertex.h"

namespace KX {

class Quad {
public:
    Quad() = default;
    Quad(const Quad&) = default;
    // The rectangle's corners; the bounds keep the rectangle exactly as given.
    explicit Quad(const Rectf& rect) { SetRectangle(rect); }
    Quad& operator=(const Quad&) = default;

    void SetRectangle(const Rectf& rect);
    void Reset();

    const Vertex& GetVertex(int i) const { return m_vertices[i]; }
    // Vertex i for writing; marks every cache dirty.
    Vertex& EditVertex(int i) {
        m_boundsDirty = m_axisAlignedDirty = m_convexDirty = true;
        return m_vertices[i];
    }
    Pointf GetPosition(int i) const { return Pointf(m_vertices[i].x, m_vertices[i].y); }

    void SetColor(const Color& color);
    // Multiplies every vertex colour by the colour unless it is plain white.
    void MultiplyColor(const Color& color);
    void SetTexCoords(float left, float top, float right, float bottom);
    // Flips the unit coordinates as asked, then maps them into rect.
    void MapTexCoords(const Rectf& rect, bool flipH, bool flipV);

    void Translate(const Pointf& offset);
    void Scale(const Pointf& factors);
    void Transform(const Matrix3x3& matrix);
    // Swaps vertices 1 and 3 (clockwise becomes counter-clockwise and back).
    void ReverseWinding();

    const Rectf& GetBounds() const;
    bool IsAxisAligned() const;
    bool IsConvex() const;
    // Left and top edges inside, right and bottom edges outside for an
    // axis-aligned quad; a point on an edge line of any other quad is inside.
    bool Contains(const Pointf& point) const;

private:
    Vertex m_vertices[4];
    mutable Rectf m_bounds;
    mutable bool m_axisAligned = false;
    mutable bool m_convex = true;
    mutable bool m_boundsDirty = false;
    mutable bool m_axisAlignedDirty = false;
    mutable bool m_convexDirty = false;
};

}  // namespace KX
