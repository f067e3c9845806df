/*
 * Evaluates keyed curves and converts raw 4-byte fields to and from floats and integers. Evaluate
 * relies on keys in ascending time order and does not sort them.
 */
#include "engine/particles/kit/PyroCurve.h"

#include <cstring>

namespace PyroParticles {

float RawToFloat(RawValue value) {
    float f;
    std::memcpy(&f, &value, sizeof(f));
    return f;
}

int32_t RawToInt(RawValue value) { return static_cast<int32_t>(value); }

RawValue FloatToRaw(float value) {
    RawValue r;
    std::memcpy(&r, &value, sizeof(r));
    return r;
}

RawValue IntToRaw(int32_t value) { return static_cast<RawValue>(value); }

bool CurveKey::operator==(const CurveKey& o) const {
    // Bit equality, so that a round trip compares NaN keys too.
    return FloatToRaw(time) == FloatToRaw(o.time) && FloatToRaw(value) == FloatToRaw(o.value) && extra == o.extra;
}

float Curve::Evaluate(float time, float fallback) const {
    if (keys.empty()) return fallback;
    // Negated so that a NaN time also takes the first key's value.
    if (!(time > keys.front().time)) return keys.front().value;
    if (!(time < keys.back().time)) return keys.back().value;
    // Keys are few (a handful per curve): a linear search is the fastest.
    size_t i = 1;
    while (i + 1 < keys.size() && !(time < keys[i].time)) ++i;
    const CurveKey& a = keys[i - 1];
    const CurveKey& b = keys[i];
    const float span = b.time - a.time;
    // Ordered keys give a positive span here; a NaN key time fails the test and yields the later
    // key's value instead of NaN.
    if (!(span > 0.0f)) return b.value;
    float t = (time - a.time) / span;
    // Eases in and out: t = 0.25 becomes 0.0625 * 2.5 = 0.15625.
    if (smooth) t = t * t * (3.0f - 2.0f * t);
    return a.value + (b.value - a.value) * t;
}

Curve Curve::Constant(float value) { return Keys({{0.0f, value}}); }

Curve Curve::Keys(std::initializer_list<std::pair<float, float>> list, bool smooth) {
    Curve c;
    c.smooth = smooth;
    for (const auto& [time, value] : list) {
        CurveKey k;
        k.time = time;
        k.value = value;
        c.keys.push_back(k);
    }
    return c;
}

}  // namespace PyroParticles
