/*
 * Fails the challenge when more customers wait than the goal allows: with a goal of 3, a count of
 * 3 passes and 4 fails.
 */
#include "source/game/challenges/rules/flow/MaxCustomersAtCounterChallenge.h"

#include "engine/script/LuaWrapper.h"
#include "source/game/challenges/ChallengeManager.h"

MaxCustomersAtCounterChallenge::MaxCustomersAtCounterChallenge() { BindLuaClass("MaxCustomersAtCounterChallenge"); }

void MaxCustomersAtCounterChallenge::OnCustomersAtCounter(int count) {
    // Once the manager reports failure, later counts do not request it again.
    if (m_Manager && !m_Manager->IsFailed() && count > m_Goal) m_Manager->Fail(kFailDelayMs);
}

void MaxCustomersAtCounterChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "MaxCustomersAtCounterChallenge", "Challenge");
}
