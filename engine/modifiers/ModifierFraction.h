#pragma once

// KX::ModifierFraction: the clock of the timed modifiers. It runs for a
// duration, possibly several times over and back and forth, and turns the time
// into an eased fraction; subclasses apply the fraction to their client in
// their own tick (while IsComplete() is false) and the end state in Finish.

#include "engine/modifiers/Easing.h"
#include "engine/modifiers/Modifier.h"

namespace KX {

class ModifierFraction : public Modifier {
public:
    ModifierFraction();
    ModifierFraction(int durationMs, int repeatCount, const Easing& easing);

    int Tick(int ms) override;
    void Start() override;
    void Finish() override;

    // Called at the end of every repetition, with last = true for the final one.
    virtual void OnRepeatEnd(bool last);
    virtual void TakeStartFromClient();
    virtual void ResumeFromClient();
    virtual float GetDistance();

    float GetFraction() const { return m_Fraction; }
    void SetCalcFraction(const LuaVar& value);
    void SetAlternate(bool alternate) { m_Alternate = alternate; }
    void SetRepeatCount(int count) { m_RepeatCount = count; }
    bool IsComplete() const;

    int GetDuration() const { return m_Duration; }
    int GetElapsed() const { return m_Elapsed; }
    int GetRepeatCount() const { return m_RepeatCount; }
    int GetRepetitions() const { return m_Repetitions; }
    const Easing& GetEasing() const { return m_Easing; }

    void Setup(const LuaVar& description) override;
    static void RegisterLuaClass(LuaState* state);

    class ModifierFractionFactory;

protected:
    int m_Duration;
    int m_Elapsed = 0;
    int m_RepeatCount;
    int m_Repetitions = 0;
    bool m_Alternate = false;
    float m_Fraction = 0.0f;
    Easing m_Easing;
    bool m_FractionHookArmed = true;

private:
    // The Lua calcFraction hook; false when there is none (the hook is then disarmed).
    bool CallFractionHook(float t);
};

// Registered under "ModifierFraction" (and "ModifierNumberSpinner"): a clock
// of 0 ms, once, linear, set up from the description.
class ModifierFraction::ModifierFractionFactory : public SharedFactoryFor<ModifierFraction> {};

}  // namespace KX
