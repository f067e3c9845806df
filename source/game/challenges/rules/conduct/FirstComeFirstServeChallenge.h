#pragma once
// FirstComeFirstServeChallenge: groups must be served in the order they
// arrived; each group keeps its arrival number in its script table
// ("challengeOrder"). Passes at the end of the shift unless failed.

#include "engine/core/SharedFactory.h"
#include "source/game/challenges/Challenge.h"

class FirstComeFirstServeChallenge : public Challenge {
public:
    FirstComeFirstServeChallenge();

    void OnGroupArrived(CustomerGroup* group) override;
    void OnOrderDelivered(CustomerGroup* group, int mood, const KX::utf8string& placeType) override;
    bool IsCompleted() override { return AlwaysTrue(); }
    bool IsPassUnlessFailed() override { return AlwaysTrue(); }
    bool ShowsProgress() const override { return AlwaysFalse(); }

    class FirstComeFirstServeChallengeFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    int m_ArrivalCount = 0;
    int m_ServedCount = 0;
};

class FirstComeFirstServeChallenge::FirstComeFirstServeChallengeFactory
    : public KX::SharedFactoryFor<FirstComeFirstServeChallenge> {};
