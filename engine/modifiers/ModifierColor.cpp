#include "engine/modifiers/ModifierColor.h"

#include "engine/widgets/Label.h"

namespace KX {

namespace {

// Layer colours belong to labels only: any other client takes no start and
// gets nothing written, as if it had no render state.
Label* LabelOf(GraphicsSettings* target) { return dynamic_cast<Label*>(target); }

}  // namespace

ModifierColor::ModifierColor(const Color& endColor, int32_t layer, int durationMs, bool withAlpha, const Easing& easing)
    : ModifierSettingsTarget<ModifierFraction>(durationMs, 1, easing),
      m_EndColor(endColor),
      m_WithAlpha(withAlpha),
      m_Layer(layer) {
    m_Options |= kOptionTakeStart;
}

ModifierColor::ModifierColor(const Color& endColor, int durationMs, bool withAlpha, const Easing& easing)
    : ModifierColor(endColor, -1, durationMs, withAlpha, easing) {}

ModifierColor::~ModifierColor() = default;

int ModifierColor::Tick(int ms) {
    const int result = ModifierFraction::Tick(ms);
    if (!IsComplete()) Apply(m_Fraction);
    return result;
}

// Replaces the fraction modifier's start: no inherited client is looked for.
void ModifierColor::Start() {
    if (!(m_Options & kOptionTakeStart)) return;
    GraphicsSettings* target = LiveTarget();
    if (!target) return;
    if (m_Layer < 0) {
        m_StartColor = target->GetColor();
        return;
    }
    // The label gets at least layer + 1 colours, new ones opaque white.
    if (Label* label = LabelOf(target)) {
        label->EnsureLayerCount(m_Layer + 1);
        m_StartColor = label->GetLayerColor(m_Layer);
    }
}

void ModifierColor::Finish() {
    ModifierFraction::Finish();
    Apply(m_Fraction);
}

void ModifierColor::Apply(float fraction) {
    GraphicsSettings* target = LiveTarget();
    if (!target) return;
    const Color color = m_StartColor + (m_EndColor - m_StartColor) * fraction;
    if (m_Layer >= 0) {
        if (Label* label = LabelOf(target)) label->SetLayerColor(color, m_Layer);
        return;
    }
    if (m_WithAlpha) {
        target->SetColor(color);
    } else {
        target->SetRGB(color);
    }
}

void ModifierColor::OnNodeRemoved(const GameNode* node) {
    if (!IsDone() && IsTargetNode(node)) ForgetTarget();
    ModifierFraction::OnNodeRemoved(node);
}

}  // namespace KX
