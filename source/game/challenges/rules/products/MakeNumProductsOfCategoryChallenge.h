#pragma once
// Counts the products of the named categories put on the tray, each product
// up to "amount" times; the goal is that amount for every possible product
// of the shift in those categories.

#include "source/game/challenges/Challenge.h"
#include "source/game/challenges/rules/CategoryList.h"
#include "source/game/challenges/rules/products/ProductTally.h"

class MakeNumProductsOfCategoryChallenge : public Challenge {
public:
    MakeNumProductsOfCategoryChallenge();
    void Setup(const KX::LuaVar& description) override;
    void OnProductAddedToTray(KX::Sprite* product) override;
    // The description speaks of the amount per product.
    int GetDisplayGoal() override { return m_Amount; }

    class MakeNumProductsOfCategoryChallengeFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    ProductTally m_MadePerProduct;
    CategoryList::List m_Categories;
    int m_Amount = 0;
};

class MakeNumProductsOfCategoryChallenge::MakeNumProductsOfCategoryChallengeFactory
    : public KX::SharedFactoryFor<MakeNumProductsOfCategoryChallenge> {};
