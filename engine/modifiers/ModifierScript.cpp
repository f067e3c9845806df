/*
 * Moves numbers, keys and values between C++ and a Lua stack, and narrows Lua's doubles to int.
 * The Lua helpers look up the state first and give up quietly without one.
 */
#include "engine/modifiers/ModifierScript.h"

#include <lua5.1/lua.hpp>

#include <climits>
#include <cmath>

#include "engine/script/LuaStackGuard.h"
#include "engine/script/LuaState.h"

namespace KX {
namespace ModifierScript {

LuaVar NumberVar(LuaState* state, double value) {
    lua_State* L = LuaState::GetLuaState(state);
    if (!L) return LuaVar(state);
    LuaStackGuard guard(L);
    lua_pushnumber(L, value);
    return LuaVar(LuaStackSlot{state, -1});
}

void RawSet(const LuaVar& table, const char* key, const LuaVar& value) {
    lua_State* L = table.GetLuaState();
    if (!L || !table.IsTable()) return;
    LuaStackGuard guard(L);
    table.Push();
    // Key and value go on top of the table, which puts it at -3 for the raw write.
    lua_pushstring(L, key);
    value.PushOn(L);
    lua_rawset(L, -3);
}

// On false, out keeps its old value.
bool ToNumberIfNumeric(const LuaVar& value, double& out) {
    lua_State* L = value.GetLuaState();
    if (!L || !value.HasValue()) return false;
    LuaStackGuard guard(L);
    value.Push();
    if (!lua_isnumber(L, -1)) return false;
    out = lua_tonumber(L, -1);
    return true;
}

int TruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    // The limits are tested before the cast, because converting an out-of-range double is
    // undefined: 1e12 gives INT_MAX.
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace ModifierScript
}  // namespace KX
