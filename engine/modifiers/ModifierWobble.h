#pragma once

// KX::ModifierWobble: swings its client between a lower and an upper angle,
// one leg per duration (there and back is two legs); both angles may drift
// from their start to their end values over the whole run, so a wobble can
// die down. KX::ModifierShake is a wobble with linear easing.

#include "engine/modifiers/ModifierRotation.h"

namespace KX {

class ModifierWobble : public ModifierRotation {
public:
    // Lower angle from startRotation to endRotation, upper from startMaximum
    // to endMaximum; legs of legDurationMs each (-1: endless).
    ModifierWobble(float startRotation, float startMaximum, float endRotation, float endMaximum, int legDurationMs,
                   int legs, const Easing& easing);
    ~ModifierWobble() override;

    float GetStartRotation() override;
    float GetEndRotation() override;
    float WrapFraction(float x) override;

private:
    // How far the whole run is, 0..1.
    float RunProgress() const;

    float m_StartMaximum;
    float m_EndMaximum;
};

class ModifierShake : public ModifierWobble {
public:
    // The easing argument is not used: a shake is linear.
    ModifierShake(float startRotation, float startMaximum, float endRotation, float endMaximum, int legDurationMs,
                  int legs, const Easing& easing);
    ~ModifierShake() override;

    int Tick(int ms) override;
};

}  // namespace KX
