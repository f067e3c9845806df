/*
 * Takes the money out of each payment of the collected checkout and leaves the other payment
 * fields as they are.
 */
#include "source/game/challenges/rules/checkout/TipOnlyScoresChallenge.h"

#include "engine/script/LuaObject.h"
#include "source/game/challenges/rules/checkout/CollectedCheckout.h"

TipOnlyScoresChallenge::TipOnlyScoresChallenge() { BindLuaClass("TipOnlyScoresChallenge"); }

void TipOnlyScoresChallenge::OnCheckout(int) {
    Checkout* checkout = CollectedCheckout();
    if (!checkout) return;
    // The loop variable is a reference, so the zero lands in the checkout's own payments, not in
    // copies.
    for (CheckoutPayment& payment : checkout->GetPayments()) payment.money = 0;
}

void TipOnlyScoresChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "TipOnlyScoresChallenge", "Challenge");
}
