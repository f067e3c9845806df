/*
 * Forwards ticks, mouse moves and the challenge setup to functions in the event's Lua table,
 * looking them up on each call so that a hook set later still counts. Setup reads the two
 * inactivity limits, which Tick compares with the elapsed share of the level and the script's
 * progress. RegisterLuaClass supplies the defaults a script falls back on.
 */
#include "source/cm/level/Event.h"

#include "engine/script/LuaState.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LuaTruth.h"
#include "source/cm/objects/Object.h"

Event::Event() { BindLuaClass("Event"); }

Event::~Event() = default;

void Event::Setup(const KX::LuaVar& description) {
    KX::LuaObject::Setup(description);
    description.TryGetFloat("inactivityWarningFraction", m_InactivityWarningFraction);
    description.TryGetFloat("inactivityWarningProgress", m_InactivityWarningProgress);
}

void Event::SetupChallenge() {
    KX::LuaVar table = GetTable();
    if (IsTrue(table.Get("setupChallenge"))) table["setupChallenge"].CallMethod0();
}

bool Event::OnMouseMoved(float x, float y, bool leftButtonHeld) {
    KX::LuaVar table = GetTable();
    // Without the hook the move counts as not taken.
    if (!IsTrue(table.Get("onMouseMoved"))) return false;
    KX::LuaState* state = table.GetState();
    return IsTrue(table["onMouseMoved"].CallMethod({KX::LuaVar::FromNumber(state, x), KX::LuaVar::FromNumber(state, y),
                                                    KX::LuaVar::FromBool(state, leftButtonHeld)}));
}

void Event::Tick(int elapsedMs) {
    KX::LuaVar table = GetTable();
    KX::LuaState* state = table.GetState();
    // Runs before the watch below, so progress made in this hook already counts in the same tick.
    if (IsTrue(table.Get("onTick"))) table["onTick"].CallMethod1(KX::LuaVar::FromNumber(state, elapsedMs));
    if (m_InactivityWarningFraction < 0.0f) return;

    // The level that ticks its event is the current one.
    const Level* level = GetCurrentLevel();
    // Without a current level the time counts as used up. With a limit of 0.5 and a level of
    // 60000, the watch starts at 30000 elapsed.
    const float fraction = level ? level->GetElapsedTimeFraction() : 1.0f;
    if (fraction < m_InactivityWarningFraction) return;
    // A level that sets the watch defines "getProgress"; a missing one reads as 0.
    const float progress = static_cast<float>(table["getProgress"].CallMethod0().ToNumber());
    // Equal progress also warns, so the default limit of 0 catches a player who has achieved
    // nothing. Until the hook answers true it is called again on the next tick.
    if (m_InactivityWarningProgress >= progress &&
        IsTrue(table["onInactivity"].CallMethod1(KX::LuaVar::FromNumber(state, fraction))))
        m_InactivityWarningFraction = -1.0f;
}

bool Event::OnClick(Object*) { return false; }

void Event::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaClassBinder<Event> bind(state, KX::DefineLuaClass<KX::LuaObject>(state, "Event", "LuaObject"));
    // Defaults a script's event hides with hooks of the same names.
    for (const char* hook :
         {"onShiftStart", "onShiftClose", "onShiftFinish", "onShiftPendingFinish", "onStep", "getProductNames"})
        bind.Method(hook, [](Event*) {});
    bind.Method("onClick", [](Event* event, Object* object) { return event->OnClick(object); });
}
