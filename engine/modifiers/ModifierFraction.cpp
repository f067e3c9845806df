#include "engine/modifiers/ModifierFraction.h"

#include "engine/modifiers/ModifierScript.h"
#include "engine/script/LuaWrapper.h"

namespace KX {

ModifierFraction::ModifierFraction() : ModifierFraction(0, 1, Easing()) {}

ModifierFraction::ModifierFraction(int durationMs, int repeatCount, const Easing& easing)
    : m_Duration(durationMs), m_RepeatCount(repeatCount), m_Easing(easing) {
    BindLuaClass("ModifierFraction");
}

int ModifierFraction::Tick(int ms) {
    if (m_Duration <= 0) {
        OnRepeatEnd(true);
        Finish();
        return ms;
    }
    m_Elapsed += ms;
    int result = -1;
    while (m_Elapsed >= m_Duration) {
        if (m_RepeatCount - m_Repetitions == 1) {
            result = m_Elapsed - m_Duration;
            OnRepeatEnd(true);
            Finish();
            break;
        }
        // A repeat count of 0 or less never reaches the branch above.
        m_Elapsed -= m_Duration;
        ++m_Repetitions;
        OnRepeatEnd(false);
    }
    if (IsFinishedBit()) return result;

    float t = static_cast<float>(m_Elapsed) / static_cast<float>(m_Duration);
    if (m_Alternate && (m_Repetitions & 1)) t = 1.0f - t;
    if (m_FractionHookArmed && CallFractionHook(t)) return result;
    m_Fraction = m_Easing.Apply(t);
    return result;
}

void ModifierFraction::Start() {
    Modifier::Start();
    if (m_Options & kOptionTakeStart) TakeStartFromClient();
}

void ModifierFraction::Finish() {
    SetFinishedBit();
    m_Elapsed = m_Duration;
    m_Repetitions = 0;
    // An alternating run with an even count ends where it began.
    m_Fraction = (m_Alternate && m_RepeatCount % 2 == 0) ? 0.0f : 1.0f;
}

bool ModifierFraction::IsComplete() const {
    // A count of 0 or less repeats without end.
    if (m_RepeatCount <= 0) return false;
    if (m_Repetitions >= m_RepeatCount) return true;
    return m_Repetitions == m_RepeatCount - 1 && m_Elapsed >= m_Duration;
}

void ModifierFraction::OnRepeatEnd(bool) {}
void ModifierFraction::TakeStartFromClient() {}
void ModifierFraction::ResumeFromClient() {}
float ModifierFraction::GetDistance() { return 1.0f; }

// --- Lua ---------------------------------------------------------------------

// calcFraction(self, t) replaces the easing; a failed or non-numeric answer
// gives 0 for that tick and keeps the hook armed.
bool ModifierFraction::CallFractionHook(float t) {
    if (HasPendingTable()) {
        // No script has reached it, so it has no hook of its own.
        m_FractionHookArmed = false;
        return false;
    }
    const LuaVar& table = GetTable();
    LuaVar hook = table.IsTable() ? table.Get("calcFraction") : LuaVar();
    if (!hook.HasValue()) {
        m_FractionHookArmed = false;
        return false;
    }
    const LuaVar result = hook.Call(table, ModifierScript::NumberVar(table.GetState(), t));
    m_Fraction = result.IsNumber() ? static_cast<float>(result.ToNumber()) : 0.0f;
    return true;
}

void ModifierFraction::SetCalcFraction(const LuaVar& value) {
    m_FractionHookArmed = value.HasValue();
    ModifierScript::RawSet(GetTable(), "calcFraction", value);
}

void ModifierFraction::Setup(const LuaVar& description) {
    Modifier::Setup(description);
    if (!description.IsTable()) return;
    const LuaVar duration = description.Get("duration");
    if (duration.IsNumber()) m_Duration = ModifierScript::TruncateToInt(duration.ToNumber());
    ModifierScript::RawSet(GetTable(), "calcFraction", description.Get("calcFraction"));
    const LuaVar repeatCount = description.Get("repeatCount");
    if (repeatCount.IsNumber()) m_RepeatCount = ModifierScript::TruncateToInt(repeatCount.ToNumber());
}

void ModifierFraction::RegisterLuaClass(LuaState* state) {
    LuaVar classTable = DefineLuaClass<Modifier>(state, "ModifierFraction", "Modifier");
    LuaClassBinder<ModifierFraction> binder(state, classTable);
    auto getFraction = [](ModifierFraction* m) { return m->GetFraction(); };
    auto setCalcFraction = [](ModifierFraction* m, const LuaVar& value) { m->SetCalcFraction(value); };
    binder.Method("getFraction", getFraction).Getter("fraction", getFraction);
    binder.Method("setCalcFraction", setCalcFraction).Setter("calcFraction", setCalcFraction);
    binder.Method("alternate", [](ModifierFraction* m, bool alternate) { m->SetAlternate(alternate); });
    binder.Method("repeat", [](ModifierFraction* m, int count) { m->SetRepeatCount(count); });
}

}  // namespace KX
