#pragma once
// DontServeForSecondsChallenge: counts the whole seconds since the last serve
// (from the start of the shift at first); completes when they reach the goal.

#include "engine/core/SharedFactory.h"
#include "source/game/challenges/Challenge.h"

class DontServeForSecondsChallenge : public Challenge {
public:
    DontServeForSecondsChallenge();

    void Update(int dtMs) override;
    void OnOrderDelivered(CustomerGroup* group, int mood, const KX::utf8string& placeType) override;
    void OnProductDelivered(CustomerGroup* group, const KX::utf8string& customerType,
                            const KX::utf8string& product) override;
    void RecalculateProgress() override { SetSecondsSince(m_LastServeTime); }

    class DontServeForSecondsChallengeFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void MarkServe();

    float m_LastServeTime = 0.0f;
};

class DontServeForSecondsChallenge::DontServeForSecondsChallengeFactory
    : public KX::SharedFactoryFor<DontServeForSecondsChallenge> {};
