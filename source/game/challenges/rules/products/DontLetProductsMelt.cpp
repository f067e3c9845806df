/*
 * Binds each instance to the Lua class DontLetProductsMelt, which RegisterLuaClass defines as a
 * child of Challenge; the rule's behaviour sits in its header.
 */
#include "source/game/challenges/rules/products/DontLetProductsMelt.h"

#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"

DontLetProductsMelt::DontLetProductsMelt() { BindLuaClass("DontLetProductsMelt"); }

void DontLetProductsMelt::RegisterLuaClass(KX::LuaState* state) {
    KX::LuaClassBinder<DontLetProductsMelt> binder(
        state, KX::DefineLuaClass<Challenge>(state, "DontLetProductsMelt", "Challenge"));
    (void)binder;
}
