// The operations of a group that tie it to its handler and its table, send
// its members walking and make it leave.

#include <memory>

#include "engine/core/Log.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/actors/CharacterStates.h"
#include "source/cm/actors/QueueTask.h"
#include "source/cm/actors/Task.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/objects/Queue.h"
#include "source/cm/objects/QueueStation.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/places/Chair.h"
#include "source/game/places/CustomerGroupHandler.h"
#include "source/game/places/SpecialStationTable.h"
#include "source/game/places/Table.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

// ResolveHandler looks for the counter's handler under this fixed name, whereas the queue is found
// through the level's own counter name.
const KX::utf8string kCounterName{"counter"};
// The gap in milliseconds between the starts of two neighbouring members, so that a group does not
// set off all at once.
constexpr int32_t kTurnDelayMs = 500;

// Searches depth first and returns the first match. A name alone is not enough: a node that has
// the name but is no handler is passed over, though its children are still searched when
// descending. An obsolete node is skipped together with everything below it. The node is returned
// rather than the handler, since HandlerLink keeps both.
KX::GameNode* FindHandlerNode(KX::GameNode* start, const KX::utf8string& name, bool descend) {
    if (!start) return nullptr;
    for (KX::GameNode* child = start->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->IsObsolete()) continue;
        if (child->GetName() == name && dynamic_cast<CustomerGroupHandler*>(child)) return child;
        if (descend)
            if (KX::GameNode* found = FindHandlerNode(child, name, true)) return found;
    }
    return nullptr;
}

// Looks only at the direct children of the game layer.
KX::GameNode* FindHandlerNode(const KX::utf8string& name) {
    Level* level = GetCurrentLevel();
    return level ? FindHandlerNode(level->GetGameLayer(), name, false) : nullptr;
}

// The level object of that name, when it is a table held by a group on its way.
bool IsReservedTable(const KX::utf8string& name) {
    Level* level = GetCurrentLevel();
    // An empty name means that the table is not linked to another one, so there is nothing that
    // could be reserved.
    if (!level || name.IsEmpty()) return false;
    auto* table = dynamic_cast<Table*>(level->GetObject(name));
    return table && table->IsReserved();
}

// Null while there is no current level, so callers test the result before they cancel tasks.
TaskSystem* PlacingTaskSystem() {
    Level* level = GetCurrentLevel();
    return level ? level->GetTaskSystem() : nullptr;
}

// Null as soon as the level, its counter station or the station's queue is missing; callers treat
// that like a counter without room.
Queue* CounterQueue() {
    auto* level = MazLevel::GetCurrent();
    QueueStation* station = level ? level->GetQueueStation(level->GetCounterName()) : nullptr;
    return station ? station->GetQueue() : nullptr;
}

}  // namespace

CustomerGroupHandler* CustomerGroup::FindHandlerByName(const KX::utf8string& name, bool descend) {
    Level* level = GetCurrentLevel();
    return level ? dynamic_cast<CustomerGroupHandler*>(FindHandlerNode(level->GetGameLayer(), name, descend)) : nullptr;
}

// Both fields are set from the same node, so they always agree. The handler is null when the node
// is null or of another type.
void CustomerGroup::HandlerLink::Set(KX::GameNode* to) {
    node = to;
    handler = dynamic_cast<CustomerGroupHandler*>(to);
}

// A group without a place belongs to the handler named "table". A failed search leaves the earlier
// link in place instead of clearing it. Call this again after changing m_Place, as
// TryWalkToCounter does, or the group keeps its old handler.
void CustomerGroup::ResolveHandler() {
    if (KX::GameNode* handler = FindHandlerNode(m_Place.IsEmpty() ? KX::utf8string("table") : m_Place))
        m_Handler.Set(handler);
    if (KX::GameNode* counter = FindHandlerNode(kCounterName)) m_CounterHandler.Set(counter);
}

CustomerGroupHandler* CustomerGroup::GetHandler() const { return m_Handler.Get(); }

CustomerGroupHandler* CustomerGroup::GetCounterHandler() const { return m_CounterHandler.Get(); }

// The link is weak, so this returns null both for a group without a table and after the table has
// been destroyed. Callers have to check it each time.
Table* CustomerGroup::GetAssignedTable() const { return m_Table.Lock().Get(); }

// Drops only the group's side of the link. The table's state, group and reservation stay
// untouched, unlike in LeaveTable.
void CustomerGroup::ForgetTable() { m_Table = nullptr; }

