/*
 * Edits a point list, measures its length and smooths it with cubic curves. Edits of the list set
 * dirty flags, while the perimeter is summed afresh on each call. Smoothing builds its result in
 * separate storage and assigns it at the end, which lets one polygon be both input and output.
 */
#include "engine/math/PolygonF.h"

#include <algorithm>

#include "engine/math/MathUtil.h"

namespace KX {

void PolygonF::AddPoint(const Vertex& point) {
    m_points.PushBack(point);
    MarkChanged();
}

void PolygonF::AddPoint(float x, float y) {
    Vertex v;
    v.x = x;
    v.y = y;
    AddPoint(v);
}

void PolygonF::InsertPoints(int index, const Vertex* first, const Vertex* last) {
    // An index out of range is clamped: with 4 points, 9 appends and -2 inserts at the front.
    index = std::max(0, std::min(index, m_points.Count()));
    m_points.Insert(m_points.begin() + index, first, last);
    MarkChanged();
}

void PolygonF::Clear() {
    m_points.Clear();
    MarkChanged();
}

int PolygonF::GetSegmentCount() const {
    const int n = m_points.Count();
    if (m_closed) return n;
    return n > 0 ? n - 1 : 0;
}

float PolygonF::GetPerimeter() const {
    const int n = m_points.Count();
    float sum = 0.0f;
    const int segments = GetSegmentCount();
    for (int i = 0; i < segments; ++i) {
        const Vertex& a = m_points[i];
        // The modulo matters for the closing segment, where i + 1 equals n and wraps to point 0.
        const Vertex& b = m_points[(i + 1) % n];
        sum += Distance(Pointf(a.x, a.y), Pointf(b.x, b.y));
    }
    return sum;
}

// The bounds are not marked dirty, since reversing the order moves no point.
void PolygonF::Reverse() {
    std::reverse(m_points.begin(), m_points.end());
    m_lengthDirty = true;
    m_shapeDirty = true;
}

void SubdividePath(PolygonF& polygon, int steps, bool clampEnds) {
    const int n = polygon.GetPointCount();
    if (n < 2) return;
    SubdividePath(polygon, polygon, 0, n - 1, steps, clampEnds);
}

namespace {

// Cubic that gives a at t = 0 and b at t = 1, with slopes t0 and t1 there.
double Hermite(double a, double b, double t0, double t1, double t) {
    return (2.0 * a - 2.0 * b + t0 + t1) * t * t * t + (3.0 * b - 3.0 * a - 2.0 * t0 - t1) * t * t + t0 * t + a;
}

}  // namespace

void SubdividePath(const PolygonF& input, PolygonF& output, int first, int last, int steps, bool clampEnds) {
    const int n = input.GetPointCount();
    if (n == 0 || first < 0 || last < first) {
        // When input and output are the same polygon, a bad range leaves it unchanged.
        if (&input != &output) output = PolygonF();
        return;
    }
    if (steps < 1) steps = 1;
    // Wraps negative indices too: -1 with 4 points gives 3. The neighbours of the end points
    // therefore wrap around even on an open polygon.
    auto at = [&](int i) -> const Vertex& { return input.GetPoint(((i % n) + n) % n); };

    // Built back to front, then reversed once: the same order as placing each
    // segment's points in front of what was built.
    KXVector<Vertex> reversed;
    // Each edge adds its end point and steps - 1 samples, plus one for the first point: 3 edges at
    // 4 steps make 13.
    reversed.Reserve((last - first) * steps + 1);
    const float step = 1.0f / static_cast<float>(steps);
    for (int i = last; i > first; --i) {
        const Vertex& a = at(i - 1);
        const Vertex& b = at(i);
        double t0x = at(i).x - at(i - 2).x, t0y = at(i).y - at(i - 2).y;
        double t1x = at(i + 1).x - at(i - 1).x, t1y = at(i + 1).y - at(i - 1).y;
        if (clampEnds && i - 1 == first) t0x = t0y = 0.0;
        if (clampEnds && i == last) t1x = t1y = 0.0;
        reversed.PushBack(b);
        float t = 0.0f;
        // Interior samples t = 1/c .. (c-1)/c, pushed last first.
        KXVector<Vertex> segment;
        for (int k = 1; k < steps; ++k) {
            t += step;
            // Starting from a copy of a keeps its other vertex data; only the position is
            // interpolated.
            Vertex v = a;
            v.x = static_cast<float>(Hermite(a.x, b.x, t0x, t1x, t));
            v.y = static_cast<float>(Hermite(a.y, b.y, t0y, t1y, t));
            segment.PushBack(v);
        }
        for (int k = segment.Count() - 1; k >= 0; --k) reversed.PushBack(segment[k]);
    }
    reversed.PushBack(at(first));

    PolygonF result;
    for (int k = reversed.Count() - 1; k >= 0; --k) result.AddPoint(reversed[k]);
    result.SetClosed(input.IsClosed());
    // Assigned last, because at() reads from input until then and output may be the same object.
    output = result;
}

}  // namespace KX
