#pragma once
// LimitedQueueLinesChallenge: the shift starts with some queue lines taken
// away ("disable": station name -> line numbers from 1); it is judged by
// its stars.

#include "source/game/challenges/Challenge.h"

class LimitedQueueLinesChallenge : public Challenge {
public:
    LimitedQueueLinesChallenge();

    void Setup(const KX::LuaVar& description) override;
    bool OnStarReached(int stars) override { return IsThirdStar(stars); }
    bool IsCompleted() override { return FirstStarScoreReached(); }
    bool ShowsProgress() const override { return false; }

    class LimitedQueueLinesChallengeFactory;
    // "LimitedQueueLinesChallenge" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);
};

class LimitedQueueLinesChallenge::LimitedQueueLinesChallengeFactory
    : public KX::SharedFactoryFor<LimitedQueueLinesChallenge> {};
