// The operations of a group that tie it to its handler and its table, send
// its members walking and make it leave.

#include <memory>

#include "engine/core/Log.h"
#include "source/cm/Level.h"
#include "source/cm/LevelLayer.h"
#include "source/cm/QueueTask.h"
#include "source/cm/Task.h"
#include "source/game/Customer.h"
#include "source/game/CustomerGroup.h"
#include "source/game/CustomerGroupHandler.h"
#include "source/game/Table.h"

namespace {

const KX::utf8string kCounterName{"counter"};
constexpr int32_t kTurnDelayMs = 500;

// Gives null both when the node is gone and when it is alive but not a handler.
CustomerGroupHandler* HandlerOf(const KX::WeakPtr<KX::GameNode>& node) {
    return dynamic_cast<CustomerGroupHandler*>(node.Lock().Get());
}

// Searches depth first in sibling order and returns the first node that matches in both name and
// type. An obsolete node is passed over together with its whole subtree.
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

KX::GameNode* FindHandlerNode(const KX::utf8string& name) {
    Level* level = GetCurrentLevel();
    return level ? FindHandlerNode(level->GetGameLayer(), name, false) : nullptr;
}

}  // namespace

// Without descend only the direct children of the game layer are looked at. The result is null
// when there is no current level.
CustomerGroupHandler* CustomerGroup::FindHandlerByName(const KX::utf8string& name, bool descend) {
    Level* level = GetCurrentLevel();
    return level ? dynamic_cast<CustomerGroupHandler*>(FindHandlerNode(level->GetGameLayer(), name, descend))
                 : nullptr;
}

// An empty place falls back on the handler named "table". A link is replaced only on a hit, so a
// failed lookup keeps the handler found earlier.
void CustomerGroup::ResolveHandler() {
    if (KX::GameNode* handler = FindHandlerNode(m_Place.IsEmpty() ? KX::utf8string("table") : m_Place))
        m_Handler = handler;
    if (KX::GameNode* counter = FindHandlerNode(kCounterName)) m_CounterHandler = counter;
}

CustomerGroupHandler* CustomerGroup::GetHandler() const { return HandlerOf(m_Handler); }

CustomerGroupHandler* CustomerGroup::GetCounterHandler() const { return HandlerOf(m_CounterHandler); }

Table* CustomerGroup::GetAssignedTable() const { return m_Table.Lock().Get(); }

// The group's size must lie between the table's minimum and its chair count: with a minimum of 2
// and 4 chairs, groups of 2, 3 and 4 fit. A group with an empty place accepts a table of any
// place.
bool CustomerGroup::FitsTable(Table* table) {
    if (!table || !table->IsUsedInGameplay()) return false;
    if (table->GetCustomerGroup()) return false;
    const int32_t size = m_Customers.Count();
    if (size < table->GetMinGroupSize() || size > table->GetChairs().Count()) return false;
    if (!m_Place.IsEmpty() && m_Place != table->GetPlace()) return false;
    // When HasNoTable() holds, the table's state is not looked at; otherwise only an Empty table
    // fits.
    return HasNoTable() || table->GetTableState() == TableState::Empty;
}

// The old table is released before the new one is linked, because LeaveTable works on m_Table and
// clears it. Passing null only releases.
void CustomerGroup::AssignTable(Table* table) {
    LeaveTable(false);
    m_Table = table;
    if (table) table->SetGroup(this);
}

void CustomerGroup::StartWalkingToTable(Table* table) {
    if (!table) return;
    // The table goes with another one (a linked seat) that a group is already
    // walking to: refuse before reserving, so the table stays free for others.
    if (!table->GetOnUseTableName().IsEmpty()) {
        Level* level = GetCurrentLevel();
        // Without a level, or when the name belongs to no table, there is nothing to refuse for
        // and the walk goes on.
        Table* linked = level ? dynamic_cast<Table*>(level->GetObject(table->GetOnUseTableName())) : nullptr;
        if (linked && linked->IsReserved()) {
            KX_LOG_INFO("%s", linked->GetName().c_str());
            return;
        }
    }
    table->SetReserved(true);
    if (HasTable()) LeaveTable(false);
    AssignTable(table);
    // Entered anew even when already walking, and left as if from None.
    OverwriteState(CustomerGroupState::None);
    // SetState returns early when the state is unchanged, so this call relies on the overwrite
    // just before it.
    SetState(CustomerGroupState::WalkingToTable);
}

// A Busy table becomes Dirty and a Dirty one stays so; in any other state it loses its overhead
// and turns Empty. With keepTable the customers still stand up, but the group stays linked and the
// reservation holds.
void CustomerGroup::LeaveTable(bool keepTable) {
    Table* table = GetAssignedTable();
    if (!table) return;
    const int32_t state = table->GetTableState();
    if (state == TableState::Busy) {
        table->SetTableState(TableState::Dirty);
    } else if (state != TableState::Dirty) {
        table->RemoveOverhead(true);
        table->SetTableState(TableState::Empty);
    }
    table->StandUpCustomers();
    if (keepTable) return;
    table->SetGroup(nullptr);
    table->SetReserved(false);
    m_Table = nullptr;
}

// The flag is set first, so code that reacts to Leaving already finds it. It is also updated when
// the group is leaving already, although SetState then does nothing.
void CustomerGroup::Leave(bool served) {
    m_LeftServed = served;
    SetState(CustomerGroupState::Leaving);
}

void CustomerGroup::QueueCustomersInTurn() {
    int32_t delay = 0;
    for (const KX::WeakPtr<Customer>& link : m_Customers) {
        if (Customer* customer = link.Lock().Get()) {
            customer->AddTask(std::make_shared<Task>(delay));
            customer->AddTask(std::make_shared<QueueTask>());
        }
        // The delay grows even for a customer that no longer exists, so the others keep their
        // turns: with the second of three gone, the remaining two get 0 and 1000.
        delay += kTurnDelayMs;
    }
}

void CustomerGroup::QueueCustomerTasks() {}

void CustomerGroup::CancelWalkToTable() {}

bool CustomerGroup::TryWalkToCounter() { return false; }

bool CustomerGroup::CounterHasFreePosition() { return false; }

void CustomerGroup::LeaveRoom() {}
