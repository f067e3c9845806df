#pragma once
// DontStandStill: the hero may stand still for at most the goal's seconds;
// the bar counts them down and any walk task starts them again. The shift
// passes unless they run out.

#include "source/game/challenges/Challenge.h"

class DontStandStill : public Challenge {
public:
    static constexpr int kFailDelayMs = 100;

    DontStandStill();

    void Update(int dtMs) override;
    void RecalculateProgress() override;
    bool IsCompleted() override { return true; }
    bool CompletesOnGoal() override { return false; }

    class DontStandStillFactory;
    // "DontStandStill" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    float m_LastMovementMs = 0.0f;
};

class DontStandStill::DontStandStillFactory : public KX::SharedFactoryFor<DontStandStill> {};
