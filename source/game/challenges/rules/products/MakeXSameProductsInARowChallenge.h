#pragma once
// Fails when the player switches to another product before the run of the
// current one reached the goal.

#include "source/game/challenges/rules/products/ProductRunChallenge.h"

class MakeXSameProductsInARowChallenge : public ProductRunChallenge {
public:
    MakeXSameProductsInARowChallenge();
    void OnProductAddedToTray(KX::Sprite* product) override;

    class MakeXSameProductsInARowChallengeFactory;
    static void RegisterLuaClass(KX::LuaState* state);
};

class MakeXSameProductsInARowChallenge::MakeXSameProductsInARowChallengeFactory
    : public KX::SharedFactoryFor<MakeXSameProductsInARowChallenge> {};
