#pragma once
// NeedMoodToPayChallenge: groups whose mood is below the goal pay nothing;
// passes at the end.

#include "engine/core/SharedFactory.h"
#include "source/game/challenges/Challenge.h"

class NeedMoodToPayChallenge : public Challenge {
public:
    NeedMoodToPayChallenge();

    bool MayPay(int mood) override { return AtLeastGoal(mood); }
    bool IsCompleted() override { return true; }

    class NeedMoodToPayChallengeFactory;
    // "NeedMoodToPayChallenge" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);
};

class NeedMoodToPayChallenge::NeedMoodToPayChallengeFactory : public KX::SharedFactoryFor<NeedMoodToPayChallenge> {};
