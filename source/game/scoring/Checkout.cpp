/*
 * Turns the payments of one checkout into a single chain of floaters. AddPayment stores one
 * payment per group, and ShowFloaters later walks them in stored order, adding each group's money
 * and tips to the end of the shared modifier chain and then queuing the group's departure there.
 * The payment count is set separately from the stored payments and decides the closing register
 * floater and one of the trophies, so it has to be set before ShowFloaters runs. Showing leaves
 * the stored payments in place.
 */
#include "source/game/scoring/Checkout.h"

#include <algorithm>
#include <functional>

#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "source/cm/feedback/BonusFloater.h"
#include "source/cm/feedback/FloaterSequence.h"
#include "source/game/challenges/Challenge.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/patients/Customer.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/profile/MazTrophyManager.h"
#include "source/game/scoring/FloaterTexts.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

constexpr int kEcstatic = 8;
constexpr int kGoldHeartTrophy = 14;
constexpr int kBusyRegisterTrophy = 16;
constexpr int kBusyRegisterCount = 5;

using ModifierPtr = std::shared_ptr<KX::Modifier>;

KX::KXVector<int> Scores(int value) {
    KX::KXVector<int> scores;
    scores.PushBack(value);
    return scores;
}

}  // namespace

Checkout::Checkout(Object* cashRegister) : m_Register(cashRegister) {}

void Checkout::AddPayment(CustomerGroup* group, int money, int tips) {
    // ShowFloaters uses the group of each payment without a null check, so a null group must not
    // get into the list.
    if (!group) return;
    for (int i = m_Payments.Count() - 1; i >= 0; --i) {
        if (m_Payments[i].group.Get() == group) {
            // The amounts are replaced, not summed: a group booked with 30 and then with 20 ends
            // at 20, and it keeps its place in the showing order.
            m_Payments[i].money = money;
            m_Payments[i].tips = tips;
            return;
        }
    }
    CheckoutPayment payment;
    payment.group = group;
    payment.money = money;
    payment.tips = tips;
    m_Payments.PushBack(payment);
}

// Where a payment's floaters stand: over the main patient; without one (the
// patients already gone) over what the group was served at, else over the
// register, else in the middle of the window.
KX::Pointf Checkout::PaymentPosition(CustomerGroup& group, Customer* main, KX::GameNode* served) const {
    if (main) {
        KX::Pointf position = main->GetFloaterPosition();
        // With a skip counter set, the patient's own coordinates are added: a floater position of
        // (30, 40) on a patient at (100, 200) gives (130, 240).
        if (group.GetSkipCounter()) {
            position.x += main->GetX();
            position.y += main->GetY();
        }
        return position;
    }
    // The cast yields null both for a null node and for one that is not a sprite, so either case
    // falls through to the register.
    if (auto* sprite = dynamic_cast<SpriteExt*>(served)) return sprite->GetFloaterPosition();
    if (m_Register) return m_Register->GetFloaterPosition();
    return MazLevel::GetWindowCentre();
}

