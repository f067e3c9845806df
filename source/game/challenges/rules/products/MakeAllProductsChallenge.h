#pragma once
// Counts the products put on the tray, each up to "amount" times (1); the
// goal is that amount for every orderable product the shift offers.

#include "source/game/challenges/Challenge.h"
#include "source/game/challenges/rules/products/ProductTally.h"

class MakeAllProductsChallenge : public Challenge {
public:
    MakeAllProductsChallenge();
    void Setup(const KX::LuaVar& description) override;
    void OnProductAddedToTray(KX::Sprite* product) override;

    class MakeAllProductsChallengeFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    ProductTally m_MadePerProduct;
    int m_Amount = 0;
};

class MakeAllProductsChallenge::MakeAllProductsChallengeFactory
    : public KX::SharedFactoryFor<MakeAllProductsChallenge> {};
