#pragma once
// TipOnlyScoresChallenge: only tips score: every payment at the register
// keeps its product tips and loses its money (the group's mood tip with it).
// Passes at the end.

#include "engine/core/SharedFactory.h"
#include "source/game/challenges/Challenge.h"

class TipOnlyScoresChallenge : public Challenge {
public:
    TipOnlyScoresChallenge();

    void OnCheckout(int paymentCount) override;
    bool IsCompleted() override { return true; }
    bool CompletesOnGoal() override { return false; }
    bool ShowsProgress() const override { return false; }

    class TipOnlyScoresChallengeFactory;
    // "TipOnlyScoresChallenge" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);
};

class TipOnlyScoresChallenge::TipOnlyScoresChallengeFactory : public KX::SharedFactoryFor<TipOnlyScoresChallenge> {};
