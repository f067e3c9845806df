#pragma once

// The easing of the timed modifiers: a pair of shaping curves that turns the
// linear progress t (0..1) of a run into the fraction applied to the client,
//   fraction(t) = (1 - t) * inCurve(t) + t * (1 - outCurve(1 - t)),
// so the in-curve shapes the start of the movement and the out-curve its end.
// Code picks an easing by style number (0..8) or, from scripts, by the name a
// description's "style" carries; both go through the one table in Easing.cpp.

namespace KX {

using EaseFunction = float (*)(float);

float EaseLinear(float t);  // t
float EaseQuad(float t);    // t^2
float EaseFlat(float t);    // 0
float EaseBack(float t);    // t (3t^2 - t^3 - 2t - 1): swings past its end

// One row of the style table.
struct EasingStyle {
    int style;         // the style number
    const char* name;  // the style's own name ("bounceBack")
    EaseFunction inCurve;
    EaseFunction outCurve;
    const char* scriptNames[3];  // names a description's "style" may use, null-terminated
};

class Easing {
public:
    // Linear in and out.
    Easing();
    // Style 0..8; any other number gives style 0.
    explicit Easing(int style);
    Easing(EaseFunction in, EaseFunction out);

    float Apply(float t) const { return (1.0f - t) * inCurve(t) + t * (1.0f - outCurve(1.0f - t)); }

    // The style number whose curves these are, or -1 for a pair outside the table.
    int GetStyle() const;

    // The easing a description's "style" names; linear for any other text.
    static Easing FromScriptName(const char* name);

    static const EasingStyle* Styles();
    static int StyleCount();

    bool operator==(const Easing& other) const { return inCurve == other.inCurve && outCurve == other.outCurve; }
    bool operator!=(const Easing& other) const { return !(*this == other); }

    EaseFunction inCurve;
    EaseFunction outCurve;
};

}  // namespace KX
