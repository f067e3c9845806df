#pragma once
// LimitedTrayChallenge: the hero may carry no more than the goal at once: one
// product more loses. Passes at the end unless it lost.

#include "engine/core/SharedFactory.h"
#include "source/game/challenges/Challenge.h"

class LimitedTrayChallenge : public Challenge {
public:
    LimitedTrayChallenge();

    void OnTrayCountChanged(int oldCount, int newCount, int capacity, bool delivered) override;
    bool IsCompleted() override { return true; }
    bool IsPassUnlessFailed() override { return true; }
    bool ShowsProgress() const override { return false; }

    class LimitedTrayChallengeFactory;
    // "LimitedTrayChallenge" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);
};

class LimitedTrayChallenge::LimitedTrayChallengeFactory : public KX::SharedFactoryFor<LimitedTrayChallenge> {};
