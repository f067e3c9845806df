/*
 * Walks the payments of the checkout being collected and raises the progress by one for each group
 * close to losing mood.
 */
#include "source/game/challenges/rules/checkout/CheckoutInTheEdgeChallenge.h"

#include "engine/script/LuaObject.h"
#include "source/game/challenges/rules/checkout/CollectedCheckout.h"
#include "source/game/patients/CustomerGroup.h"

CheckoutInTheEdgeChallenge::CheckoutInTheEdgeChallenge() { BindLuaClass("CheckoutInTheEdgeChallenge"); }

void CheckoutInTheEdgeChallenge::OnCheckout(int) {
    Checkout* checkout = CollectedCheckout();
    if (!checkout) return;
    // Counted per payment, not per checkout: three payments with two such groups add 2. A payment
    // without a group is passed over.
    for (const CheckoutPayment& payment : checkout->GetPayments()) {
        CustomerGroup* group = payment.group.Get();
        if (group && group->IsMoodAboutToDrop()) SetProgress(m_Progress + 1);
    }
}

void CheckoutInTheEdgeChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "CheckoutInTheEdgeChallenge", "Challenge");
}
