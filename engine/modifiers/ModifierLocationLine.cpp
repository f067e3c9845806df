/*
 * Places the client on a straight line by the fraction that ModifierFraction keeps. The base tick
 * or finish has to run first, because ApplyLine reads the m_Fraction it leaves behind.
 */
#include "engine/modifiers/ModifierLocationLine.h"

#include <cmath>

namespace KX {

ModifierLocationLine::ModifierLocationLine(float endX, float endY, int durationMs, bool relative, const Easing& easing)
    : ModifierLocation(0.0f, 0.0f, durationMs, 1, easing), m_EndX(endX), m_EndY(endY) {
    m_Options |= kOptionTakeStart | (relative ? kOptionRelative : 0u);
}

ModifierLocationLine::ModifierLocationLine(float startX, float startY, float endX, float endY, int durationMs,
                                           const Easing& easing)
    : ModifierLocation(startX, startY, durationMs, 1, easing), m_EndX(endX), m_EndY(endY) {}

ModifierLocationLine::~ModifierLocationLine() = default;

// Worked out on each call because Start can still change the start point. From x = 10, a relative
// end of 5 is 15, and half way is 12.5.
Pointf ModifierLocationLine::GetEndUsed() const {
    if (m_Options & kOptionRelative) return Pointf(m_StartX + m_EndX, m_StartY + m_EndY);
    return Pointf(m_EndX, m_EndY);
}

void ModifierLocationLine::ApplyLine(float fraction) {
    const Pointf end = GetEndUsed();
    SetClientPosition(m_StartX + (end.x - m_StartX) * fraction, m_StartY + (end.y - m_StartY) * fraction);
}

int ModifierLocationLine::Tick(int ms) {
    const int result = ModifierFraction::Tick(ms);
    if (!IsComplete()) ApplyLine(m_Fraction);
    return result;
}

void ModifierLocationLine::Finish() {
    ModifierFraction::Finish();
    ApplyLine(m_Fraction);
}

// An axis that is not written adds nothing: an offset of (3, 4) measures 5, but 3 with setY off.
float ModifierLocationLine::GetPathLength() {
    const Pointf end = GetEndUsed();
    const float dx = setX ? end.x - m_StartX : 0.0f;
    const float dy = setY ? end.y - m_StartY : 0.0f;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace KX
