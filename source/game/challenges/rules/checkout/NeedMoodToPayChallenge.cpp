/*
 * Binds the rule to its script class; the mood test itself is the MayPay override.
 */
#include "source/game/challenges/rules/checkout/NeedMoodToPayChallenge.h"

#include "engine/script/LuaObject.h"

NeedMoodToPayChallenge::NeedMoodToPayChallenge() { BindLuaClass("NeedMoodToPayChallenge"); }

void NeedMoodToPayChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "NeedMoodToPayChallenge", "Challenge");
}
