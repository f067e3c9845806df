/*
 * Gives the tip-counting rule its script class, bound and registered under one name.
 */
#include "source/game/challenges/rules/checkout/GetTipsChallenge.h"

#include "engine/script/LuaObject.h"

GetTipsChallenge::GetTipsChallenge() { BindLuaClass("GetTipsChallenge"); }

void GetTipsChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "GetTipsChallenge", "Challenge");
}
