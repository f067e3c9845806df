#pragma once
// KeepTablesCleanChallenge: no table may stay dirty for the goal's seconds.
// The bar counts down the seconds left for the table dirty longest, turns
// red below 30 % and the table's sign blinks in its last 6 s. Each table
// keeps its own dirty time in its script field "cleanTimer".

#include "source/game/challenges/Challenge.h"

class KeepTablesCleanChallenge : public Challenge {
public:
    static constexpr int kBlinkBeforeMs = 6000;

    KeepTablesCleanChallenge();

    void Update(int dtMs) override;
    bool IsCompleted() override { return true; }
    bool IsPassUnlessFailed() override { return true; }
    bool BlinksOnProgress() const override { return false; }
    float GetAlertFraction() override { return kAlertFraction; }

    class KeepTablesCleanChallengeFactory;
    // "KeepTablesCleanChallenge" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);
};

class KeepTablesCleanChallenge::KeepTablesCleanChallengeFactory
    : public KX::SharedFactoryFor<KeepTablesCleanChallenge> {};
