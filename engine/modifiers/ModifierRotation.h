#pragma once

// KX::ModifierRotation: turns its client's render state from one angle to
// another once, or endlessly turn after turn. It keeps its own clock (the
// elapsed time over all repetitions) because its progress is wrapped rather
// than run once from 0 to 1; KX::ModifierWobble swings between two angles by
// wrapping it differently. Angles are radians.

#include <memory>

#include "engine/modifiers/Easing.h"
#include "engine/modifiers/Modifier.h"
#include "engine/modifiers/ModifierSettingsTarget.h"

namespace KX {

class ModifierRotation : public ModifierSettingsTarget<Modifier> {
public:
    // Endless: one full turn (clockwise adds 2 pi) per durationMs from startRotation.
    ModifierRotation(int durationMs, bool clockwise, float startRotation, const Easing& easing);
    // From the client's rotation at the start to endRotation (an offset when relative); once.
    ModifierRotation(float endRotation, int durationMs, bool relative, const Easing& easing);
    // Fixed start; once.
    ModifierRotation(float startRotation, float endRotation, int durationMs, const Easing& easing);
    ~ModifierRotation() override;

    int Tick(int ms) override;
    void Start() override;
    void Finish() override;
    void OnNodeRemoved(const GameNode* node) override;

    // The rotation at progress 0 and at progress 1.
    virtual float GetStartRotation();
    virtual float GetEndRotation();
    // Maps the raw progress (elapsed / duration) onto 0..1.
    virtual float WrapFraction(float x);

    int GetElapsed() const { return m_Elapsed; }
    int GetDuration() const { return m_Duration; }
    int GetRepetitions() const { return m_Repetitions; }

protected:
    float m_StartRotation;
    float m_EndRotation;
    int m_Elapsed = 0;
    int m_Duration;
    Easing m_Easing;
    int m_Repetitions;  // -1: endless
};

// A rotation to `rotation` (an offset from the client's rotation when
// relative) over durationMs; the command language's "rotation" and "dRotation".
std::shared_ptr<ModifierRotation> CreateModifierRotation(float rotation, int durationMs, bool relative,
                                                         const Easing& easing);

}  // namespace KX
