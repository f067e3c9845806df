#pragma once
// A list of points (vertices with colour and texture coordinate), open or
// closed: paths that nodes move along, outlines and smoothed curves.

#include "engine/core/KXVector.h"
#include "engine/math/Rectangle_t.h"
#include "engine/math/Vertex.h"

namespace KX {

class PolygonF {
public:
    PolygonF() { m_points.Reserve(8); }
    PolygonF(const PolygonF&) = default;
    PolygonF& operator=(const PolygonF&) = default;

    void AddPoint(const Vertex& point);
    void AddPoint(float x, float y);
    // Inserts points before position index (0..count).
    void InsertPoints(int index, const Vertex* first, const Vertex* last);
    void Clear();

    int GetPointCount() const { return m_points.Count(); }
    const Vertex& GetPoint(int i) const { return m_points[i]; }
    Vertex& EditPoint(int i) { return m_points[i]; }
    const KXVector<Vertex>& GetPoints() const { return m_points; }

    // i modulo the point count (callers pass non-negative indices).
    int WrapIndex(int i) const { return m_points.Count() > 0 ? i % m_points.Count() : 0; }
    // count when closed, count - 1 when open (never below 0).
    int GetSegmentCount() const;
    float GetPerimeter() const;
    void Reverse();

    bool IsClosed() const { return m_closed; }
    void SetClosed(bool closed) { m_closed = closed; }

private:
    void MarkChanged() {
        m_lengthDirty = true;
        m_boundsDirty = true;
        m_shapeDirty = true;
    }

    KXVector<Vertex> m_points;
    Rectf m_rect;
    bool m_closed = true;
    bool m_lengthDirty = false;
    bool m_boundsDirty = false;
    bool m_shapeDirty = false;
};

// Replaces the polygon by its smoothed form: every edge from the first point
// to the last gets steps - 1 new points on a cubic Hermite curve whose
// tangents are the differences of each point's neighbours (zero at the two
// ends with clampEnds). The closing edge of a closed polygon is not subdivided.
void SubdividePath(PolygonF& polygon, int steps, bool clampEnds);
// The same for the stretch first..last of input, written to output (which may
// be the input); the output holds only the stretch.
void SubdividePath(const PolygonF& input, PolygonF& output, int first, int last, int steps, bool clampEnds);

}  // namespace KX
