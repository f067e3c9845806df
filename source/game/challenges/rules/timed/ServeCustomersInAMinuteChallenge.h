#pragma once
// ServeCustomersInAMinuteChallenge: counts the serves of the last 60 seconds
// of level time (a serve exactly 60 s old still counts); completes on the
// goal.

#include "engine/core/KXVector.h"
#include "engine/core/SharedFactory.h"
#include "source/game/challenges/Challenge.h"

class ServeCustomersInAMinuteChallenge : public Challenge {
public:
    ServeCustomersInAMinuteChallenge();

    void Update(int dtMs) override;
    void OnOrderDelivered(CustomerGroup* group, int mood, const KX::utf8string& placeType) override;
    void RecalculateProgress() override { m_Progress = m_ServeTimes.Count(); }

    class ServeCustomersInAMinuteChallengeFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // Level times of the serves still counted, oldest first.
    KX::KXVector<float> m_ServeTimes;
};

class ServeCustomersInAMinuteChallenge::ServeCustomersInAMinuteChallengeFactory
    : public KX::SharedFactoryFor<ServeCustomersInAMinuteChallenge> {};
