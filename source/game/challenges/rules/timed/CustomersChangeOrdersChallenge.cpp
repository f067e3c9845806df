/*
 * Hangs a chain of timed steps on the level's animation root for each created order: wait, blink,
 * wait, remove the balloon, wait, order again. The last step calls OnOrderCreated for the new
 * order, which is what makes the changes repeat. The repetition ends once the group or the rule is
 * gone, or the group is no longer ordering when that step runs.
 */
#include "source/game/challenges/rules/timed/CustomersChangeOrdersChallenge.h"

#include <memory>

#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaVar.h"
#include "source/cm/level/Level.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/patients/CustomerGroupStates.h"
#include "source/game/products/OrderBalloon.h"

namespace {

constexpr int kBlinkToRemoveMs = 2000;
constexpr int kRemoveToNewOrderMs = 900;

}  // namespace

CustomersChangeOrdersChallenge::CustomersChangeOrdersChallenge() { BindLuaClass("CustomersChangeOrdersChallenge"); }

void CustomersChangeOrdersChallenge::Setup(const KX::LuaVar& description) {
    Challenge::Setup(description);
    const KX::LuaVar time = description.IsTable() ? description.Get("timeToChangeOrder") : KX::LuaVar();
    // A missing or non-numeric time gives a delay of 0 ms.
    m_TimeToChangeOrder = time.IsNumber() ? static_cast<float>(time.ToNumber()) : 0.0f;
}

// The chain outlives neither its group nor this rule: each step looks both up
// again, and does nothing when either is gone.
void CustomersChangeOrdersChallenge::OnOrderCreated(CustomerGroup* group, Order*) {
    std::shared_ptr<KX::ModifierGroup> root = GetLevelAnimationRoot();
    if (!group || !root) return;
    // Captured weakly, because strong pointers in the lambdas would keep the group and the rule
    // alive for as long as the chain waits.
    const KX::WeakPtr<CustomerGroup> link(group);
    const std::weak_ptr<KX::MultiInheritSharedFromThis> self = weak_from_this();

    auto blink = KX::CreateFunctionModifier(group, [link] {
        KX::SmartPtr<CustomerGroup> alive = link.Lock();
        // An overhead that is not an OrderBalloon gives null, and nothing blinks.
        auto* balloon = alive ? dynamic_cast<OrderBalloon*>(alive->GetOrderOverhead()) : nullptr;
        if (balloon) balloon->BlinkSlots();
    });
    auto remove = KX::CreateFunctionModifier(group, [link] {
        if (KX::SmartPtr<CustomerGroup> alive = link.Lock()) alive->RemoveOrderOverhead(true);
    });
    auto reorder = KX::CreateFunctionModifier(group, [link, self] {
        KX::SmartPtr<CustomerGroup> alive = link.Lock();
        // The weak pointer holds the shared base type, so the rule is cast back before its method
        // can be called.
        auto rule = std::dynamic_pointer_cast<CustomersChangeOrdersChallenge>(self.lock());
        // A group served meanwhile, or gone, keeps its order.
        if (!alive || !rule || alive->GetState() != CustomerGroupState::Ordering) return;
        alive->CreateOrder();
        // Runs after CreateOrder, so that GetOrder hands on the new order and not the replaced
        // one.
        rule->OnOrderCreated(alive.Get(), alive->GetOrder());
        alive->CreateOrderOverhead(true);
    });

    // With a time of 10000 ms the blink comes at 10000, the balloon goes at 12000 and the new
    // order follows at 12900.
    std::shared_ptr<KX::Modifier> first = KX::CreateDelayModifier(static_cast<int>(m_TimeToChangeOrder));
    first->AtEnd(blink)
        ->AtEnd(KX::CreateDelayModifier(kBlinkToRemoveMs))
        ->AtEnd(remove)
        ->AtEnd(KX::CreateDelayModifier(kRemoveToNewOrderMs))
        ->AtEnd(reorder);
    root->AtEnd(first);
}

void CustomersChangeOrdersChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "CustomersChangeOrdersChallenge", "Challenge");
}
