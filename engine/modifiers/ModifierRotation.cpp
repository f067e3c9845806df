/*
 * Interpolates a rotation angle from its own millisecond clock. Start may read the client's angle,
 * Tick adds time, wraps and eases the progress and writes the angle, and Finish writes the closing
 * angle and sets the finished bit. The virtual angle getters and WrapFraction let a derived class
 * reshape the motion without replacing Tick. When no target is live the write is skipped and the
 * clock runs on.
 */
#include "engine/modifiers/ModifierRotation.h"

#include "engine/math/MathUtil.h"

namespace KX {

namespace {
constexpr float kTwoPi = 6.2831855f;
}  // namespace

ModifierRotation::ModifierRotation(int durationMs, bool clockwise, float startRotation, const Easing& easing)
    : m_StartRotation(startRotation),
      m_EndRotation(clockwise ? startRotation + kTwoPi : startRotation - kTwoPi),
      m_Duration(durationMs),
      m_Easing(easing),
      m_Repetitions(-1) {}

ModifierRotation::ModifierRotation(float endRotation, int durationMs, bool relative, const Easing& easing)
    : m_StartRotation(0.0f), m_EndRotation(endRotation), m_Duration(durationMs), m_Easing(easing), m_Repetitions(1) {
    // The start angle of 0 is a placeholder until Start reads the client's own.
    m_Options |= kOptionTakeStart | (relative ? kOptionRelative : 0u);
}

ModifierRotation::ModifierRotation(float startRotation, float endRotation, int durationMs, const Easing& easing)
    : m_StartRotation(startRotation),
      m_EndRotation(endRotation),
      m_Duration(durationMs),
      m_Easing(easing),
      m_Repetitions(1) {}

ModifierRotation::~ModifierRotation() = default;

int ModifierRotation::Tick(int ms) {
    m_Elapsed += ms;
    if (m_Repetitions != -1 && m_Elapsed >= m_Repetitions * m_Duration) {
        // Taken before Finish overwrites m_Elapsed: 90 ms elapsed plus a tick of 30 in a 100 ms
        // run leaves 20 for what follows.
        const int left = m_Elapsed - m_Repetitions * m_Duration;
        Finish();
        return left;
    }
    GraphicsSettings* target = LiveTarget();
    if (m_Duration <= 0) {
        // An endless turn of no length has no progress to divide by: it holds
        // its start angle until it is finished or cancelled.
        if (target) target->SetRotation(GetStartRotation());
        return -1;
    }
    // An endless turn runs past 1 again and again: 250 ms at a duration of 100 gives 2.5, wrapped
    // to 0.5.
    const float x = WrapFraction(static_cast<float>(m_Elapsed) / static_cast<float>(m_Duration));
    const float e = m_Easing.Apply(x);
    const float s = GetStartRotation();
    const float t = GetEndRotation();
    if (target) target->SetRotation(s + (t - s) * e);
    return -1;
}

// Replaces the base start: no inherited client is looked for.
void ModifierRotation::Start() {
    if (!(m_Options & kOptionTakeStart)) return;
    if (GraphicsSettings* target = LiveTarget()) m_StartRotation = target->GetRotation();
}

void ModifierRotation::Finish() {
    m_Elapsed = m_Repetitions * m_Duration;
    // An endless turn has no end to rest at, so it goes back to its start angle.
    if (GraphicsSettings* target = LiveTarget())
        target->SetRotation(m_Repetitions == -1 ? GetStartRotation() : GetEndRotation());
    SetFinishedBit();
}

void ModifierRotation::OnNodeRemoved(const GameNode* node) {
    if (!IsDone() && IsTargetNode(node)) {
        ForgetTarget();
        SetDone(true);
    }
    Modifier::OnNodeRemoved(node);
}

float ModifierRotation::GetStartRotation() { return m_StartRotation; }

float ModifierRotation::GetEndRotation() {
    // The offset is added on reading, so m_EndRotation stays an offset: start 1.5 and offset 0.5
    // end at 2.0.
    if ((m_Options & kOptionRelative) && m_Repetitions != -1) return m_StartRotation + m_EndRotation;
    return m_EndRotation;
}

float ModifierRotation::WrapFraction(float x) { return FloatModulo(x, 1.0f); }

std::shared_ptr<ModifierRotation> CreateModifierRotation(float rotation, int durationMs, bool relative,
                                                         const Easing& easing) {
    return std::make_shared<ModifierRotation>(rotation, durationMs, relative, easing);
}

}  // namespace KX
