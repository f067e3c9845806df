/*
 * Start records the client's current skew, Tick and Finish let the fraction modifier work out the
 * eased fraction, and Apply blends from the recorded skew to the end with it. Writes go through
 * LiveTarget, so a client that is gone is skipped.
 */
#include "engine/modifiers/ModifierSkew.h"

namespace KX {

ModifierSkew::ModifierSkew(float endX, float endY, int durationMs, bool relative, const Easing& easing)
    : ModifierSettingsTarget<ModifierFraction>(durationMs, 1, easing), m_EndX(endX), m_EndY(endY) {
    m_Options |= kOptionTakeStart | (relative ? kOptionRelative : 0u);
}

ModifierSkew::~ModifierSkew() = default;

int ModifierSkew::Tick(int ms) {
    const int result = ModifierFraction::Tick(ms);
    if (!IsComplete()) Apply(m_Fraction);
    return result;
}

// Replaces the fraction modifier's start: no inherited client is looked for.
void ModifierSkew::Start() {
    if (!(m_Options & kOptionTakeStart)) return;
    if (GraphicsSettings* target = LiveTarget()) {
        m_StartX = target->GetSkewX();
        m_StartY = target->GetSkewY();
    }
}

void ModifierSkew::Finish() {
    // The base goes first because Apply reads the fraction it leaves behind.
    ModifierFraction::Finish();
    Apply(m_Fraction);
}

void ModifierSkew::Apply(float fraction) {
    GraphicsSettings* target = LiveTarget();
    if (!target) return;
    const bool relative = (m_Options & kOptionRelative) != 0;
    // With a start of 10 and an end value of 5, halfway gives 12.5 when relative (towards 15) and
    // 7.5 otherwise.
    const float endX = relative ? m_StartX + m_EndX : m_EndX;
    const float endY = relative ? m_StartY + m_EndY : m_EndY;
    if (applyX) target->SetSkewX(m_StartX + (endX - m_StartX) * fraction);
    if (applyY) target->SetSkewY(m_StartY + (endY - m_StartY) * fraction);
}

void ModifierSkew::OnNodeRemoved(const GameNode* node) {
    if (!IsDone() && IsTargetNode(node)) {
        ForgetTarget();
        SetDone(true);
    }
    ModifierFraction::OnNodeRemoved(node);
}

}  // namespace KX
