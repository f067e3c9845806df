#pragma once
// ScoreChallenge: wins on the third star; at the end the first star passes.

#include "engine/core/SharedFactory.h"
#include "source/game/challenges/Challenge.h"

class ScoreChallenge : public Challenge {
public:
    ScoreChallenge();

    bool OnStarReached(int stars) override { return IsThirdStar(stars); }
    bool IsCompleted() override { return FirstStarScoreReached(); }

    class ScoreChallengeFactory;
    // "ScoreChallenge" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);
};

class ScoreChallenge::ScoreChallengeFactory : public KX::SharedFactoryFor<ScoreChallenge> {};
