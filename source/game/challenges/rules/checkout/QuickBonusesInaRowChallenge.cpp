/*
 * Gives the in-a-row counter its script class; constructor and registration name the same class,
 * so a rename must change both.
 */
#include "source/game/challenges/rules/checkout/QuickBonusesInaRowChallenge.h"

#include "engine/script/LuaObject.h"

QuickBonusesInaRowChallenge::QuickBonusesInaRowChallenge() { BindLuaClass("QuickBonusesInaRowChallenge"); }

void QuickBonusesInaRowChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "QuickBonusesInaRowChallenge", "Challenge");
}
