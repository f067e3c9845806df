/*
 * Registers the restock counter with Lua as a child of Challenge; the counting itself is an inline
 * override that ignores the report's arguments.
 */
#include "source/game/challenges/rules/stock/RestockProductsChallenge.h"

#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"

RestockProductsChallenge::RestockProductsChallenge() { BindLuaClass("RestockProductsChallenge"); }

void RestockProductsChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::LuaClassBinder<RestockProductsChallenge> binder(
        state, KX::DefineLuaClass<Challenge>(state, "RestockProductsChallenge", "Challenge"));
    (void)binder;
}
