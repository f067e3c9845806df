/*
 * Ties the star score rule to its script class under "Challenge"; the star checks are inline in
 * the header.
 */
#include "source/game/challenges/rules/checkout/ScoreChallenge.h"

#include "engine/script/LuaObject.h"

ScoreChallenge::ScoreChallenge() { BindLuaClass("ScoreChallenge"); }

void ScoreChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "ScoreChallenge", "Challenge");
}
