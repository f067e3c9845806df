#pragma once
// Lua's own truth, for the answers of script hooks.

#include "engine/script/LuaVar.h"

// Lua truth: everything but nil and false.
inline bool IsTrue(const KX::LuaVar& value) { return value.HasValue() && !(value.IsBoolean() && !value.ToBoolean()); }
