/*
 * Interpolates the two scale axes of a render state. The base class runs the clock, the
 * repetitions and the easing and leaves the result in m_Fraction, which Apply turns into scales.
 * Each write is computed from the stored start and not from the current scale, so rounding errors
 * do not pile up from tick to tick. The factories bind the target and, for single-axis runs,
 * switch the Y axis off.
 */
#include "engine/modifiers/ModifierScale.h"

namespace KX {

ModifierScale::ModifierScale(float start, float end, int durationMs, const Easing& easing, int repetitions)
    : ModifierScale(start, start, end, end, durationMs, easing, repetitions) {}

ModifierScale::ModifierScale(float endX, float endY, int durationMs, bool relative, const Easing& easing,
                             int repetitions)
    : ModifierScale(1.0f, 1.0f, endX, endY, durationMs, easing, repetitions) {
    // The start of 1 stands until Start reads the target's scale, and remains if no target is live
    // then.
    m_Options |= kOptionTakeStart | (relative ? kOptionRelative : 0u);
}

ModifierScale::ModifierScale(float startX, float startY, float endX, float endY, int durationMs, const Easing& easing,
                             int repetitions)
    : ModifierSettingsTarget<ModifierFraction>(durationMs, repetitions, easing),
      m_StartX(startX),
      m_StartY(startY),
      m_EndX(endX),
      m_EndY(endY) {}

ModifierScale::~ModifierScale() = default;

int ModifierScale::Tick(int ms) {
    const int result = ModifierFraction::Tick(ms);
    // On the completing tick the base has already gone through Finish, which applied the last
    // fraction.
    if (!IsComplete()) Apply(m_Fraction);
    return result;
}

// Replaces the fraction modifier's start: no inherited client is looked for.
void ModifierScale::Start() {
    if (!(m_Options & kOptionTakeStart)) return;
    if (GraphicsSettings* target = LiveTarget()) {
        m_StartX = target->GetScaleX();
        m_StartY = target->GetScaleY();
    }
}

void ModifierScale::Finish() {
    // Apply reads the fraction the base leaves behind, so the base finishes first.
    ModifierFraction::Finish();
    Apply(m_Fraction);
}

void ModifierScale::Apply(float fraction) {
    GraphicsSettings* target = LiveTarget();
    if (!target) return;
    const bool relative = (m_Options & kOptionRelative) != 0;
    // Start 2 with factor 1.5 ends at 3, so at fraction 0.5 the scale is 2.5; as an absolute end,
    // 1.5 would give 1.75 there.
    const float endX = relative ? m_StartX * m_EndX : m_EndX;
    const float endY = relative ? m_StartY * m_EndY : m_EndY;
    if (applyX) target->SetScaleX(m_StartX + (endX - m_StartX) * fraction);
    if (applyY) target->SetScaleY(m_StartY + (endY - m_StartY) * fraction);
}

void ModifierScale::OnNodeRemoved(const GameNode* node) {
    if (!IsDone() && IsTargetNode(node)) {
        ForgetTarget();
        SetDone(true);
    }
    ModifierFraction::OnNodeRemoved(node);
}

std::shared_ptr<ModifierScale> CreateScaleModifier(GraphicsSettings* target, float end, int durationMs, bool relative,
                                                   const Easing& easing) {
    auto modifier = std::make_shared<ModifierScale>(end, end, durationMs, relative, easing, 1);
    modifier->SetTargetSettings(target);
    return modifier;
}

std::shared_ptr<ModifierScale> CreateScaleXModifier(GraphicsSettings* target, float endX, int durationMs, bool relative,
                                                    const Easing& easing) {
    // The Y end of 1 has no effect while applyY is off.
    auto modifier = std::make_shared<ModifierScale>(endX, 1.0f, durationMs, relative, easing, 1);
    modifier->SetTargetSettings(target);
    modifier->applyY = false;
    return modifier;
}

std::shared_ptr<ModifierScale> CreateScaleModifierFrom(GraphicsSettings* target, float from, float to, int durationMs,
                                                       const Easing& easing) {
    // This constructor leaves kOptionTakeStart unset, so Start keeps the given from value.
    auto modifier = std::make_shared<ModifierScale>(from, 1.0f, to, 1.0f, durationMs, easing, 1);
    modifier->SetTargetSettings(target);
    modifier->applyY = false;
    return modifier;
}

}  // namespace KX
