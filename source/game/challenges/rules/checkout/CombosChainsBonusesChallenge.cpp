/*
 * Adds delivery combos and checkouts into one progress count, one point per event whatever its
 * size.
 */
#include "source/game/challenges/rules/checkout/CombosChainsBonusesChallenge.h"

#include "engine/script/LuaObject.h"
#include "engine/script/LuaVar.h"

CombosChainsBonusesChallenge::CombosChainsBonusesChallenge() { BindLuaClass("CombosChainsBonusesChallenge"); }

void CombosChainsBonusesChallenge::OnDeliverCombo(int chainLength) {
    if (chainLength > 1) SetProgress(m_Progress + 1);
}

void CombosChainsBonusesChallenge::OnCheckout(int paymentCount) {
    // Read when it happens: a script may switch checkouts off during the shift.
    const KX::LuaVar counts = GetTable().Get("checkoutCombos");
    // Only an explicit false switches checkouts off; a missing key or a value of another type
    // leaves them counting.
    const bool switchedOff = counts.IsBoolean() && !counts.ToBoolean();
    if (paymentCount > 0 && !switchedOff) SetProgress(m_Progress + 1);
}

void CombosChainsBonusesChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "CombosChainsBonusesChallenge", "Challenge");
}
