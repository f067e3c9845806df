#pragma once

// KX::ModifierScale: scales its client's render state from a start to an end
// scale per axis along the eased fraction. In relative mode the end is a
// factor on the start. Either axis can be left alone (apply-x, apply-y).

#include "engine/modifiers/ModifierFraction.h"
#include "engine/modifiers/ModifierSettingsTarget.h"

namespace KX {

class ModifierScale : public ModifierSettingsTarget<ModifierFraction> {
public:
    // Both axes from start to end; start fixed.
    ModifierScale(float start, float end, int durationMs, const Easing& easing, int repetitions);
    // From the client's scale at the start to (endX, endY) (factors when relative).
    ModifierScale(float endX, float endY, int durationMs, bool relative, const Easing& easing, int repetitions);
    // Start fixed.
    ModifierScale(float startX, float startY, float endX, float endY, int durationMs, const Easing& easing,
                  int repetitions);
    ~ModifierScale() override;

    int Tick(int ms) override;
    void Start() override;
    void Finish() override;
    void OnNodeRemoved(const GameNode* node) override;

    // Written by creators that animate a single axis.
    bool applyX = true;
    bool applyY = true;

    float GetStartX() const { return m_StartX; }
    float GetStartY() const { return m_StartY; }

private:
    void Apply(float fraction);

    float m_StartX;
    float m_StartY;
    float m_EndX;
    float m_EndY;
};

// Both axes from the scale the target has when the modifier starts to
// (end, end), or to end times that scale when relative; the target's node
// is the client.
std::shared_ptr<ModifierScale> CreateScaleModifier(GraphicsSettings* target, float end, int durationMs, bool relative,
                                                   const Easing& easing);
// The same for the X axis only; the Y scale is left as it is.
std::shared_ptr<ModifierScale> CreateScaleXModifier(GraphicsSettings* target, float endX, int durationMs, bool relative,
                                                    const Easing& easing);
// The X axis from a fixed start to an end, whatever scale the target has
// when the modifier starts; the Y scale is left as it is.
std::shared_ptr<ModifierScale> CreateScaleModifierFrom(GraphicsSettings* target, float from, float to, int durationMs,
                                                       const Easing& easing);

}  // namespace KX
