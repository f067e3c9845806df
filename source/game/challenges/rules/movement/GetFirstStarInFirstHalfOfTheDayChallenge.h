#pragma once
// GetFirstStarInFirstHalfOfTheDayChallenge: the shown score reaches the
// first star while at most half the shift's time has passed.

#include "source/game/challenges/Challenge.h"

class GetFirstStarInFirstHalfOfTheDayChallenge : public Challenge {
public:
    GetFirstStarInFirstHalfOfTheDayChallenge();

    void Update(int dtMs) override;
    bool IsPassUnlessFailed() override { return true; }
    bool ShowsProgress() const override { return false; }

    class GetFirstStarInFirstHalfOfTheDayChallengeFactory;
    // "GetFirstStarInFirstHalfOfTheDayChallenge" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);
};

class GetFirstStarInFirstHalfOfTheDayChallenge::GetFirstStarInFirstHalfOfTheDayChallengeFactory
    : public KX::SharedFactoryFor<GetFirstStarInFirstHalfOfTheDayChallenge> {};
