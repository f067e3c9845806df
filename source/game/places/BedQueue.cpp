/*
 * Decides what happens when a patient group reaches its bed: it leaves, waits for the bed, or lies
 * down and orders. Arrival checks the mood first and the bed second, then hands over to the
 * seating step. The outcome is passed on as a group state, and the bed's own table state both
 * steers that choice and is changed by it.
 */
#include "source/game/places/BedQueue.h"

#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/patients/CustomerGroupStates.h"
#include "source/game/places/Table.h"

namespace {

// Below this mood a patient neither lies down nor stays when arriving angry.
constexpr int32_t kSeatingMood = 2;

}  // namespace

BedQueue::BedQueue() { BindLuaClass("BedQueue"); }

BedQueue::~BedQueue() = default;

void BedQueue::OnGroupArrived(CustomerGroup* group) {
    if (!group) return;
    group->ResetQueueLinks();
    // Both conditions must hold: at mood 1 a group that does not leave on arriving angry still
    // goes on to the bed.
    if (group->GetMood() < kSeatingMood && group->LeavesIfArrivingAngry()) {
        group->Leave(false);
        return;
    }
    Table* bed = group->GetAssignedTable();
    if (bed && bed->GetTableState() == TableState::Busy)
        group->SetState(CustomerGroupState::WaitingAtDirtyTable);
    else
        SeatGroup(group);
}

void BedQueue::SeatGroup(CustomerGroup* group) {
    if (!group) return;
    Table* bed = group->GetAssignedTable();
    if (!bed) return;
    group->SitDown();
    group->CreateOrder();
    // Tested before the dirty state, so a group ordering from the first menu gets OrderingMenu
    // even on a dirty bed, and the bed's state stays as it was.
    if (group->GetTable().Get("firstOrderMenu").ToBoolean()) {
        group->SetState(CustomerGroupState::OrderingMenu);
    } else if (bed->GetTableState() == TableState::Dirty) {
        // The bed must stay Dirty here: it asks for cleaning only while it is dirty and its group
        // waits for that.
        group->SetState(BedCustomerGroupState::AskCleanToOrder);
    } else {
        bed->SetTableState(TableState::Occupied);
        group->SetState(bed->GetSkipThink() ? CustomerGroupState::Ordering : CustomerGroupState::Thinking);
    }
}

bool BedQueue::CanSeatCustomer(Customer* customer) {
    // Without a bed there is nowhere to lie down.
    const CustomerGroup* group = customer ? customer->GetGroup() : nullptr;
    return group && group->HasTable() && group->GetMood() >= kSeatingMood;
}

void BedQueue::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<TableQueue>(state, "BedQueue", "TableQueue");
}
