#include "engine/modifiers/ModifierMoveShake.h"

#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"

namespace KX {

// The centre is the creator's to set (SetShakeCenter); until then it is (0, 0).
ModifierMoveShake::ModifierMoveShake(float amplitudeX, float amplitudeY, int durationMs, const Easing& easing)
    : ModifierLocationLine(0.0f, 0.0f, durationMs, true, easing), m_AmplitudeX(amplitudeX), m_AmplitudeY(amplitudeY) {}

ModifierMoveShake::~ModifierMoveShake() = default;

void ModifierMoveShake::SetShakeCenter(float x, float y) {
    m_CenterX = x;
    m_CenterY = y;
}

float ModifierMoveShake::Shaken(float centre, float amplitude) {
    if (amplitude == 0.0f) return centre;
    const int r = static_cast<int>(amplitude * 2.0f);
    const int k = r == 0 ? 0 : IntModulo(static_cast<int32_t>(Random::Get().NextBits(32)), r);
    return centre + static_cast<float>(k) - amplitude;
}

int ModifierMoveShake::Tick(int ms) {
    // The fraction tick; on the tick that completes the run it calls the
    // line's finish, and the shaken position below still follows.
    const int result = ModifierFraction::Tick(ms);
    SetClientPosition(Shaken(m_CenterX, m_AmplitudeX), Shaken(m_CenterY, m_AmplitudeY));
    return result;
}

ModifierHeartShake::ModifierHeartShake(float amplitude, int32_t stepTimeMs, int durationMs, const Easing& easing)
    : ModifierLocationLine(0.0f, 0.0f, durationMs, true, easing), m_Amplitude(amplitude), m_StepTime(stepTimeMs) {}

ModifierHeartShake::~ModifierHeartShake() = default;

void ModifierHeartShake::SetShakeCenter(float x, float y) {
    m_CenterX = x;
    m_CenterY = y;
}

int ModifierHeartShake::Tick(int ms) {
    m_StepTimeElapsed += ms;
    const int result = ModifierFraction::Tick(ms);
    // At most one step a tick.
    if (m_StepTimeElapsed > m_StepTime) {
        m_StepTimeElapsed -= m_StepTime;
        m_Step = (m_Step + 1) % 4;
    }
    float x = m_CenterX;
    if (m_Step == 1) x += m_Amplitude;
    if (m_Step == 3) x -= m_Amplitude;
    SetClientPosition(x, m_CenterY);
    return result;
}

}  // namespace KX
