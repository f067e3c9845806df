#pragma once
// ServeAngryTotalChallenge: exactly the goal of groups served angry or
// annoyed; one more fails at once, fewer lose at the end of the shift.

#include "engine/core/SharedFactory.h"
#include "source/game/challenges/Challenge.h"

class ServeAngryTotalChallenge : public Challenge {
public:
    ServeAngryTotalChallenge();

    void OnOrderDelivered(CustomerGroup* group, int mood, const KX::utf8string& placeType) override;
    bool IsCompleted() override { return m_Progress == m_Goal; }
    bool CompletesOnGoal() override { return AlwaysFalse(); }
    bool IsPassUnlessFailed() override { return AlwaysTrue(); }

    class ServeAngryTotalChallengeFactory;
    static void RegisterLuaClass(KX::LuaState* state);
};

class ServeAngryTotalChallenge::ServeAngryTotalChallengeFactory
    : public KX::SharedFactoryFor<ServeAngryTotalChallenge> {};
