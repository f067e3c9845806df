#pragma once
// Only products of the allowed categories ("categories", plus the "id") may
// be ordered in the shift: every other possible product is made not
// orderable in the level's product settings. Completes on the third star;
// at the end passes on the first star's score. The base of two stricter
// rules.

#include "source/game/challenges/Challenge.h"
#include "source/game/challenges/rules/CategoryList.h"

class OrderOnlyProductCategoriesChallenge : public Challenge {
public:
    OrderOnlyProductCategoriesChallenge();
    // Restricts the products the level holds now; the level asks again once
    // it has chosen the shift's products.
    void Setup(const KX::LuaVar& description) override;
    void OnAvailableProductsChosen() override;
    bool OnStarReached(int stars) override { return IsThirdStar(stars); }
    bool IsCompleted() override { return FirstStarScoreReached(); }
    bool ShowsProgress() const override { return AlwaysFalse(); }

    class OrderOnlyProductCategoriesChallengeFactory;
    static void RegisterLuaClass(KX::LuaState* state);

protected:
    bool IsAllowed(const KX::LuaVar& settings) const;

    CategoryList::List m_Categories;
};

class OrderOnlyProductCategoriesChallenge::OrderOnlyProductCategoriesChallengeFactory
    : public KX::SharedFactoryFor<OrderOnlyProductCategoriesChallenge> {};
