#pragma once
// TripleCombosChallenge: counts each delivery combo of exactly three orders.

#include "engine/core/SharedFactory.h"
#include "source/game/challenges/Challenge.h"

class TripleCombosChallenge : public Challenge {
public:
    TripleCombosChallenge();

    void OnDeliverCombo(int chainLength) override {
        if (chainLength == 3) SetProgress(m_Progress + 1);
    }

    class TripleCombosChallengeFactory;
    // "TripleCombosChallenge" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);
};

class TripleCombosChallenge::TripleCombosChallengeFactory : public KX::SharedFactoryFor<TripleCombosChallenge> {};
