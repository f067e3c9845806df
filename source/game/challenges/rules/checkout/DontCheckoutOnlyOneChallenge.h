#pragma once
// DontCheckoutOnlyOneChallenge: a checkout of fewer than two payments loses;
// at the end the first star passes.

#include "engine/core/SharedFactory.h"
#include "source/game/challenges/Challenge.h"

class DontCheckoutOnlyOneChallenge : public Challenge {
public:
    DontCheckoutOnlyOneChallenge();

    void OnCheckout(int paymentCount) override { FailBelowTwo(paymentCount); }
    bool IsCompleted() override { return FirstStarScoreReached(); }

    class DontCheckoutOnlyOneChallengeFactory;
    // "DontCheckoutOnlyOneChallenge" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);
};

class DontCheckoutOnlyOneChallenge::DontCheckoutOnlyOneChallengeFactory
    : public KX::SharedFactoryFor<DontCheckoutOnlyOneChallenge> {};
