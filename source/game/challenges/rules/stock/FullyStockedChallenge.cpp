/*
 * Takes the goal and the starting progress from the stations' summed stock, then moves the
 * progress by each reported change.
 */
#include "source/game/challenges/rules/stock/FullyStockedChallenge.h"

#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/game/challenges/rules/stock/StationStock.h"

FullyStockedChallenge::FullyStockedChallenge() { BindLuaClass("FullyStockedChallenge"); }

void FullyStockedChallenge::Setup(const KX::LuaVar& description) {
    // The base setup runs first, so the sums written below are the values that stay.
    Challenge::Setup(description);
    const StationStock sums = StationStock::OfLevel();
    m_Goal = sums.maxStock;
    m_Progress = sums.stock;
}

// The change is signed: 12 with a change of -2 becomes 10.
void FullyStockedChallenge::OnStockChanged(Object*, int, int change) { SetProgress(m_Progress + change); }

void FullyStockedChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::LuaClassBinder<FullyStockedChallenge> binder(
        state, KX::DefineLuaClass<Challenge>(state, "FullyStockedChallenge", "Challenge"));
    (void)binder;
}
