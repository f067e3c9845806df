/*
 * Fails the challenge when a withdrawal leaves a marked station below m_Goal.
 */
#include "source/game/challenges/rules/stock/MinimumStockChallenge.h"

#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/objects/Object.h"

MinimumStockChallenge::MinimumStockChallenge() { BindLuaClass("MinimumStockChallenge"); }

void MinimumStockChallenge::OnStockChanged(Object* object, int newStock, int change) {
    // Only a decrease can fail. With a goal of 3, dropping to 3 is allowed, while dropping to 2
    // goes on to the mark.
    if (!object || change >= 0 || newStock >= m_Goal) return;
    const KX::LuaVar marked = object->GetTable().Get("failChallengeOnStockEmpty");
    // The mark must be a boolean true; other values leave the station unwatched.
    if (marked.IsBoolean() && marked.ToBoolean()) FailNow();
}

void MinimumStockChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::LuaClassBinder<MinimumStockChallenge> binder(
        state, KX::DefineLuaClass<Challenge>(state, "MinimumStockChallenge", "Challenge"));
    (void)binder;
}
