#pragma once
// EarlyStarScoreChallenge: the goal's stars before the given share of the
// shift's time has passed.

#include "source/game/challenges/Challenge.h"

class EarlyStarScoreChallenge : public Challenge {
public:
    EarlyStarScoreChallenge();

    void Setup(const KX::LuaVar& description) override;
    void Update(int dtMs) override;
    bool OnStarReached(int stars) override { return AtLeastGoal(stars); }
    bool IsPassUnlessFailed() override { return true; }

    float GetLevelTimeFraction() const { return m_LevelTimeFraction; }

    class EarlyStarScoreChallengeFactory;
    // "EarlyStarScoreChallenge" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    float m_LevelTimeFraction = 0.5f;
};

class EarlyStarScoreChallenge::EarlyStarScoreChallengeFactory : public KX::SharedFactoryFor<EarlyStarScoreChallenge> {};