// A group with no place of its own fits a table of any place. The table's state matters only to a
// group that already has a table, which can change only to an empty one.
bool CustomerGroup::FitsTable(Table* table) {
    if (!table || !table->TakesGroupOf(m_Customers.Count())) return false;
    if (!m_Place.IsEmpty() && m_Place != table->GetPlace()) return false;
    return HasNoTable() || table->GetTableState() == TableState::Empty;
}

// Stricter about the place than FitsTable: the given class must equal the table's exactly, so an
// empty one matches only a table without a place. A group that already has a table may use a table
// that is not empty only if its own place is "waitzone".
bool CustomerGroup::CanUseTable(Table* table, const KX::utf8string& placeClass) {
    if (!table || !table->TakesGroupOf(m_Customers.Count())) return false;
    if (placeClass != table->GetPlace()) return false;
    if (HasTable() && table->GetTableState() != TableState::Empty) return m_Place == "waitzone";
    return true;
}

// The old table is released first, while m_Table still points to it; after the assignment it could
// no longer be reached to clear its group. Passing null just leaves the current table.
void CustomerGroup::AssignTable(Table* table) {
    LeaveTable(false);
    m_Table = table;
    if (table) table->SetGroup(this);
}

void CustomerGroup::StartWalkingToTable(Table* table) {
    if (!table) return;
    // The table goes with another one (a linked seat) that a group is already
    // walking to: refuse before reserving, so the table stays free for others.
    if (IsReservedTable(table->GetOnUseTableName())) {
        KX_LOG_INFO("The table %s goes with %s, which is reserved for another group; the group stays where it is",
                    table->GetName().c_str(), table->GetOnUseTableName().c_str());
        return;
    }
    // This flag is what IsReservedTable reads, so from here on other groups are refused tables
    // that are linked to this one.
    table->SetReserved(true);
    if (HasTable()) LeaveTable(false);
    AssignTable(table);
    // Entered anew even when already walking, and left as if from None.
    OverwriteState(CustomerGroupState::None);
    SetState(CustomerGroupState::WalkingToTable);
}

// Releases the table, or with keepTable only clears it: the guests stand up and the state changes,
// but the group, the reservation and the link remain. Does nothing without a table, so repeated
// calls do no harm.
void CustomerGroup::LeaveTable(bool keepTable) {
    Table* table = GetAssignedTable();
    if (!table) return;
    // Whoever waits at the station for this group has nobody left to wait for.
    if (auto* station = dynamic_cast<SpecialStationTable*>(table)) station->OnGroupDoneEating();
    // A busy table has been used and becomes dirty, and a dirty one stays dirty until something
    // else changes it. In any other state there is nothing to clean up, so the order displays are
    // removed and the table is empty again at once.
    const int32_t state = table->GetTableState();
    if (state == TableState::Busy) {
        table->SetTableState(TableState::Dirty);
    } else if (state != TableState::Dirty) {
        RemoveOrderOverhead(true);
        table->RemoveOverhead(true);
        table->SetTableState(TableState::Empty);
    }
    table->StandUpCustomers();
    if (keepTable) return;
    // Both sides of the link are cleared together, and the reservation with them, so that the
    // table can be given to another group.
    table->SetGroup(nullptr);
    table->SetReserved(false);
    m_Table = nullptr;
}

// Gives the table back, stops what the members were doing and returns the group to the lookout.
// The tasks are cancelled before the state changes, so no walk to the released table is left over
// when the new state begins.
void CustomerGroup::CancelWalkToTable() {
    LeaveTable(false);
    TaskSystem* system = PlacingTaskSystem();
    for (const KX::WeakPtr<Customer>& link : m_Customers)
        if (Customer* customer = link.Lock().Get())
            if (system) system->CancelTasksFor(customer, false);
    SetState(CustomerGroupState::Lookout);
}

void CustomerGroup::Leave(bool served) {
    if (Challenge* challenge = ChallengeManager::ShiftChallenge()) challenge->OnGroupLeave(this, served);
    // Stored before the state changes because LeaveRoom passes it on to each member's script.
    m_LeftServed = served;
    SetState(CustomerGroupState::Leaving);
}

void CustomerGroup::LeaveServed() { Leave(true); }

