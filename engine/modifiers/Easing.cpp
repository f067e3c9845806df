#include "engine/modifiers/Easing.h"

#include <cstring>

namespace KX {

float EaseLinear(float t) { return t; }
float EaseQuad(float t) { return t * t; }
float EaseFlat(float) { return 0.0f; }
float EaseBack(float t) { return t * (3.0f * t * t - t * t * t - 2.0f * t - 1.0f); }

namespace {

// The one mapping between style numbers, style names and the names scripts
// write in a description's "style". Each script name is matched exactly
// (case-sensitive); only the names listed here are known, so "BACK" or
// "backout" fall back to linear like any unknown text.
const EasingStyle kStyles[] = {
    {0, "linear", EaseLinear, EaseLinear, {nullptr}},
    {1, "easeInOut", EaseQuad, EaseQuad, {"easeInOut", "easeinout", nullptr}},
    {2, "easeIn", EaseFlat, EaseLinear, {"easeIn", "easein", nullptr}},
    {3, "easeOut", EaseLinear, EaseFlat, {"easeOut", "easeout", nullptr}},
    {4, "bounceBack", EaseBack, EaseLinear, {"back", nullptr}},
    {5, "overshoot", EaseLinear, EaseBack, {"over", nullptr}},
    {6, "bounceBackOvershoot", EaseBack, EaseBack, {"backOver", nullptr}},
    {7, "bounceBackEaseOut", EaseBack, EaseQuad, {"backOut", nullptr}},
    {8, "easeInOvershoot", EaseQuad, EaseBack, {"inOver", "inover", nullptr}},
};
constexpr int kStyleCount = sizeof(kStyles) / sizeof(kStyles[0]);

}  // namespace

Easing::Easing() : inCurve(EaseLinear), outCurve(EaseLinear) {}

Easing::Easing(int style) : Easing() {
    if (style >= 0 && style < kStyleCount) {
        inCurve = kStyles[style].inCurve;
        outCurve = kStyles[style].outCurve;
    }
}

Easing::Easing(EaseFunction in, EaseFunction out) : inCurve(in ? in : EaseLinear), outCurve(out ? out : EaseLinear) {}

int Easing::GetStyle() const {
    for (const EasingStyle& row : kStyles) {
        if (row.inCurve == inCurve && row.outCurve == outCurve) return row.style;
    }
    return -1;
}

Easing Easing::FromScriptName(const char* name) {
    if (name) {
        for (const EasingStyle& row : kStyles) {
            for (const char* const* s = row.scriptNames; *s; ++s) {
                if (std::strcmp(*s, name) == 0) return Easing(row.style);
            }
        }
    }
    return Easing();
}

const EasingStyle* Easing::Styles() { return kStyles; }
int Easing::StyleCount() { return kStyleCount; }

}  // namespace KX
