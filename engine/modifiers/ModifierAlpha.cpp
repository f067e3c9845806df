/*
 * Fades the alpha of a GraphicsSettings target between a start and an end value. ModifierFraction
 * keeps the time and m_Fraction; Tick and Finish call it first and then write the blended alpha
 * through Apply. The target is fetched through LiveTarget for each access, and without one the
 * methods leave things as they are.
 */
#include "engine/modifiers/ModifierAlpha.h"

#include <cmath>

#include "engine/modifiers/ModifierScript.h"
#include "engine/script/LuaWrapper.h"

namespace KX {

ModifierAlpha::ModifierAlpha() { BindLuaClass("ModifierAlpha"); }

ModifierAlpha::ModifierAlpha(float endAlpha, int durationMs, bool relative, const Easing& easing)
    : m_EndAlpha(endAlpha) {
    m_Duration = durationMs;
    m_Easing = easing;
    m_Options |= kOptionTakeStart | (relative ? kOptionRelative : 0u);
    BindLuaClass("ModifierAlpha");
}

// Both ends are fixed, so the take-start option is not set.
ModifierAlpha::ModifierAlpha(float startAlpha, float endAlpha, int durationMs)
    : m_StartAlpha(startAlpha), m_EndAlpha(endAlpha) {
    m_Duration = durationMs;
    BindLuaClass("ModifierAlpha");
}

ModifierAlpha::~ModifierAlpha() = default;

int ModifierAlpha::Tick(int ms) {
    const int result = ModifierFraction::Tick(ms);
    // Finish writes its own value, so Tick writes only while the run is not complete.
    if (!IsComplete()) Apply(m_Fraction);
    return result;
}

void ModifierAlpha::Finish() {
    ModifierFraction::Finish();
    Apply(m_Fraction);
}

void ModifierAlpha::Apply(float fraction) {
    GraphicsSettings* target = LiveTarget();
    if (!target) return;
    const float end = (m_Options & kOptionRelative) ? m_StartAlpha + m_EndAlpha : m_EndAlpha;
    // From 1 to 0 at fraction 0.25 this gives 0.75.
    target->SetAlpha(m_StartAlpha + (end - m_StartAlpha) * fraction);
}

void ModifierAlpha::OnNodeRemoved(const GameNode* node) {
    // Checked before the base call, because Modifier::OnNodeRemoved can mark this modifier done
    // and the test would then fail.
    if (!IsDone() && IsTargetNode(node)) ForgetTarget();
    ModifierFraction::OnNodeRemoved(node);
}

void ModifierAlpha::TakeStartFromClient() {
    if (GraphicsSettings* target = LiveTarget()) m_StartAlpha = target->GetColor().alpha;
}

void ModifierAlpha::ResumeFromClient() {
    GraphicsSettings* target = LiveTarget();
    if (!target) return;
    // Equal ends would divide by zero below, so the run counts as fully elapsed.
    if (m_EndAlpha == m_StartAlpha) {
        m_Elapsed = m_Duration;
        return;
    }
    const float current = target->GetColor().alpha;
    // Turns the current alpha back into a time: from 0 to 1 in 1000 ms, an alpha of 0.25 gives 250
    // ms.
    m_Elapsed = ModifierScript::TruncateToInt(static_cast<double>(m_Duration) * (current - m_StartAlpha) /
                                              (m_EndAlpha - m_StartAlpha));
}

float ModifierAlpha::GetDistance() {
    GraphicsSettings* target = LiveTarget();
    return target ? std::fabs(m_EndAlpha - target->GetColor().alpha) : 0.0f;
}

void ModifierAlpha::Setup(const LuaVar& description) {
    ModifierFraction::Setup(description);
    if (!description.IsTable()) return;
    const LuaVar end = description.Get("endAlpha|alpha");
    // A startAlpha without an end value is ignored.
    if (!end.IsNumber()) return;
    m_EndAlpha = static_cast<float>(end.ToNumber());
    const LuaVar start = description.Get("startAlpha");
    if (start.IsNumber()) {
        m_StartAlpha = static_cast<float>(start.ToNumber());
    } else {
        // With no start given, the fade begins at the client's own alpha.
        m_Options |= kOptionTakeStart;
    }
}

void ModifierAlpha::RegisterLuaClass(LuaState* state) {
    LuaVar classTable = DefineLuaClass<ModifierFraction>(state, "ModifierAlpha", "ModifierFraction");
    LuaClassBinder<ModifierAlpha> binder(state, classTable);
    auto getStart = [](ModifierAlpha* m) { return m->GetStartAlpha(); };
    auto getEnd = [](ModifierAlpha* m) { return m->GetEndAlpha(); };
    // Apply computes from both fields each time, so a change made during a fade shows at the next
    // write.
    auto setStart = [](ModifierAlpha* m, float alpha) { m->SetStartAlpha(alpha); };
    auto setEnd = [](ModifierAlpha* m, float alpha) { m->SetEndAlpha(alpha); };
    binder.Method("getStartAlpha", getStart).Getter("startAlpha", getStart);
    binder.Method("getEndAlpha", getEnd).Getter("endAlpha", getEnd);
    binder.Method("setStartAlpha", setStart).Setter("startAlpha", setStart);
    binder.Method("setEndAlpha", setEnd).Setter("endAlpha", setEnd);
}

}  // namespace KX
