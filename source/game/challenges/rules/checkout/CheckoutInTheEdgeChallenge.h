#pragma once
// CheckoutInTheEdgeChallenge: counts each payment at the register of a group
// whose next heart was about to go (its hearts were shaking).

#include "engine/core/SharedFactory.h"
#include "source/game/challenges/Challenge.h"

class CheckoutInTheEdgeChallenge : public Challenge {
public:
    CheckoutInTheEdgeChallenge();

    void OnCheckout(int paymentCount) override;

    class CheckoutInTheEdgeChallengeFactory;
    // "CheckoutInTheEdgeChallenge" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);
};

class CheckoutInTheEdgeChallenge::CheckoutInTheEdgeChallengeFactory
    : public KX::SharedFactoryFor<CheckoutInTheEdgeChallenge> {};
