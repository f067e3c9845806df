#pragma once
// A keyed track of one parameter over time, as the effect file stores it.
// Between two keys the value is interpolated linearly, or along 3t^2 - 2t^3
// of the normalised time when the curve is smooth; before the first key and
// after the last the end values hold.

#include <array>
#include <cstdint>
#include <vector>

namespace PyroParticles {

// A 4-byte field of the file whose meaning the kit keeps to itself: its bits,
// read as an integer or a float where the kit uses it.
using RawValue = uint32_t;
float RawToFloat(RawValue value);
int32_t RawToInt(RawValue value);
RawValue FloatToRaw(float value);
RawValue IntToRaw(int32_t value);

struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    std::array<RawValue, 5> extra{};

    bool operator==(const CurveKey& o) const;
};

class Curve {
public:
    std::vector<CurveKey> keys;
    bool smooth = false;

    bool IsEmpty() const { return keys.empty(); }
    // The value at a time; the fallback when the curve has no keys.
    float Evaluate(float time, float fallback) const;

    bool operator==(const Curve& o) const { return smooth == o.smooth && keys == o.keys; }
    bool operator!=(const Curve& o) const { return !(*this == o); }

    // A curve of one key: the value at every time.
    static Curve Constant(float value);
    // Keys (time, value) in order.
    static Curve Keys(std::initializer_list<std::pair<float, float>> keys, bool smooth = false);
};

}  // namespace PyroParticles
