#pragma once

// KX::ModifierAlpha: fades the alpha of its client's render state from a
// start to an end value along the eased fraction. The start is fixed or read
// from the client when the run starts; in relative mode the end is an offset
// from the start. The only property modifier with a Lua class of its own, so
// scripts can make one by name ("ModifierAlpha").

#include "engine/modifiers/ModifierFraction.h"
#include "engine/modifiers/ModifierSettingsTarget.h"

namespace KX {

class ModifierAlpha : public ModifierSettingsTarget<ModifierFraction> {
public:
    // Start and end 1, 0 ms: the form the factory sets up from a description.
    ModifierAlpha();
    // From the client's alpha at the start to endAlpha (an offset when relative).
    ModifierAlpha(float endAlpha, int durationMs, bool relative, const Easing& easing);
    // Fixed start, linear.
    ModifierAlpha(float startAlpha, float endAlpha, int durationMs);
    ~ModifierAlpha() override;

    int Tick(int ms) override;
    void Finish() override;
    void OnNodeRemoved(const GameNode* node) override;
    void TakeStartFromClient() override;
    void ResumeFromClient() override;
    float GetDistance() override;

    float GetStartAlpha() const { return m_StartAlpha; }
    float GetEndAlpha() const { return m_EndAlpha; }
    void SetStartAlpha(float alpha) { m_StartAlpha = alpha; }
    void SetEndAlpha(float alpha) { m_EndAlpha = alpha; }

    void Setup(const LuaVar& description) override;
    static void RegisterLuaClass(LuaState* state);

    class ModifierAlphaFactory;

private:
    void Apply(float fraction);

    float m_StartAlpha = 1.0f;
    float m_EndAlpha = 1.0f;
};

// Registered under "ModifierAlpha".
class ModifierAlpha::ModifierAlphaFactory : public SharedFactoryFor<ModifierAlpha> {};

}  // namespace KX
