#pragma once
// ServeEcstaticTablesChallenge: counts ecstatic serves anywhere but at a
// counter; completes on the goal.

#include "engine/core/SharedFactory.h"
#include "source/game/challenges/Challenge.h"

class ServeEcstaticTablesChallenge : public Challenge {
public:
    ServeEcstaticTablesChallenge();

    void OnOrderDelivered(CustomerGroup* group, int mood, const KX::utf8string& placeType) override;

    class ServeEcstaticTablesChallengeFactory;
    static void RegisterLuaClass(KX::LuaState* state);
};

class ServeEcstaticTablesChallenge::ServeEcstaticTablesChallengeFactory
    : public KX::SharedFactoryFor<ServeEcstaticTablesChallenge> {};
