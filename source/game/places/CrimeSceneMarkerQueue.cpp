/*
 * Holds the rule for when a waiting patient may go to the table its group was assigned, and
 * registers the queue with Lua on top of TableQueue, which does the rest of the queueing.
 */
#include "source/game/places/CrimeSceneMarkerQueue.h"

#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/places/CrimeSceneMarker.h"
#include "source/game/places/TableState.h"

namespace {

constexpr int32_t kMarkerSeatingMood = 2;

}  // namespace

CrimeSceneMarkerQueue::CrimeSceneMarkerQueue() { BindLuaClass("CrimeSceneMarkerQueue"); }

CrimeSceneMarkerQueue::~CrimeSceneMarkerQueue() = default;

bool CrimeSceneMarkerQueue::CanSeatCustomer(Customer* customer) {
    CustomerGroup* group = customer ? customer->GetGroup() : nullptr;
    if (!group) return false;
    Table* table = group->GetAssignedTable();
    auto* marker = dynamic_cast<CrimeSceneMarker*>(table);
    // The cast gives null for a table that is no marker, so only mood and emptiness count there.
    // At an empty marker a group with mood 1 waits and one with mood 2 may go, unless the
    // heroine's request is running.
    return table && group->GetMood() >= kMarkerSeatingMood && table->GetTableState() == TableState::Empty &&
           !(marker && marker->IsDolvenRequestActive());
}

void CrimeSceneMarkerQueue::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<TableQueue>(state, "CrimeSceneMarkerQueue", "TableQueue");
}
