/*
 * Binds the rule to its script class; what loses or passes is decided by the overrides in the
 * class.
 */
#include "source/game/challenges/rules/checkout/DontCheckoutOnlyOneChallenge.h"

#include "engine/script/LuaObject.h"

DontCheckoutOnlyOneChallenge::DontCheckoutOnlyOneChallenge() { BindLuaClass("DontCheckoutOnlyOneChallenge"); }

void DontCheckoutOnlyOneChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "DontCheckoutOnlyOneChallenge", "Challenge");
}
