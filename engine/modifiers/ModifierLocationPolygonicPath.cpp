/*
 * Moves the client by distance along a polygon's edges. Tick lets the base update the eased
 * fraction, and Advance turns it into a distance goal and searches on from the segment reached
 * before. The segment index, the distance reached and the length passed belong together, so a new
 * repetition resets all three.
 */
#include "engine/modifiers/ModifierLocationPolygonicPath.h"

#include <cmath>

#include "engine/math/MathUtil.h"

namespace KX {

namespace {

// Serves as the smallest distance worth moving and as the shortest edge to divide by, so doubled
// points are passed without a division by zero.
constexpr double kMinStep = 0.001;

Pointf FirstPoint(const std::shared_ptr<PolygonF>& path, int32_t index) {
    if (!path || path->GetPointCount() == 0) return Pointf();
    const Vertex& v = path->GetPoint(path->WrapIndex(index < 0 ? 0 : index));
    return Pointf(v.x, v.y);
}

}  // namespace

ModifierLocationPolygonicPath::ModifierLocationPolygonicPath(const std::shared_ptr<PolygonF>& path, int durationMs,
                                                             int repetitions, const Easing& easing, int32_t startIndex)
    : ModifierLocation(FirstPoint(path, startIndex).x, FirstPoint(path, startIndex).y, durationMs, repetitions, easing),
      m_Path(path ? path : std::make_shared<PolygonF>()),
      m_StartIndex(startIndex < 0 ? 0 : startIndex),
      m_CurrentIndex(startIndex < 0 ? 0 : startIndex) {
    // Measured once, while the points are read anew on each tick from a polygon shared with the
    // caller.
    m_Length = m_Path->GetPerimeter();
}

ModifierLocationPolygonicPath::~ModifierLocationPolygonicPath() = default;

// Wrapping allows m_CurrentIndex + 1 at the last point. Both callers return first when the polygon
// is empty.
Pointf ModifierLocationPolygonicPath::PointAt(int32_t index) const {
    const Vertex& v = m_Path->GetPoint(m_Path->WrapIndex(index));
    return Pointf(v.x, v.y);
}

int ModifierLocationPolygonicPath::Tick(int ms) {
    const int result = ModifierFraction::Tick(ms);
    if (!IsComplete()) Advance();
    return result;
}

void ModifierLocationPolygonicPath::Advance() {
    const int count = m_Path->GetPointCount();
    if (count == 0) return;
    const double goal = static_cast<double>(m_Fraction) * m_Length;
    double rest = goal - m_DistanceReached;
    // A script's calcFraction may answer anything: an endless or huge goal
    // would walk round the polygon without end. One tick passes each point at
    // most twice.
    if (!std::isfinite(rest)) return;
    for (int passes = 0; rest > kMinStep && passes <= 2 * count + 2; ++passes) {
        const Pointf a = PointAt(m_CurrentIndex);
        const Pointf b = PointAt(m_CurrentIndex + 1);
        const double e = Distance(a, b);
        const double left = e - (m_DistanceReached - m_PassedLength);
        if (left >= rest && std::fabs(e) > kMinStep) {
            // m_PassedLength is the length up to point a: with a goal of 15, 10 passed and an edge
            // of 10, f is 0.5.
            const float f = static_cast<float>((goal - m_PassedLength) / e);
            SetClientPosition(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f);
            m_DistanceReached = goal;
            return;
        }
        // The segment is passed.
        ++m_CurrentIndex;
        m_PassedLength += e;
        rest -= left;
        const Pointf reached = PointAt(m_CurrentIndex);
        SetClientPosition(reached.x, reached.y);
    }
}

void ModifierLocationPolygonicPath::OnRepeatEnd(bool last) {
    if (last) return;
    m_CurrentIndex = m_StartIndex;
    m_DistanceReached = 0.0;
    m_PassedLength = 0.0;
}

void ModifierLocationPolygonicPath::Finish() {
    ModifierFraction::Finish();
    const int count = m_Path->GetPointCount();
    if (count == 0) return;
    // The end is the polygon's last point, whatever the start index.
    const Pointf end = PointAt(count - 1);
    SetClientPosition(end.x, end.y);
}

}  // namespace KX
