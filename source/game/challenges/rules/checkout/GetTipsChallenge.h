/*
 * Keeps a running sum of tips as the rule's progress, so the goal is an amount and not a number of
 * payments.
 */
#pragma once
// GetTipsChallenge: adds up every tip earned.

#include "engine/core/SharedFactory.h"
#include "source/game/challenges/Challenge.h"

class GetTipsChallenge : public Challenge {
public:
    GetTipsChallenge();

    void OnTipsEarned(int amount) override {
        // Zero and negative amounts are skipped: 5, 0 and 3 add 8.
        if (amount > 0) SetProgress(m_Progress + amount);
    }

    class GetTipsChallengeFactory;
    // "GetTipsChallenge" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);
};

class GetTipsChallenge::GetTipsChallengeFactory : public KX::SharedFactoryFor<GetTipsChallenge> {};
