/*
 * Connects the counter of three-order combos to its script class; the test for exactly three is in
 * the header.
 */
#include "source/game/challenges/rules/checkout/TripleCombosChallenge.h"

#include "engine/script/LuaObject.h"

TripleCombosChallenge::TripleCombosChallenge() { BindLuaClass("TripleCombosChallenge"); }

void TripleCombosChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "TripleCombosChallenge", "Challenge");
}
