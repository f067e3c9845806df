#pragma once
// Calls of script functions with any number of arguments, for the hooks
// that take more than the two a KX::LuaVar call passes (a failing call
// yields nil, as every call into scripts does), and Lua's own truth.

#include <initializer_list>

#include "engine/script/LuaVar.h"

// Lua truth: everything but nil and false.
inline bool IsTrue(const KX::LuaVar& value) {
    return value.HasValue() && !(value.IsBoolean() && !value.ToBoolean());
}

KX::LuaVar CallScript(const KX::LuaVar& function, std::initializer_list<KX::LuaVar> arguments);
