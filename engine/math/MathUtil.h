#pragma once
// Small free functions of the engine's 2-D math: distances, modulo with the
// sign of the divisor, follow movement, closest points and the side of an
// edge a point lies on.

#include "engine/math/Point_t.h"

namespace KX {

float Distance(const Pointf& a, const Pointf& b);
// Integer distance: the square root of dx² + dy², truncated.
int Distance(const Pointi& a, const Pointi& b);

// a mod b with the sign of the divisor: -1 mod 5 = 4, 1 mod -5 = -4.
int IntModulo(int a, int b);
float FloatModulo(float a, float b);

// Moves value towards target with a speed (units per second, signed) that
// accelerates up to maxSpeed and brakes in time to stop at the target; both
// value and speed are updated. Without bidirectional, the value only
// accelerates towards larger values. elapsedMs is the frame step.
void MoveTowards(float elapsedMs, float& value, float target, float& speed, float maxSpeed, float acceleration,
                 float deceleration, bool bidirectional);

// The point of segment A-B closest to P, written to out when given. The result
// is negative (the dot product past A) when A is closest, positive when B is,
// 0 when the point lies between. A segment of one point gives A and 0.
float ClosestPointOnSegment(const Pointf& p, const Pointf& a, const Pointf& b, Pointf* out);

// t·(3t² - t³ - 2t - 1), one of the easing curves.
float OvershootCurve(float t);

// Where P lies against the directed edge A→B: inside is to the right of the
// edge on screen (the interior of a clockwise shape).
enum ePointSide {
    ePointInside = 0,
    ePointOnLine = 1,
    ePointOutside = 2,
    ePointDegenerateOn = 3,   // A = B and P = A
    ePointDegenerateOff = 4,  // A = B and P elsewhere
};
constexpr double kGeometryEpsilon = 1e-10;
ePointSide PointSide(const Pointf& p, const Pointf& a, const Pointf& b);

}  // namespace KX
