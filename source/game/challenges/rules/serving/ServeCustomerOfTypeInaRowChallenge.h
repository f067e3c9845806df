#pragma once
// ServeCustomerOfTypeInaRowChallenge: counts deliveries in a row to groups
// whose customer type is the rule's "id"; a delivery to any other group
// starts the count again; completes on the goal.

#include "engine/core/SharedFactory.h"
#include "source/game/challenges/Challenge.h"

class ServeCustomerOfTypeInaRowChallenge : public Challenge {
public:
    ServeCustomerOfTypeInaRowChallenge();

    void OnDeliveredToGroup(CustomerGroup* group) override;

    class ServeCustomerOfTypeInaRowChallengeFactory;
    static void RegisterLuaClass(KX::LuaState* state);
};

class ServeCustomerOfTypeInaRowChallenge::ServeCustomerOfTypeInaRowChallengeFactory
    : public KX::SharedFactoryFor<ServeCustomerOfTypeInaRowChallenge> {};
