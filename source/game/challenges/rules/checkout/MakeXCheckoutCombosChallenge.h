/*
 * Counts checkouts that are large enough; Setup supplies the threshold that OnCheckout compares
 * with.
 */
#pragma once
// MakeXCheckoutCombosChallenge: counts each checkout of at least
// "minCustomers" payments (2).

#include "engine/core/SharedFactory.h"
#include "source/game/challenges/Challenge.h"

class MakeXCheckoutCombosChallenge : public Challenge {
public:
    MakeXCheckoutCombosChallenge();

    void Setup(const KX::LuaVar& description) override;
    void OnCheckout(int paymentCount) override {
        // One point per checkout however large: with a threshold of 3, checkouts of 2, 3 and 5
        // payments add 2 in all. A threshold of 0 or less would let every checkout count.
        if (paymentCount >= m_MinCustomers) SetProgress(m_Progress + 1);
    }
    int GetMinCustomers() const { return m_MinCustomers; }

    class MakeXCheckoutCombosChallengeFactory;
    // "MakeXCheckoutCombosChallenge" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    int m_MinCustomers = 2;
};

class MakeXCheckoutCombosChallenge::MakeXCheckoutCombosChallengeFactory
    : public KX::SharedFactoryFor<MakeXCheckoutCombosChallenge> {};
