// The level's checkout at the register and the bonuses one delivery earns.

#include "source/cm/level/LevelLayer.h"
#include "source/cm/objects/Object.h"
#include "source/game/challenges/Challenge.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/scoring/Checkout.h"
#include "source/game/scoring/PendingBonuses.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

// "register", then "register0" to "register9": the slot of a name, or -1.
int RegisterSlot(const KX::utf8string& name) {
    const std::string& bytes = name.Bytes();
    static const std::string kStem = "register";
    if (bytes.size() < kStem.size() || bytes.size() > kStem.size() + 1 || bytes.compare(0, kStem.size(), kStem) != 0)
        return -1;
    if (bytes.size() == kStem.size()) return 0;
    const char digit = bytes.back();
    return digit >= '0' && digit <= '9' ? 1 + (digit - '0') : -1;
}

// One walk in the order of a search by name fills each slot with its first
// live object, so that a level without a register is walked once per
// payment, not once per candidate name.
void FillRegisterSlots(KX::GameNode* start, Object* (&slots)[11]) {
    for (KX::GameNode::ChildIterator child(start); child; ++child) {
        KX::GameNode* node = *child;
        if (node->IsObsolete()) continue;
        const int slot = RegisterSlot(node->GetName());
        if (slot >= 0 && !slots[slot]) slots[slot] = dynamic_cast<Object*>(node);
        FillRegisterSlots(node, slots);
    }
}

}  // namespace

Object* MazLevel::FindRegister() {
    Object* slots[11] = {};
    if (KX::GameNode* layer = GetGameLayer()) FillRegisterSlots(layer, slots);
    for (Object* found : slots)
        if (found) return found;
    return nullptr;
}

void MazLevel::BeginCheckout(Object* cashRegister) {
    m_CurrentCheckout = std::make_shared<Checkout>(cashRegister ? cashRegister : FindRegister());
}

void MazLevel::CheckoutPendingPayments(Object*, const KX::LuaVar&, int count) {
    if (!m_CurrentCheckout) BeginCheckout(nullptr);
    // Kept while it is shown: the floaters' chains may close another one.
    const std::shared_ptr<Checkout> checkout = m_CurrentCheckout;
    checkout->SetPaymentCount(count);
    // The challenge goes first: what it takes off the payments must not
    // reach the floaters, which book the score.
    ChallengeManager* challenges = GetChallengeManager();
    Challenge* challenge = challenges ? challenges->GetCurrentChallenge() : nullptr;
    if (challenge && count > 0) challenge->OnCheckout(count);
    checkout->ShowFloaters(*this, m_AnimationRoot);
    m_CurrentCheckout.reset();
}

void MazLevel::BeginPendingBonuses() { m_PendingBonuses = std::make_shared<PendingBonuses>(); }

void MazLevel::ShowPendingBonusFloaters() {
    if (const std::shared_ptr<PendingBonuses> bonuses = m_PendingBonuses) {
        bonuses->ShowFloaters(*this, m_AnimationRoot, &m_BonusFloaterCounter);
    }
    m_PendingBonuses.reset();
}
