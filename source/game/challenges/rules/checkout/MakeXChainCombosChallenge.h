#pragma once
// MakeXChainCombosChallenge: a delivery combo of n orders counts n - 1.

#include "engine/core/SharedFactory.h"
#include "source/game/challenges/Challenge.h"

class MakeXChainCombosChallenge : public Challenge {
public:
    MakeXChainCombosChallenge();

    void OnDeliverCombo(int chainLength) override {
        if (chainLength > 1) SetProgress(m_Progress + chainLength - 1);
    }

    class MakeXChainCombosChallengeFactory;
    // "MakeXChainCombosChallenge" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);
};

class MakeXChainCombosChallenge::MakeXChainCombosChallengeFactory
    : public KX::SharedFactoryFor<MakeXChainCombosChallenge> {};
