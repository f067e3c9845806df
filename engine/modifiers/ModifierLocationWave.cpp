/*
 * Computes a point from two independent ramps, amplitude and angle, over the elapsed time. Tick
 * and Finish let the base update the clock first and then write the point through Apply.
 */
#include "engine/modifiers/ModifierLocationWave.h"

#include <algorithm>
#include <cmath>

namespace KX {

namespace {

// From start to end in `time` ms, then the end; a time of 0 is the end at once.
float Ramp(float start, float end, float t, int time) {
    // From 0 to 10 in 200 ms, t = 50 gives 2.5.
    if (t < static_cast<float>(time)) return start + (t / static_cast<float>(time)) * (end - start);
    return end;
}

}  // namespace

ModifierLocationWave::ModifierLocationWave(const Pointf& centre, float amplitudeStart, float amplitudeEnd,
                                           float angleStart, float angleEnd, int amplitudeTimeMs, int angleTimeMs,
                                           int repetitions)
    : ModifierLocation(centre.x, centre.y, std::max(amplitudeTimeMs, angleTimeMs), repetitions, Easing()),
      m_AmplitudeStart(amplitudeStart),
      m_AmplitudeEnd(amplitudeEnd),
      m_AmplitudeTime(amplitudeTimeMs),
      m_AngleStart(angleStart),
      m_AngleEnd(angleEnd),
      m_AngleTime(angleTimeMs) {}

ModifierLocationWave::~ModifierLocationWave() = default;

int ModifierLocationWave::Tick(int ms) {
    const int result = ModifierFraction::Tick(ms);
    if (!IsComplete()) Apply();
    return result;
}

void ModifierLocationWave::Finish() {
    ModifierFraction::Finish();
    Apply();
}

void ModifierLocationWave::Apply() {
    const float t = static_cast<float>(m_Elapsed);
    const float amplitude = Ramp(m_AmplitudeStart, m_AmplitudeEnd, t, m_AmplitudeTime);
    const float angle = Ramp(m_AngleStart, m_AngleEnd, t, m_AngleTime);
    if (lineMode) {
        // Angles are in radians. The factors are not normalised, so (1, 1) swings about 1.41 times
        // the amplitude along the diagonal.
        const float s = std::sin(angle) * amplitude;
        SetClientPosition(m_StartX + static_cast<float>(xFactor) * s, m_StartY + static_cast<float>(yFactor) * s);
    } else {
        SetClientPosition(m_StartX + std::cos(angle) * amplitude, m_StartY + std::sin(angle) * amplitude);
    }
}

}  // namespace KX
