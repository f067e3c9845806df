#pragma once

// KX::ModifierLuaFunctionDelay: calls a Lua function every tick while it
// answers a true value; the chain goes on in the tick in which it answers
// nil or false (a script error counts as nil).

#include "engine/modifiers/ModifierLuaFunction.h"

namespace KX {

class ModifierLuaFunctionDelay : public ModifierLuaFunction {
public:
    ModifierLuaFunctionDelay(const LuaVar& argument, const LuaVar& function);

    int Tick(int ms) override;
};

}  // namespace KX
