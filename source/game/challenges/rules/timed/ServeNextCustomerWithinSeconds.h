#pragma once
// ServeNextCustomerWithinSeconds: never more than the goal in seconds between
// two serves; the bar counts the seconds left down and refills at each serve.
// The first stretch runs from the goal's value in milliseconds of level time.
// Passes at the end of the shift unless failed.

#include "engine/core/SharedFactory.h"
#include "source/game/challenges/Challenge.h"

class ServeNextCustomerWithinSeconds : public Challenge {
public:
    ServeNextCustomerWithinSeconds();

    void Setup(const KX::LuaVar& description) override;
    void Update(int dtMs) override;
    void OnOrderDelivered(CustomerGroup* group, int mood, const KX::utf8string& placeType) override;
    void RecalculateProgress() override;
    bool IsCompleted() override { return AlwaysTrue(); }
    bool CompletesOnGoal() override { return AlwaysFalse(); }
    bool BlinksOnProgress() const override { return AlwaysFalse(); }

    class ServeNextCustomerWithinSecondsFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    float m_LastServeTime = 0.0f;
};

class ServeNextCustomerWithinSeconds::ServeNextCustomerWithinSecondsFactory
    : public KX::SharedFactoryFor<ServeNextCustomerWithinSeconds> {};
