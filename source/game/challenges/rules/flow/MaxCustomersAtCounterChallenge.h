#pragma once
// MaxCustomersAtCounterChallenge: no more than the goal's customers may
// wait at the pay counter; the shift passes unless more did.

#include "source/game/challenges/Challenge.h"

class MaxCustomersAtCounterChallenge : public Challenge {
public:
    static constexpr int kFailDelayMs = 100;

    MaxCustomersAtCounterChallenge();

    void OnCustomersAtCounter(int count) override;
    bool IsCompleted() override { return true; }

    class MaxCustomersAtCounterChallengeFactory;
    // "MaxCustomersAtCounterChallenge" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);
};

class MaxCustomersAtCounterChallenge::MaxCustomersAtCounterChallengeFactory
    : public KX::SharedFactoryFor<MaxCustomersAtCounterChallenge> {};
