// The level controller's scans of its node tree: children in sibling order,
// each before its own children; an obsolete node hides its whole subtree.

#include "source/cm/level/LevelLayer.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/products/Order.h"
#include "source/game/scenery/MoodModifier.h"
#include "source/game/shift/ShiftSearch.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

// Depth-first search that returns the first customer the test accepts. The start node itself is
// not tested, and a rejected customer's children are still searched when recursive is set.
template <class Accept>
Customer* FindCustomer(KX::GameNode* start, bool recursive, const Accept& accept) {
    if (!start) return nullptr;
    for (KX::GameNode::ChildIterator child(start); child; ++child) {
        KX::GameNode* node = *child;
        if (node->IsObsolete()) continue;
        auto* customer = dynamic_cast<Customer*>(node);
        if (customer && accept(*customer)) return customer;
        if (recursive) {
            if (Customer* found = FindCustomer(node, true, accept)) return found;
        }
    }
    return nullptr;
}

// A patient without a group still works through its own order.
bool HasStepsLeft(const Customer& customer) {
    // The current step does not count as left: with 3 steps, index 1 gives 3 - 1 - 1 = 1 and true,
    // index 2 gives 0 and false. No order means no steps.
    const Order* order = customer.GetOrder();
    return order && order->GetStepCount() - order->GetCurrentStepIndex() - 1 > 0;
}

}  // namespace

// The live count spares the tree walk when no modifier exists.
KX::KXVector<MoodModifier*> MazLevel::GetMoodModifiers() const {
    KX::KXVector<MoodModifier*> modifiers;
    if (MoodModifier::GetLiveCount() > 0) ShiftSearch::CollectMoodModifiers(m_GameLayer.Get(), modifiers, true);
    return modifiers;
}

// A group that is already leaving still counts here, unlike in FindActiveCustomer.
Customer* MazLevel::FindCustomerWithGroup(KX::GameNode* start, bool recursive) {
    return FindCustomer(start, recursive, [](const Customer& customer) { return customer.GetGroup() != nullptr; });
}

Customer* MazLevel::FindActiveCustomer(KX::GameNode* start, bool recursive) {
    return FindCustomer(start, recursive, [](const Customer& customer) {
        // For a grouped customer the group's state alone decides; its own order is not looked at.
        if (const CustomerGroup* group = customer.GetGroup()) {
            return group->GetState() != CustomerGroupState::Leaving;
        }
        return HasStepsLeft(customer);
    });
}
