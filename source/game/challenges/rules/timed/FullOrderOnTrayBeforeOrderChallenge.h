#pragma once
// FullOrderOnTrayBeforeOrderChallenge: counts orders of two or more products
// placed while the hero already carries all of them, one tray product for
// each ordered item; completes on the goal.

#include "engine/core/SharedFactory.h"
#include "source/game/challenges/Challenge.h"

class FullOrderOnTrayBeforeOrderChallenge : public Challenge {
public:
    FullOrderOnTrayBeforeOrderChallenge();

    void OnOrderCreated(CustomerGroup* group, Order* order) override;

    class FullOrderOnTrayBeforeOrderChallengeFactory;
    static void RegisterLuaClass(KX::LuaState* state);
};

class FullOrderOnTrayBeforeOrderChallenge::FullOrderOnTrayBeforeOrderChallengeFactory
    : public KX::SharedFactoryFor<FullOrderOnTrayBeforeOrderChallenge> {};
