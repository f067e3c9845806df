#pragma once
// CustomerWavesChallenge: the bar counts the waves the level script marks
// with its trigger "challenge". The count alone completes nothing during
// the shift: the third star does, and at its end the count is judged.

#include "source/game/challenges/Challenge.h"

class CustomerWavesChallenge : public Challenge {
public:
    CustomerWavesChallenge();

    void OnChallengeTrigger(const KX::LuaVar& parameters) override;
    bool OnStarReached(int stars) override { return IsThirdStar(stars); }
    bool CompletesOnGoal() override { return false; }

    class CustomerWavesChallengeFactory;
    // "CustomerWavesChallenge" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);
};

class CustomerWavesChallenge::CustomerWavesChallengeFactory : public KX::SharedFactoryFor<CustomerWavesChallenge> {};
