/*
 * Adds one to the progress for each "challenge" trigger, whatever parameters come with it, and
 * registers the rule's Lua class.
 */
#include "source/game/challenges/rules/flow/CustomerWavesChallenge.h"

#include "engine/script/LuaWrapper.h"

CustomerWavesChallenge::CustomerWavesChallenge() { BindLuaClass("CustomerWavesChallenge"); }

void CustomerWavesChallenge::OnChallengeTrigger(const KX::LuaVar&) { SetProgress(m_Progress + 1); }

void CustomerWavesChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "CustomerWavesChallenge", "Challenge");
}
