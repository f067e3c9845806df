#include "engine/modifiers/ModifierDelay.h"

#include "engine/modifiers/ModifierScript.h"
#include "engine/script/LuaWrapper.h"

namespace KX {

ModifierDelay::ModifierDelay(int ms) : m_Remaining(ms < 0 ? 0 : ms) { BindLuaClass("ModifierDelay"); }

ModifierDelay::~ModifierDelay() = default;

int ModifierDelay::Tick(int ms) {
    if (m_Remaining >= 0) {
        const int before = m_Remaining;
        m_Remaining -= ms;
        if (m_Remaining <= 0) Finish();
        // Time left over once the wait ends; negative while it still waits.
        return ms - before;
    }
    Ptr watched = m_Watched.lock();
    if (!watched || watched->IsFinishedBit()) {
        Finish();
        return ms;
    }
    return -1;
}

void ModifierDelay::Watch(const Ptr& m) {
    m_Watched = m;
    m_Remaining = -1;
}

// --- Lua ---------------------------------------------------------------------

void ModifierDelay::Setup(const LuaVar& description) {
    Modifier::Setup(description);
    if (!description.IsTable()) return;
    const LuaVar duration = description.Get("duration|time");
    if (duration.IsNumber()) {
        m_Remaining = ModifierScript::TruncateToInt(duration.ToNumber());
        return;
    }
    // Given a modifier and no time, the delay waits until that modifier ends.
    Modifier* watched = nullptr;
    const LuaVar modifier = description.Get("modifier");
    if (modifier.TryToObject(watched) && watched && !watched->weak_from_this().expired()) {
        Watch(watched->SharedFromThis());
    }
}

void ModifierDelay::RegisterLuaClass(LuaState* state) { DefineLuaClass<Modifier>(state, "ModifierDelay", "Modifier"); }

std::shared_ptr<ModifierDelay> CreateDelayModifier(int ms) { return std::make_shared<ModifierDelay>(ms); }

}  // namespace KX
