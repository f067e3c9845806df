#pragma once
// CombosChainsBonusesChallenge: counts each delivery combo of two or more
// and, unless "checkoutCombos" is false, each checkout at the register.

#include "engine/core/SharedFactory.h"
#include "source/game/challenges/Challenge.h"

class CombosChainsBonusesChallenge : public Challenge {
public:
    CombosChainsBonusesChallenge();

    void OnDeliverCombo(int chainLength) override;
    void OnCheckout(int paymentCount) override;

    class CombosChainsBonusesChallengeFactory;
    // "CombosChainsBonusesChallenge" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);
};

class CombosChainsBonusesChallenge::CombosChainsBonusesChallengeFactory
    : public KX::SharedFactoryFor<CombosChainsBonusesChallenge> {};
