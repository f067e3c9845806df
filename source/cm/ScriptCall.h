#pragma once
// Calls of script functions with any number of arguments, for the hooks
// that take more than the two a KX::LuaVar call passes. A failing call
// yields nil, as every call into scripts does.

#include <initializer_list>

#include "engine/script/LuaVar.h"

KX::LuaVar CallScript(const KX::LuaVar& function, std::initializer_list<KX::LuaVar> arguments);
