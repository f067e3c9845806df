#pragma once
// ServeEcstaticTotalChallenge: counts the groups that leave ecstatic, served
// or not; completes on the goal, and fails when the shift ends short of it.

#include "engine/core/SharedFactory.h"
#include "source/game/challenges/Challenge.h"

class ServeEcstaticTotalChallenge : public Challenge {
public:
    ServeEcstaticTotalChallenge();

    void OnGroupLeave(CustomerGroup* group, bool served) override;
    bool IsCompleted() override;

    class ServeEcstaticTotalChallengeFactory;
    static void RegisterLuaClass(KX::LuaState* state);
};

class ServeEcstaticTotalChallenge::ServeEcstaticTotalChallengeFactory
    : public KX::SharedFactoryFor<ServeEcstaticTotalChallenge> {};
