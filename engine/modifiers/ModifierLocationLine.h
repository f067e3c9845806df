#pragma once

// KX::ModifierLocationLine: a straight move from the start point to an end
// point (an offset from the start when relative) along the eased fraction.

#include "engine/modifiers/ModifierLocation.h"

namespace KX {

class ModifierLocationLine : public ModifierLocation {
public:
    // From the client's position at the start; the end is an offset when relative.
    ModifierLocationLine(float endX, float endY, int durationMs, bool relative, const Easing& easing);
    // Fixed start and end.
    ModifierLocationLine(float startX, float startY, float endX, float endY, int durationMs, const Easing& easing);
    ~ModifierLocationLine() override;

    int Tick(int ms) override;
    void Finish() override;
    float GetPathLength() override;

    // The end actually reached: the end, or start + end when relative.
    Pointf GetEndUsed() const;

protected:
    void ApplyLine(float fraction);

    float m_EndX;
    float m_EndY;
};

}  // namespace KX