void Checkout::ShowFloaters(MazLevel& level, const std::shared_ptr<KX::ModifierGroup>& animationRoot) {
    const KX::LuaVar checkoutEntry = FloaterTexts::Entry(KX::utf8string("checkout"));
    const KX::LuaVar registerEntry = FloaterTexts::Entry(KX::utf8string("register"));
    const KX::LuaVar moodTipEntry = FloaterTexts::Entry(KX::utf8string("moodTip"));
    const KX::LuaVar choiceTipEntry = FloaterTexts::Entry(KX::utf8string("checkoutChoiceTip"));
    ChallengeManager* challenges = level.GetChallengeManager();
    Challenge* challenge = challenges ? challenges->GetCurrentChallenge() : nullptr;
    MazPlayer* player = GetCurrentMazPlayer();

    KX::SmartPtr<FloaterSequence> sequence = level.StartFloaterSequence();
    const ModifierPtr root = animationRoot;
    // The chain starts at the root, and each BuildSequence call returns the modifier the next
    // floater follows. The counter is passed by pointer, so one count runs through all groups and
    // the register floater.
    ModifierPtr chain = root;
    int counter = 1;
    for (int i = 0; i < m_Payments.Count(); ++i) {
        // The copy holds its own reference to the group, which keeps the group alive for the whole
        // step.
        const CheckoutPayment payment = m_Payments[i];
        CustomerGroup* group = payment.group.Get();
        Customer* main = group->GetMainCustomer();
        KX::GameNode* served = main ? nullptr : group->GetServedObject();
        group->SetState(KX::utf8string("PayingAnimation"));
        if (group->GetMood() == kEcstatic && player) {
            player->AddCheckoutGoldHeart();
            if (MazTrophyManager* trophies = player->GetTrophyManager()) trophies->UpdateTrophy(kGoldHeartTrophy, true);
        }
        // The mood tip shows only as far as the payment booked it: a group
        // that pays nothing (or whose money a challenge took) shows neither
        // a tip nor an amount below 0.
        const int tip = std::min(group->CalculateTipScore(KX::utf8string("tip")), std::max(payment.money, 0));
        // Money 50 with a mood tip of 20 shows 30 and 20. Money 12 with the same tip caps the tip
        // at 12 and leaves an amount of 0, so only the tip shows. Money -5 gives a tip of 0 and an
        // amount of -5, and neither shows.
        const int amount = payment.money - tip;
        const KX::Pointf position = PaymentPosition(*group, main, served);

        // Created even when there is no amount to show, because the challenge below is handed this
        // floater either way. It joins the sequence here only for an amount above 0.
        KX::SmartPtr<BonusFloater> money(new BonusFloater());
        if (amount > 0) {
            FloaterTexts::SizeText(*money, checkoutEntry, amount);
            chain = money->BuildSequence(checkoutEntry, root, chain, 0, Scores(amount), &counter, amount,
                                         group->GetMood() + 1, 0);
            sequence->AddFloater(money, i);
        }
        money->SetLocation(position.x, position.y);
        // The returned modifier becomes the new chain end, so the tips below follow whatever the
        // challenge queued.
        if (challenge) chain = challenge->GetScoreFloater(sequence.Get(), money.Get(), root, chain);

        // Captures by reference so that each tip moves the shared chain and counter on. Only the
        // mood tip has its text sized by value.
        const auto addTip = [&](const KX::LuaVar& entry, int value, bool sized) {
            KX::SmartPtr<BonusFloater> floater(new BonusFloater());
            if (sized) FloaterTexts::SizeText(*floater, entry, value);
            chain = floater->BuildSequence(entry, root, chain, 0, Scores(value), &counter, 0, 1, 0);
            sequence->AddFloater(floater, i);
            floater->SetLocation(position.x, position.y);
        };
        if (tip > 0) addTip(moodTipEntry, tip, true);
        if (payment.tips > 0) addTip(choiceTipEntry, payment.tips, false);

        // The group leaves once its floaters are done; the overhead goes at once.
        // One that left already is not told again (the challenge would count it
        // twice), and one its place kept after paying stays.
        KX::WeakPtr<CustomerGroup> leaving(group);
        auto leave = KX::CreateFunctionModifier([leaving] {
            KX::SmartPtr<CustomerGroup> shown = leaving.Lock();
            if (shown && shown->GetState() != CustomerGroupState::Leaving && !shown->IsKeptAfterPaying())
                shown->LeaveServed();
        });
        leave->SetClient(group);
        // The chain runs on across the groups, so a group waits for the floaters of those before
        // it as well as its own. A first group without floaters still has the root as its chain
        // end and leaves when that ends.
        chain->AtEnd(leave);
        if (main) {
            KX::WeakPtr<Customer> patient(main);
            auto removeOverhead = KX::CreateFunctionModifier([patient] {
                if (KX::SmartPtr<Customer> shown = patient.Lock()) shown->RemoveOverhead(true);
            });
            removeOverhead->SetClient(main);
            root->AtEnd(removeOverhead);
        }
    }

    // This is the count handed in by the level, not the number of stored payments; the latter is
    // passed to BuildSequence separately.
    if (m_PaymentCount > 1) {
        KX::SmartPtr<BonusFloater> floater(new BonusFloater());
        chain = floater->BuildSequence(registerEntry, root, chain, 0, Scores(m_PaymentCount), &counter, -1,
                                       m_Payments.Count(), 0);
        // The index -1 keeps this floater apart from the payments, which use their list index from
        // 0.
        sequence->AddFloater(floater, -1);
        const KX::Pointf position = m_Register ? m_Register->GetFloaterPosition() : MazLevel::GetWindowCentre();
        floater->SetLocation(position.x, position.y);
    }
    // The count has to reach 5: with 4 the register floater shows but this trophy is not awarded.
    if (m_PaymentCount >= kBusyRegisterCount && player && player->GetTrophyManager()) {
        player->GetTrophyManager()->AwardTrophy(kBusyRegisterTrophy, true);
    }
    level.TrackFloaterSequence(sequence);
}
