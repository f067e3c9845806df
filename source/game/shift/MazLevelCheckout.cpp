// The level's checkout at the register and the bonuses one delivery earns.

#include "source/cm/objects/Object.h"
#include "source/game/challenges/Challenge.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/scoring/Checkout.h"
#include "source/game/shift/MazLevel.h"
#include "source/game/scoring/PendingBonuses.h"

// Opens and closes the level's checkout and its batch of pending bonuses, each held in a shared
// pointer that is reset after showing. A checkout begun without a register looks one up: the
// object named "register" first, then "register0" to "register9", the lowest digit winning, or
// null if none exists.
Object* MazLevel::FindRegister() {
    if (Object* found = GetObject(KX::utf8string("register"))) return found;
    for (int digit = 0; digit <= 9; ++digit) {
        if (Object* found = GetObject(KX::utf8string("register") + std::to_string(digit).c_str())) return found;
    }
    return nullptr;
}

void MazLevel::BeginCheckout(Object* cashRegister) {
    // Replaces a checkout that is still open, together with its payments.
    m_CurrentCheckout = std::make_shared<Checkout>(cashRegister ? cashRegister : FindRegister());
}

void MazLevel::CheckoutPendingPayments(Object*, const KX::LuaVar&, int count) {
    // With no payments stored, a count above 1 can still show the register floater.
    if (!m_CurrentCheckout) BeginCheckout(nullptr);
    // Kept while it is shown: the floaters' chains may close another one.
    const std::shared_ptr<Checkout> checkout = m_CurrentCheckout;
    checkout->SetPaymentCount(count);
    checkout->ShowFloaters(*this, m_AnimationRoot);
    ChallengeManager* challenges = GetChallengeManager();
    Challenge* challenge = challenges ? challenges->GetCurrentChallenge() : nullptr;
    // The challenge hears of the checkout after the floaters are built, and not at all for a count
    // of 0.
    if (challenge && count > 0) challenge->OnCheckout(count);
    m_CurrentCheckout.reset();
}

void MazLevel::BeginPendingBonuses() { m_PendingBonuses = std::make_shared<PendingBonuses>(); }

void MazLevel::ShowPendingBonusFloaters() {
    // The local pointer keeps the bonuses alive while they are shown, even if the member is
    // replaced meanwhile.
    if (const std::shared_ptr<PendingBonuses> bonuses = m_PendingBonuses) {
        bonuses->ShowFloaters(*this, m_AnimationRoot, &m_BonusFloaterCounter);
    }
    m_PendingBonuses.reset();
}
