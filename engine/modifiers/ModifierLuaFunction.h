#pragma once

// KX::ModifierLuaFunction: calls a Lua function once, with one argument, when
// the chain reaches it (or when someone finishes it earlier), and passes the
// whole tick on.

#include "engine/modifiers/Modifier.h"

namespace KX {

class ModifierLuaFunction : public Modifier {
public:
    ModifierLuaFunction(const LuaVar& argument, const LuaVar& function);

    int Tick(int ms) override;
    void Finish() override;

    // Calls the function with the argument (nil when it holds none) through
    // the protected path; the first result, nil when the call fails.
    LuaVar CallFunction();

protected:
    LuaVar m_Argument;
    LuaVar m_Function;
};

}  // namespace KX
