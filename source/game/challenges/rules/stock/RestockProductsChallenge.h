#pragma once
// Counts each restock the level script reports; completes on the goal.

#include "source/game/challenges/Challenge.h"

class RestockProductsChallenge : public Challenge {
public:
    RestockProductsChallenge();
    void OnRestock(const KX::utf8string&, int) override { SetProgress(m_Progress + 1); }

    class RestockProductsChallengeFactory;
    static void RegisterLuaClass(KX::LuaState* state);
};

class RestockProductsChallenge::RestockProductsChallengeFactory
    : public KX::SharedFactoryFor<RestockProductsChallenge> {};
