/*
 * Links the quick bonus counter to a script class that extends "Challenge"; the counting itself is
 * inline in the header.
 */
#include "source/game/challenges/rules/checkout/QuickBonusesChallenge.h"

#include "engine/script/LuaObject.h"

QuickBonusesChallenge::QuickBonusesChallenge() { BindLuaClass("QuickBonusesChallenge"); }

void QuickBonusesChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "QuickBonusesChallenge", "Challenge");
}
