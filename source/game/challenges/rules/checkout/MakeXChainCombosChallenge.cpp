/*
 * Binds and registers the script class of the rule that scores delivery combos by their length
 * beyond the first order.
 */
#include "source/game/challenges/rules/checkout/MakeXChainCombosChallenge.h"

#include "engine/script/LuaObject.h"

MakeXChainCombosChallenge::MakeXChainCombosChallenge() { BindLuaClass("MakeXChainCombosChallenge"); }

void MakeXChainCombosChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "MakeXChainCombosChallenge", "Challenge");
}
