#pragma once

// KX::ModifierLocationWave: a circular oscillation around a centre point (the
// start point), or in line mode a back-and-forth along a line of slope y
// factor through it. Amplitude and angle run from their start to their end
// values in their own times and then stay; the eased fraction plays no part.

#include "engine/modifiers/ModifierLocation.h"

namespace KX {

class ModifierLocationWave : public ModifierLocation {
public:
    // Linear; the duration of one repetition is the longer of the two times.
    ModifierLocationWave(const Pointf& centre, float amplitudeStart, float amplitudeEnd, float angleStart,
                         float angleEnd, int amplitudeTimeMs, int angleTimeMs, int repetitions);
    ~ModifierLocationWave() override;

    int Tick(int ms) override;
    void Finish() override;
    float GetPathLength() override { return 0.0f; }

    // Plain settings that creators write after construction.
    bool lineMode = false;
    // In line mode the wave moves along (xFactor, yFactor).
    int32_t xFactor = 1;
    int32_t yFactor = 1;

private:
    void Apply();

    float m_AmplitudeStart;
    float m_AmplitudeEnd;
    int m_AmplitudeTime;
    float m_AngleStart;
    float m_AngleEnd;
    int m_AngleTime;
};

}  // namespace KX
