#pragma once
// ServeCustomerOfTypeChallenge: counts the groups served whose customer type
// is the rule's "id"; completes on the goal.

#include "engine/core/SharedFactory.h"
#include "source/game/challenges/Challenge.h"

class ServeCustomerOfTypeChallenge : public Challenge {
public:
    ServeCustomerOfTypeChallenge();

    void OnOrderDelivered(CustomerGroup* group, int mood, const KX::utf8string& placeType) override;

    class ServeCustomerOfTypeChallengeFactory;
    static void RegisterLuaClass(KX::LuaState* state);
};

class ServeCustomerOfTypeChallenge::ServeCustomerOfTypeChallengeFactory
    : public KX::SharedFactoryFor<ServeCustomerOfTypeChallenge> {};
