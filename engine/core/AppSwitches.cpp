/*
 * Looks up Lua globals in the main state at each call, so a script's later change counts at once,
 * and keeps the device id's source in one static slot.
 */
#include "engine/core/AppSwitches.h"

#include "engine/script/LuaState.h"

namespace KX {

namespace {

bool BooleanGlobal(const char* name, bool fallback) {
    LuaState* state = LuaState::GetMain();
    if (!state) return fallback;
    LuaVar value = state->GetGlobals().Get(utf8string(name));
    // Nil, numbers and strings give the fallback, so a global set to 0 leaves its switch on.
    return value.IsBoolean() ? value.ToBoolean() : fallback;
}

DeviceIdSource& DeviceIdSourceSlot() {
    static DeviceIdSource source;
    return source;
}

}  // namespace

bool IsFacebookEnabled() { return BooleanGlobal("doFacebook", true); }
bool IsMoreGamesEnabled() { return BooleanGlobal("doMoreGames", true); }

void SetDeviceIdSource(DeviceIdSource source) { DeviceIdSourceSlot() = std::move(source); }

utf8string GetUniqueDeviceId() {
    const DeviceIdSource& source = DeviceIdSourceSlot();
    // Calling an empty std::function would throw, hence the test of source.
    return LuaState::GetMain() && source ? source() : utf8string();
}

}  // namespace KX
