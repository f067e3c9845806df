#pragma once
// The restriction of its base, with the stations' stock as its count: the
// goal is their total maximum stock, the count their stock, following what
// is added. Completes on the third star; at the end passes on the first
// star's score.

#include "source/game/challenges/rules/stock/OrderOnlyProductCategoriesChallenge.h"

class OrderOnlyStockProductsChallenge : public OrderOnlyProductCategoriesChallenge {
public:
    OrderOnlyStockProductsChallenge();
    void Setup(const KX::LuaVar& description) override;
    void OnStockAdded(const KX::utf8string& objectName, int stock, int amount) override;
    bool CompletesOnGoal() override { return AlwaysFalse(); }
    bool ShowsProgress() const override { return AlwaysTrue(); }

    class OrderOnlyStockProductsChallengeFactory;
    static void RegisterLuaClass(KX::LuaState* state);
};

class OrderOnlyStockProductsChallenge::OrderOnlyStockProductsChallengeFactory
    : public KX::SharedFactoryFor<OrderOnlyStockProductsChallenge> {};
