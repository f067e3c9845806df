#pragma once
// Calls of script hooks on a level's (or its event's) table. A hook is looked
// up by name at the moment of the call, so a level script replaces a default
// by defining a function of the same name; a missing hook is skipped and a
// hook that fails answers nil, so neither stops the level.

#include "engine/script/LuaVar.h"

namespace MazLevelHooks {

// table:name(); nil when the table has no function of that name.
KX::LuaVar CallMethod(const KX::LuaVar& table, const char* name);
// table.name(arguments...), called as a plain function.
KX::LuaVar CallFunction(const KX::LuaVar& table, const char* name, const KX::LuaVar& first, const KX::LuaVar& second);

}  // namespace MazLevelHooks
