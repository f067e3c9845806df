/*
 * Supplies a rotation with moving end points and a fraction that runs back and forth. RunProgress
 * measures the whole run, the two angle getters use it to drift their angles, and WrapFraction
 * folds the position within the legs.
 */
#include "engine/modifiers/ModifierWobble.h"

#include "engine/math/MathUtil.h"

namespace KX {

ModifierWobble::ModifierWobble(float startRotation, float startMaximum, float endRotation, float endMaximum,
                               int legDurationMs, int legs, const Easing& easing)
    : ModifierRotation(startRotation, endRotation, legDurationMs, easing),
      m_StartMaximum(startMaximum),
      m_EndMaximum(endMaximum) {
    m_Repetitions = legs;
}

ModifierWobble::~ModifierWobble() = default;

float ModifierWobble::RunProgress() const {
    // Multiplied as floats, so many long legs cannot overflow an int. Four legs of 500 ms make
    // 2000, and 500 ms elapsed give 0.25.
    const float total = static_cast<float>(m_Repetitions) * static_cast<float>(m_Duration);
    // A run of no length is over: its angles are the end angles.
    if (!(total > 0.0f)) return 1.0f;
    const float p = static_cast<float>(m_Elapsed) / total;
    if (p <= 0.0f) return 0.0f;
    return p > 1.0f ? 1.0f : p;
}

float ModifierWobble::GetStartRotation() {
    // An endless run has no length to drift over, so the lower angle stays at its start.
    if (m_Repetitions <= 0) return m_StartRotation;
    return m_StartRotation + (m_EndRotation - m_StartRotation) * RunProgress();
}

float ModifierWobble::GetEndRotation() {
    if (m_Repetitions <= 0) return ModifierRotation::GetEndRotation();
    return m_StartMaximum + (m_EndMaximum - m_StartMaximum) * RunProgress();
}

// Up in one leg, down in the next.
float ModifierWobble::WrapFraction(float x) {
    // Two legs make one cycle: 0.75 stays, 1.25 folds to 0.75 on the way back, and 2.5 wraps to
    // 0.5.
    const float a = FloatModulo(x, 2.0f);
    return a > 1.0f ? 2.0f - a : a;
}

ModifierShake::ModifierShake(float startRotation, float startMaximum, float endRotation, float endMaximum,
                             int legDurationMs, int legs, const Easing&)
    : ModifierWobble(startRotation, startMaximum, endRotation, endMaximum, legDurationMs, legs, Easing()) {}

ModifierShake::~ModifierShake() = default;

int ModifierShake::Tick(int ms) { return ModifierRotation::Tick(ms); }

}  // namespace KX
