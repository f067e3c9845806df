#pragma once
// KeepAllCustomersHappyChallenge: no group's mood may fall below 2; the
// shift passes unless one did.

#include "source/game/challenges/Challenge.h"

class KeepAllCustomersHappyChallenge : public Challenge {
public:
    KeepAllCustomersHappyChallenge();

    void OnMoodChanged(int mood) override { FailBelowTwo(mood); }
    bool IsCompleted() override { return true; }
    bool IsPassUnlessFailed() override { return true; }
    bool ShowsProgress() const override { return false; }

    class KeepAllCustomersHappyChallengeFactory;
    // "KeepAllCustomersHappyChallenge" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);
};

class KeepAllCustomersHappyChallenge::KeepAllCustomersHappyChallengeFactory
    : public KX::SharedFactoryFor<KeepAllCustomersHappyChallenge> {};
