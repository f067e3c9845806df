/*
 * Runs a Lua function as a modifier that takes no time; the finished bit, set before the call,
 * keeps it to a single run through Tick or Finish.
 */
#include "engine/modifiers/ModifierLuaFunction.h"

#include <lua5.1/lua.hpp>

#include "engine/script/LuaStackGuard.h"
#include "engine/script/LuaState.h"

namespace KX {

ModifierLuaFunction::ModifierLuaFunction(const LuaVar& argument, const LuaVar& function)
    : m_Argument(argument), m_Function(function) {}

int ModifierLuaFunction::Tick(int ms) {
    Finish();
    return ms;
}

void ModifierLuaFunction::Finish() {
    if (IsFinishedBit()) return;
    SetFinishedBit();
    CallFunction();
}

LuaVar ModifierLuaFunction::CallFunction() {
    LuaState* state = m_Function.GetState();
    lua_State* L = LuaState::GetLuaState(state);
    if (!L) return LuaVar();
    LuaStackGuard guard(L);
    // The handler goes below the function and its argument, because lua_pcall needs its stack
    // index and pops only those two.
    lua_pushcfunction(L, &LuaState::ErrorHandler);
    const int handler = lua_gettop(L);
    m_Function.PushOn(L);
    m_Argument.PushOn(L);
    // A script error has been reported by the handler; it counts as nil.
    if (lua_pcall(L, 1, 1, handler) != 0) return LuaVar(state);
    return LuaVar(LuaStackSlot{state, -1});
}

}  // namespace KX
