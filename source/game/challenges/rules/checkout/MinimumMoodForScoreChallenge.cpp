/*
 * Takes the earnings from payments of groups in too low a mood, then shows a text in their place.
 * OnCheckout changes the payments of the checkout being collected, and GetScoreFloater later
 * recognises them by their zero score.
 */
#include "source/game/challenges/rules/checkout/MinimumMoodForScoreChallenge.h"

#include "engine/script/LuaObject.h"
#include "engine/script/LuaVar.h"
#include "source/game/challenges/rules/checkout/CollectedCheckout.h"
#include "source/game/challenges/rules/checkout/FailureScoreFloater.h"
#include "source/game/patients/CustomerGroup.h"

MinimumMoodForScoreChallenge::MinimumMoodForScoreChallenge() { BindLuaClass("MinimumMoodForScoreChallenge"); }

void MinimumMoodForScoreChallenge::OnCheckout(int) {
    Checkout* checkout = CollectedCheckout();
    if (!checkout) return;
    for (CheckoutPayment& payment : checkout->GetPayments()) {
        CustomerGroup* group = payment.group.Get();
        // With a goal of 4 a mood of 2 earns nothing and a mood of 3 still pays. A payment without
        // a group keeps its money.
        if (group && group->GetMood() < m_Goal - 1) {
            payment.money = 0;
            payment.tips = 0;
        }
    }
}

std::shared_ptr<KX::Modifier> MinimumMoodForScoreChallenge::GetScoreFloater(
    FloaterSequence* sequence, BonusFloater* score, const std::shared_ptr<KX::Modifier>& root,
    const std::shared_ptr<KX::Modifier>& chain) {
    return FailureScoreFloater(sequence, score, GetTable().Get("fail"), root, chain);
}

void MinimumMoodForScoreChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "MinimumMoodForScoreChallenge", "Challenge");
}
