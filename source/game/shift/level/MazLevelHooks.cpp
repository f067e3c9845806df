/*
 * Both calls first check that the value is a table holding a function under the name; otherwise
 * they return an empty value on the same Lua state, so callers need no check of their own.
 */
#include "source/game/shift/level/MazLevelHooks.h"

#include "engine/script/LuaTableRef.h"

namespace MazLevelHooks {

namespace {

bool HasFunction(const KX::LuaVar& table, const char* name) { return table.IsTable() && table.Get(name).IsFunction(); }

}  // namespace

KX::LuaVar CallMethod(const KX::LuaVar& table, const char* name) {
    if (!HasFunction(table, name)) return KX::LuaVar(table.GetState());
    return table[name].CallMethod0();
}

KX::LuaVar CallFunction(const KX::LuaVar& table, const char* name, const KX::LuaVar& first, const KX::LuaVar& second) {
    if (!HasFunction(table, name)) return KX::LuaVar(table.GetState());
    return table.Get(name).Call(first, second);
}

}  // namespace MazLevelHooks
