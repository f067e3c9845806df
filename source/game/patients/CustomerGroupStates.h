#pragma once
// The states of a patient group: the texts a group stores in its state field
// and that the stations, seating, level controller, challenges and hints
// compare with (exact, case-sensitive). The bed and carer variants add states
// of their own below.
//
// "ZQ" bears the name of the character class of that name; only the group's
// own state entry and its menu test for it, so everywhere else it counts as
// none of the named states.

#include "engine/core/utf8string.h"

namespace CustomerGroupState {

inline const KX::utf8string None("None");
inline const KX::utf8string Lookout("Lookout");
inline const KX::utf8string WaitingAtLookout("WaitingAtLookout");
inline const KX::utf8string WalkingToTable("WalkingToTable");
inline const KX::utf8string WaitingAtDirtyTable("WaitingAtDirtyTable");
inline const KX::utf8string OrderingMenu("OrderingMenu");
inline const KX::utf8string Thinking("Thinking");
inline const KX::utf8string Ordering("Ordering");
inline const KX::utf8string Eating("Eating");
inline const KX::utf8string LookingForCounterPositionToPay("LookingForCounterPositionToPay");
inline const KX::utf8string WaitingForTableClick("WaitingForTableClick");
inline const KX::utf8string WalkingToCounterFromTable("WalkingToCounterFromTable");
inline const KX::utf8string WalkingToCounter("WalkingToCounter");
inline const KX::utf8string InQueueAtCounter("InQueueAtCounter");
inline const KX::utf8string Paying("Paying");
inline const KX::utf8string PayingAnimation("PayingAnimation");
inline const KX::utf8string Leaving("Leaving");
inline const KX::utf8string ZQ("ZQ");

}  // namespace CustomerGroupState

// States of the bed variants: the bed, the bed group and the bed queue.
namespace BedCustomerGroupState {

inline const KX::utf8string AskCleanToOrder("AskCleanToOrder");
inline const KX::utf8string AskCleanToPay("AskCleanToPay");

}  // namespace BedCustomerGroupState

// States of the carer group.
namespace CarerCustomerGroupState {

inline const KX::utf8string CalmBaby("CalmBaby");
inline const KX::utf8string HidingGesture("HidingGesture");
inline const KX::utf8string WalkToActionPosition("WalkToActionPosition");
inline const KX::utf8string WalkToCradle("WalkToCradle");

}  // namespace CarerCustomerGroupState
