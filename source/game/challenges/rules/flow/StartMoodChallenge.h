#pragma once
// StartMoodChallenge: every arriving group starts at the description's mood
// (3 without one); the shift is judged by its stars.

#include "source/game/challenges/Challenge.h"

class StartMoodChallenge : public Challenge {
public:
    StartMoodChallenge();

    void Setup(const KX::LuaVar& description) override;
    void OnGroupArrived(CustomerGroup* group) override;
    bool OnStarReached(int stars) override { return IsThirdStar(stars); }
    bool IsCompleted() override { return FirstStarScoreReached(); }
    bool ShowsProgress() const override { return false; }

    int GetStartMood() const { return m_StartMood; }

    class StartMoodChallengeFactory;
    // "StartMoodChallenge" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    int m_StartMood = 3;
};

class StartMoodChallenge::StartMoodChallengeFactory : public KX::SharedFactoryFor<StartMoodChallenge> {};
