/*
 * Binds each instance to its Lua class and registers that class under "Challenge"; the judging is
 * in the inline overrides.
 */
#include "source/game/challenges/rules/flow/KeepAllCustomersHappyChallenge.h"

#include "engine/script/LuaWrapper.h"

KeepAllCustomersHappyChallenge::KeepAllCustomersHappyChallenge() { BindLuaClass("KeepAllCustomersHappyChallenge"); }

void KeepAllCustomersHappyChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "KeepAllCustomersHappyChallenge", "Challenge");
}
