#pragma once

// KX::ModifierSkew: skews its client's render state from a start to an end
// skew per axis along the eased fraction. In relative mode the end is added
// to the start. Either axis can be left alone (apply-x, apply-y).

#include "engine/modifiers/ModifierFraction.h"
#include "engine/modifiers/ModifierSettingsTarget.h"

namespace KX {

class ModifierSkew : public ModifierSettingsTarget<ModifierFraction> {
public:
    // From the client's skew at the start to (endX, endY) (offsets when relative).
    ModifierSkew(float endX, float endY, int durationMs, bool relative, const Easing& easing);
    ~ModifierSkew() override;

    int Tick(int ms) override;
    void Start() override;
    void Finish() override;
    void OnNodeRemoved(const GameNode* node) override;

    bool applyX = true;
    bool applyY = true;

private:
    void Apply(float fraction);

    float m_StartX = 1.0f;
    float m_StartY = 1.0f;
    float m_EndX;
    float m_EndY;
};

}  // namespace KX
