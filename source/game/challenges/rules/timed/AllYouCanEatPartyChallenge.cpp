/*
 * Registers the class with Lua as a child of Challenge; its one behaviour is the inline trigger
 * counter.
 */
#include "source/game/challenges/rules/timed/AllYouCanEatPartyChallenge.h"

#include "engine/script/LuaObject.h"

AllYouCanEatPartyChallenge::AllYouCanEatPartyChallenge() { BindLuaClass("AllYouCanEatPartyChallenge"); }

void AllYouCanEatPartyChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "AllYouCanEatPartyChallenge", "Challenge");
}
