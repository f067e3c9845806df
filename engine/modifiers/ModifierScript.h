#pragma once

// Small Lua helpers the modifiers share for their script hooks (onTick,
// calcFraction and the Lua-calling modifiers).

#include "engine/script/LuaVar.h"

namespace KX {
namespace ModifierScript {

// A var holding a Lua number on the given state (nil without a state).
LuaVar NumberVar(LuaState* state, double value);

// table[key] = value without metamethods: the classes' property machinery
// routes writes of unknown keys to setters, which would call back into us.
void RawSet(const LuaVar& table, const char* key, const LuaVar& value);

// A number, or a string the interpreter reads as a number.
bool ToNumberIfNumeric(const LuaVar& value, double& out);

// Truncated toward zero and held to the int range (NaN gives 0).
int TruncateToInt(double value);

}  // namespace ModifierScript
}  // namespace KX
