#pragma once
// AssistDifferentCustomersChallenge: two deliveries in a row may never go to
// groups of the same name; passes at the end of the shift unless failed.

#include "engine/core/SharedFactory.h"
#include "engine/core/utf8string.h"
#include "source/game/challenges/Challenge.h"

class AssistDifferentCustomersChallenge : public Challenge {
public:
    AssistDifferentCustomersChallenge();

    void OnDeliveredToGroup(CustomerGroup* group) override;
    bool IsCompleted() override { return AlwaysTrue(); }

    class AssistDifferentCustomersChallengeFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // Groups are told apart by name only: two groups sharing one count as one.
    KX::utf8string m_LastGroupName;
};

class AssistDifferentCustomersChallenge::AssistDifferentCustomersChallengeFactory
    : public KX::SharedFactoryFor<AssistDifferentCustomersChallenge> {};
