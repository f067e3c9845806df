#pragma once
// The coercing reads of a value on the interpreter's stack, for code that
// reads many values in one protected call rather than through vars.

struct lua_State;

namespace KX {

// As LuaVar::AsNumber reads a var: a boolean is 1 or 0, a string is read as
// the engine reads numbers, anything else is 0.
double CoerceNumberAt(lua_State* L, int index);

}  // namespace KX
