/*
 * Small numeric helpers for distances, wrapping, motion and point tests. They keep no state
 * between calls; MoveTowards hands its speed back through a reference, so the caller must keep it
 * from step to step. PointSide carries the tolerance on which the clipping code's inside tests
 * rest.
 */
#include "engine/math/MathUtil.h"

#include <cmath>

namespace KX {

float Distance(const Pointf& a, const Pointf& b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

int Distance(const Pointi& a, const Pointi& b) {
    // Widening before the subtraction keeps distant points from overflowing. The root is
    // truncated: a distance of 1.41 returns 1.
    const long long dx = static_cast<long long>(b.x) - a.x;
    const long long dy = static_cast<long long>(b.y) - a.y;
    return static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

int IntModulo(int a, int b) {
    if (b == -1) return 0;  // INT_MIN % -1 traps; the remainder is 0 for every a anyway
    int r = a % b;
    // Gives the result the sign of b: -7 and 3 leave -1, which becomes 2. b must not be 0.
    if (r != 0 && ((r < 0) != (b < 0))) r += b;
    return r;
}

float FloatModulo(float a, float b) {
    const float q = a / b;
    if (b > 0.0f && a < 0.0f) {
        float r = a - std::ceil(q) * b;
        if (r < 0.0f) r += b;
        return r;
    }
    return a - std::floor(q) * b;
}

void MoveTowards(float elapsedMs, float& value, float target, float& speed, float maxSpeed, float acceleration,
                 float deceleration, bool bidirectional) {
    const float t = elapsedMs;
    const float d = target - value;
    float v = speed;
    // Left side is the stopping distance: speed 100 with deceleration 50 needs 100 units. Once
    // that exceeds the distance left, the step brakes, never past zero speed.
    if (v * v / (2.0f * deceleration) > std::fabs(d)) {
        const float brake = t * deceleration / 1000.0f;
        if (v > 0.0f)
            v = v > brake ? v - brake : 0.0f;
        else if (v < 0.0f)
            v = -v > brake ? v + brake : 0.0f;
    } else if (d > 0.0f) {
        v += t * acceleration / 1000.0f;
        if (v > maxSpeed) v = maxSpeed;
    } else if (bidirectional) {
        v -= t * acceleration / 1000.0f;
        if (v < -maxSpeed) v = -maxSpeed;
    }
    const float before = value;
    value += t * v / 1000.0f;
    // Reaching or crossing the target snaps to it and stops, so a long step cannot overshoot.
    const bool passed = (target > before && !(target > value)) || (target < before && !(target < value));
    if (passed) {
        value = target;
        v = 0.0f;
    }
    speed = v;
}

float ClosestPointOnSegment(const Pointf& p, const Pointf& a, const Pointf& b, Pointf* out) {
    const float t1 = (p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y);
    // Negative means before a, positive past b, and 0 alongside the segment.
    if (t1 < 0.0f) {
        if (out && out != &a) *out = a;
        return t1;
    }
    const float t2 = (p.x - b.x) * (a.x - b.x) + (p.y - b.y) * (a.y - b.y);
    if (t2 < 0.0f) {
        if (out && out != &b) *out = b;
        return -t2;
    }
    const float sum = t1 + t2;
    if (out) {
        if (sum == 0.0f)
            *out = a;  // A = B
        else
            *out = a + (b - a) * (t1 / sum);
    }
    return 0.0f;
}

float OvershootCurve(float t) { return t * (3.0f * t * t - t * t * t - 2.0f * t - 1.0f); }

ePointSide PointSide(const Pointf& p, const Pointf& a, const Pointf& b) {
    if (a.x == b.x && a.y == b.y) return (p.x == a.x && p.y == a.y) ? ePointDegenerateOn : ePointDegenerateOff;
    const double cross = (static_cast<double>(a.x) - p.x) * (static_cast<double>(b.y) - p.y) -
                         (static_cast<double>(a.y) - p.y) * (static_cast<double>(b.x) - p.x);
    // For a = (0,0), b = (10,0), p = (5,5) the cross product is 50, inside: below a rightward edge
    // on screen.
    if (std::fabs(cross) <= kGeometryEpsilon) return ePointOnLine;
    return cross > kGeometryEpsilon ? ePointInside : ePointOutside;
}

}  // namespace KX
