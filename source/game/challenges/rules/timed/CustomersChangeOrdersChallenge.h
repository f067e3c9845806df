#pragma once
// CustomersChangeOrdersChallenge: every order changes "timeToChangeOrder" ms
// after it was placed while its group is still ordering: the balloon's items
// blink, the balloon goes 2 s later, and 0.9 s after that the group orders
// anew from the menu (which schedules the next change). Never counts; passes
// at the end of the shift when the first star's score was reached.

#include "engine/core/SharedFactory.h"
#include "source/game/challenges/Challenge.h"

class CustomersChangeOrdersChallenge : public Challenge {
public:
    CustomersChangeOrdersChallenge();

    void Setup(const KX::LuaVar& description) override;
    void OnOrderCreated(CustomerGroup* group, Order* order) override;
    bool IsCompleted() override { return FirstStarScoreReached(); }

    class CustomersChangeOrdersChallengeFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    float m_TimeToChangeOrder = 0.0f;
};

class CustomersChangeOrdersChallenge::CustomersChangeOrdersChallengeFactory
    : public KX::SharedFactoryFor<CustomersChangeOrdersChallenge> {};
