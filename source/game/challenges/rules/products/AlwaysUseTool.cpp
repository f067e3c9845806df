/*
 * Gives the rule its Lua class: the constructor binds the same name that RegisterLuaClass defines
 * under the parent Challenge.
 */
#include "source/game/challenges/rules/products/AlwaysUseTool.h"

#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"

AlwaysUseTool::AlwaysUseTool() { BindLuaClass("AlwaysUseTool"); }

void AlwaysUseTool::RegisterLuaClass(KX::LuaState* state) {
    KX::LuaClassBinder<AlwaysUseTool> binder(state, KX::DefineLuaClass<Challenge>(state, "AlwaysUseTool", "Challenge"));
    (void)binder;
}
