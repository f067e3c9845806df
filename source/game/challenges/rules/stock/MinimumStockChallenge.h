#pragma once
// A station marked "failChallengeOnStockEmpty" may not fall below the goal's
// stock; passes at the end unless it failed.

#include "source/game/challenges/Challenge.h"

class MinimumStockChallenge : public Challenge {
public:
    MinimumStockChallenge();
    void OnStockChanged(Object* object, int newStock, int change) override;
    bool IsCompleted() override { return AlwaysTrue(); }
    bool IsPassUnlessFailed() override { return AlwaysTrue(); }
    bool ShowsProgress() const override { return AlwaysFalse(); }

    class MinimumStockChallengeFactory;
    static void RegisterLuaClass(KX::LuaState* state);
};

class MinimumStockChallenge::MinimumStockChallengeFactory : public KX::SharedFactoryFor<MinimumStockChallenge> {};
