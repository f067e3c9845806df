/*
 * Adds a stock count to the category restriction: setup takes goal and progress from the summed
 * stations, and each reported amount then moves the progress.
 */
#include "source/game/challenges/rules/stock/OrderOnlyStockProductsChallenge.h"

#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/game/challenges/rules/stock/StationStock.h"

OrderOnlyStockProductsChallenge::OrderOnlyStockProductsChallenge() { BindLuaClass("OrderOnlyStockProductsChallenge"); }

void OrderOnlyStockProductsChallenge::Setup(const KX::LuaVar& description) {
    // The base restricts the products first; the sums are written afterwards so that they replace
    // what its setup left in goal and progress.
    OrderOnlyProductCategoriesChallenge::Setup(description);
    const StationStock sums = StationStock::OfLevel();
    m_Goal = sums.maxStock;
    m_Progress = sums.stock;
}

void OrderOnlyStockProductsChallenge::OnStockAdded(const KX::utf8string&, int, int amount) {
    // A negative amount lowers the count: 10 with -1 becomes 9.
    SetProgress(m_Progress + amount);
}

void OrderOnlyStockProductsChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::LuaClassBinder<OrderOnlyStockProductsChallenge> binder(
        state, KX::DefineLuaClass<OrderOnlyProductCategoriesChallenge>(state, "OrderOnlyStockProductsChallenge",
                                                                       "OrderOnlyProductCategoriesChallenge"));
    (void)binder;
}
