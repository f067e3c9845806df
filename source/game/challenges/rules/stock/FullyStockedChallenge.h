#pragma once
// Stock every station up: the goal is the stations' total maximum stock, the
// count their stock, following every change; completes on the goal.

#include "source/game/challenges/Challenge.h"

class FullyStockedChallenge : public Challenge {
public:
    FullyStockedChallenge();
    void Setup(const KX::LuaVar& description) override;
    void OnStockChanged(Object* object, int newStock, int change) override;

    class FullyStockedChallengeFactory;
    static void RegisterLuaClass(KX::LuaState* state);
};

class FullyStockedChallenge::FullyStockedChallengeFactory : public KX::SharedFactoryFor<FullyStockedChallenge> {};
