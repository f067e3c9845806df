/*
 * Ties the goal to the counter's line and strips the money from checkouts that fall short of it.
 * Setup takes the smallest combo size and finds the counter; Update then recounts the paying
 * patients and moves goal and progress together. OnCheckout compares the payments with the goal
 * the last Update left, and GetScoreFloater puts the failure text where a payment came to nothing.
 */
#include "source/game/challenges/rules/checkout/ComboOnlyScoresChallenge.h"

#include <algorithm>

#include "engine/core/NumberFormat.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/objects/Queue.h"
#include "source/cm/objects/QueuePosition.h"
#include "source/game/challenges/rules/checkout/CollectedCheckout.h"
#include "source/game/challenges/rules/checkout/FailureScoreFloater.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/patients/CustomerGroupStates.h"
#include "source/game/places/Counter.h"
#include "source/game/shift/level/MazLevel.h"

ComboOnlyScoresChallenge::ComboOnlyScoresChallenge() { BindLuaClass("ComboOnlyScoresChallenge"); }

namespace {

// Patients in the counter's line whose group waits to pay.
int CountPayingInLine(Counter* counter) {
    Queue* queue = counter ? counter->GetQueue() : nullptr;
    if (!queue) return 0;
    int count = 0;
    for (const Queue::Line& line : queue->GetLines()) {
        for (const Queue::PositionPtr& position : line) {
            // An empty position, or an occupant that isn't a Customer, gives null here and isn't
            // counted.
            auto* patient = dynamic_cast<Customer*>(position ? position->GetOccupant() : nullptr);
            CustomerGroup* group = patient ? patient->GetGroup() : nullptr;
            if (group && group->GetState() == CustomerGroupState::Paying) ++count;
        }
    }
    return count;
}

}  // namespace

void ComboOnlyScoresChallenge::Setup(const KX::LuaVar& description) {
    Challenge::Setup(description);
    // Read after the base Setup, so the goal serves as the combo size when the description has no
    // numeric "combo".
    m_ComboSize = m_Goal;
    const KX::LuaVar combo = description.IsTable() ? description.Get("combo") : KX::LuaVar();
    if (combo.IsNumber()) m_ComboSize = KX::TruncateToInt(combo.ToNumber());
    MazLevel* level = MazLevel::GetCurrent();
    KX::GameNode* layer = level ? level->GetGameLayer() : nullptr;
    m_PayCounter = layer ? layer->FindChild<Counter>(KX::utf8string("counter"), false) : nullptr;
}

void ComboOnlyScoresChallenge::Update(int) {
    const int waiting = CountPayingInLine(m_PayCounter.Lock().Get());
    // m_ComboSize stays as the lower bound while m_Goal moves: with a size of 2, one waiting
    // patient gives 1 of 2 and four give 4 of 4. Setting the goal first means the progress passed
    // on is never above it.
    m_Goal = std::max(m_ComboSize, waiting);
    SetProgress(waiting);
}

void ComboOnlyScoresChallenge::OnCheckout(int) {
    Checkout* checkout = CollectedCheckout();
    // With four patients waiting the goal is 4, so a checkout of three earns nothing although the
    // combo size may be 2.
    if (!checkout || checkout->GetPayments().Count() >= m_Goal) return;
    for (CheckoutPayment& payment : checkout->GetPayments()) {
        payment.money = 0;
        payment.tips = 0;
    }
}

std::shared_ptr<KX::Modifier> ComboOnlyScoresChallenge::GetScoreFloater(FloaterSequence* sequence, BonusFloater* score,
                                                                        const std::shared_ptr<KX::Modifier>& root,
                                                                        const std::shared_ptr<KX::Modifier>& chain) {
    KX::LuaState* state = GetTable().GetState();
    const KX::LuaVar textId = state ? KX::LuaVar::FromString(state, KX::utf8string("COMBO_FAILED")) : KX::LuaVar();
    // Payments that scored pass through here too; FailureScoreFloater hands their chain back
    // unchanged.
    return FailureScoreFloater(sequence, score, textId, root, chain);
}

void ComboOnlyScoresChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "ComboOnlyScoresChallenge", "Challenge");
}
