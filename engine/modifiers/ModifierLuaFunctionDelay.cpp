/*
 * Polls a Lua function from the chain: Tick returns -1 to hold what follows, or ms to let it run.
 */
#include "engine/modifiers/ModifierLuaFunctionDelay.h"

namespace KX {

ModifierLuaFunctionDelay::ModifierLuaFunctionDelay(const LuaVar& argument, const LuaVar& function)
    : ModifierLuaFunction(argument, function) {}

int ModifierLuaFunctionDelay::Tick(int ms) {
    if (IsFinishedBit()) return ms;
    if (CallFunction().ToBoolean()) return -1;
    SetFinishedBit();
    return ms;
}

}  // namespace KX
