/*
 * Pushes a script function and its arguments onto the Lua stack, then runs the call from there.
 */
#include "source/cm/ScriptCall.h"

#include <lua5.1/lua.hpp>

#include "engine/script/LuaStackGuard.h"

KX::LuaVar CallScript(const KX::LuaVar& function, std::initializer_list<KX::LuaVar> arguments) {
    lua_State* L = function.GetLuaState();
    if (!L || !function.IsCallable()) return KX::LuaVar(function.GetState());
    KX::LuaStackGuard guard(L);
    // Taken before the function is pushed, so it marks the height below the call.
    const int base = lua_gettop(L);
    function.PushOn(L);
    for (const KX::LuaVar& argument : arguments) argument.PushOn(L);
    return KX::LuaVar::CallPrepared(function, static_cast<int>(arguments.size()), base);
}
