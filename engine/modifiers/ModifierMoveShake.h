#pragma once

// KX::ModifierMoveShake: random jitter around a centre point for the length
// of its run. KX::ModifierHeartShake: a four-step beat, right and left of a
// centre point, one step per step time. Both are relative lines to (0, 0), so
// the line's finish puts the client back on its start, but their last tick
// still writes a shaken position.

#include <cstdint>

#include "engine/modifiers/ModifierLocationLine.h"

namespace KX {

class ModifierMoveShake : public ModifierLocationLine {
public:
    ModifierMoveShake(float amplitudeX, float amplitudeY, int durationMs, const Easing& easing);
    ~ModifierMoveShake() override;

    int Tick(int ms) override;
    // The creator calls it right after construction with the client's position.
    void SetShakeCenter(float x, float y);

private:
    // The centre moved by a whole random offset in [-amplitude, amplitude).
    static float Shaken(float centre, float amplitude);

    float m_CenterX = 0.0f;
    float m_CenterY = 0.0f;
    float m_AmplitudeX;
    float m_AmplitudeY;
};

class ModifierHeartShake : public ModifierLocationLine {
public:
    ModifierHeartShake(float amplitude, int32_t stepTimeMs, int durationMs, const Easing& easing);
    ~ModifierHeartShake() override;

    int Tick(int ms) override;
    void SetShakeCenter(float x, float y);

    int32_t GetStep() const { return m_Step; }

private:
    float m_CenterX = 0.0f;
    float m_CenterY = 0.0f;
    float m_Amplitude;
    int32_t m_StepTime;
    int32_t m_StepTimeElapsed = 0;
    int32_t m_Step = 0;
};

}  // namespace KX