void CustomerGroup::LeaveRoom() {
    auto* level = MazLevel::GetCurrent();
    // One exit for the whole group, so that its members leave together.
    const int exitIndex = level ? level->GetRandomExitIndex() : 0;
    // Counts only the members that still exist: if the second of three is gone, the other two get
    // 0 and 1, without a gap.
    int index = 0;
    for (const KX::WeakPtr<Customer>& link : m_Customers) {
        Customer* customer = link.Lock().Get();
        if (!customer) continue;
        customer->SetState(CharacterState::Leaving);
        KX::LuaVar table = customer->GetTable();
        KX::LuaState* state = table.GetState();
        KX::LuaVar exit;
        // The script's leaveRoom accepts two kinds of exit from here: a table with x and y for a
        // customer with an exit point of its own, or else the number of the exit shared by the
        // group.
        if (customer->HasExitPoint()) {
            exit = KX::LuaVar::NewTableOn(state);
            exit["x"] = customer->GetExitPoint().x;
            exit["y"] = customer->GetExitPoint().y;
        } else {
            exit = KX::LuaVar::FromNumber(state, exitIndex);
        }
        table["leaveRoom"].CallMethod(
            {KX::LuaVar::FromNumber(state, index++), exit, KX::LuaVar::FromBool(state, m_LeftServed)});
    }
}

// Returns false without moving anyone when the linked table is reserved or the queue has no room.
// Table, place and state are changed only after the queue has been joined, so a refused group can
// try again from where it is.
bool CustomerGroup::TryWalkToCounter() {
    m_CounterWalkBlocked = false;
    auto* level = MazLevel::GetCurrent();
    if (!level) return false;
    Table* table = GetAssignedTable();
    if (table && !table->GetOnLeaveTableName().IsEmpty()) {
        // No challenge keeps a record of being completed yet, so a shift with
        // one always marks the walk as held back here.
        if (level->GetChallengeManager()) m_CounterWalkBlocked = true;
        if (IsReservedTable(table->GetOnLeaveTableName())) {
            m_CounterWalkBlocked = true;
            return false;
        }
    }
    Queue* queue = CounterQueue();
    // From a table only the first member goes to the queue and the rest stay seated; without a
    // table all members join.
    if (!queue || !JoinQueue(queue, table != nullptr)) return false;
    if (table) {
        if (Chair* chair = table->GetChairOf(GetMainCustomer())) chair->StandUp();
        // A single guest leaves nobody behind, so the table is released right away. A larger group
        // keeps it for those still sitting.
        if (m_Customers.Count() == 1) LeaveTable(false);
    }
    // The place has to change before ResolveHandler runs, because the handler is looked up by it.
    m_Place = level->GetCounterName();
    ResolveHandler();
    // HasTable is asked after the release above, so a single guest coming from a table gets
    // WalkingToCounter, and only a group that kept its table gets the other state.
    SetState(HasTable() ? CustomerGroupState::WalkingToCounterFromTable : CustomerGroupState::WalkingToCounter);
    m_GoingToCounter = true;
    return true;
}

bool CustomerGroup::CounterHasFreePosition() const {
    const Queue* queue = CounterQueue();
    return queue && queue->GetFreePositionCount() > 0;
}

// Fails only when the queue is missing or full, and then no member has been touched.
bool CustomerGroup::JoinQueue(Queue* queue, bool firstOnly) {
    const std::shared_ptr<QueuePosition> position = queue ? queue->FindFreePosition() : nullptr;
    if (!position) return false;
    TaskSystem* system = PlacingTaskSystem();
    // Every member takes the same place; the last to take it is its occupant.
    for (int32_t i = 0; i < m_Customers.Count(); ++i) {
        Customer* customer = m_Customers[i].Lock().Get();
        if (customer) {
            customer->SetQueuePosition(position);
            // Old tasks go first, so that the delay and the queue task added next are not stuck
            // behind them.
            if (system) system->CancelTasksFor(customer, false);
            // The first member starts at once, the second after 500 ms and the third after 1000
            // ms.
            if (i > 0) customer->AddTask(std::make_shared<Task>(kTurnDelayMs * i));
            customer->AddTask(std::make_shared<QueueTask>());
        }
        if (firstOnly) break;
    }
    return true;
}

// Unlike JoinQueue, this neither assigns a queue position nor cancels running tasks; it only
// appends to them. The delay also grows for members that no longer exist, so with the second of
// three gone the others start after 0 and 1000 ms.
void CustomerGroup::QueueCustomersInTurn() {
    int32_t delay = 0;
    for (const KX::WeakPtr<Customer>& link : m_Customers) {
        if (Customer* customer = link.Lock().Get()) {
            customer->AddTask(std::make_shared<Task>(delay));
            customer->AddTask(std::make_shared<QueueTask>());
        }
        delay += kTurnDelayMs;
    }
}
