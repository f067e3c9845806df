#include "source/game/TableQueue.h"

#include <algorithm>
#include <utility>

#include "engine/math/Random.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/Level.h"
#include "source/cm/LevelLayer.h"
#include "source/cm/LuaTruth.h"
#include "source/cm/Queue.h"
#include "source/cm/QueuePosition.h"
#include "source/game/Customer.h"
#include "source/game/CustomerGroup.h"
#include "source/game/Table.h"
#include "source/game/Tray.h"
#include "source/game/mazlevel/MazLevel.h"

namespace {

const KX::utf8string kTableClass{"table"};

bool IsTableClass(const KX::utf8string& place) { return place.IsEmpty() || place == kTableClass; }

KX::KXVector<Table*> LevelTables() {
    KX::KXVector<Table*> tables;
    if (Level* level = GetCurrentLevel()) Level::CollectTables(level->GetGameLayer(), tables, false);
    return tables;
}

// The queue's line that a group of that size takes: the lowest-index line
// with room among the empty lines behind the last taken one; -1 for none.
int32_t ChooseLine(const Queue& queue, int32_t size) {
    int32_t chosen = -1;
    for (int32_t line = queue.GetLineCount() - 1; line >= 0; --line) {
        if (!queue.IsLineEmpty(line)) break;
        if (queue.GetLines()[line].Count() >= size) chosen = line;
    }
    return chosen;
}

}  // namespace

TableQueue::TableQueue() { BindLuaClass("TableQueue"); }

TableQueue::~TableQueue() = default;

bool TableQueue::Serves(const CustomerGroup* group) const {
    return group->GetPlace() == m_PlaceClass || (group->GetPlace() == kTableClass && m_PlaceClass.IsEmpty());
}

bool TableQueue::Matches(const Table* table) const {
    return table->GetPlace() == m_PlaceClass || (IsOfTableClass() && IsTableClass(table->GetPlace()));
}

bool TableQueue::Enqueue(CustomerGroup* group) {
    if (!group) return false;
    Queue* queue = GetQueue();
    if (queue) queue->Rearrange();
    const KX::KXVector<KX::WeakPtr<Customer>>& customers = group->GetCustomers();
    const int32_t line = queue ? ChooseLine(*queue, customers.Count()) : -1;
    if (line < 0) {
        group->Leave(false);
        return false;
    }
    const Queue::Line& positions = queue->GetLines()[line];
    for (int32_t i = 0; i < customers.Count(); ++i)
        if (Customer* customer = customers[i].Lock().Get()) customer->SetQueuePosition(positions[i]);
    group->QueueCustomersInTurn();
    return true;
}

int32_t TableQueue::GetMaxGroupSize() {
    int32_t best = 0;
    int32_t bestFree = 0;
    // Only a table with more chairs than every earlier match counts, for the
    // free maximum too: the answer follows the order of the tables.
    for (Table* table : LevelTables()) {
        if (!Matches(table)) continue;
        const int32_t chairs = table->GetChairs().Count();
        if (chairs <= best || !table->IsUsedInGameplay()) continue;
        best = chairs;
        if (!table->GetCustomerGroup()) bestFree = std::max(bestFree, chairs);
    }
    int32_t size = bestFree > 0 ? bestFree : best;
    const KX::LuaVar trayLimits = GetTable().Get("traySizeDeterminesCustomerGroupSize");
    if (!(trayLimits.IsBoolean() && !trayLimits.ToBoolean())) {
        auto* level = dynamic_cast<MazLevel*>(GetCurrentLevel());
        if (Tray* tray = level ? level->FindTrayOfCharacter(level->GetHero(), true) : nullptr)
            size = std::min(size, tray->GetMaxSize());
    }
    return size;
}

bool TableQueue::AdmitGroup(CustomerGroup* group) {
    if (!group) return false;
    if (group->HasNoTable()) return FindTable(group, true);
    // Through None, so that the walk is entered anew with its hooks.
    group->SetState(CustomerGroupState::None);
    group->SetState(CustomerGroupState::WalkingToTable);
    return true;
}

bool TableQueue::FindTable(CustomerGroup* group, bool walk) {
    if (!group) return false;
    KX::KXVector<Table*> tables = LevelTables();
    KX::Rand& random = KX::Random::Get();
    for (int32_t i = 1; i < tables.Count(); ++i) {
        const int32_t j = random.NextInt(i + 1);
        if (j != i) std::swap(tables[i], tables[j]);
    }
    Table* best = nullptr;
    if (Serves(group)) {
        for (Table* table : tables)
            if (group->FitsTable(table) && (!best || table->GetChairs().Count() < best->GetChairs().Count()))
                best = table;
    }
    if (!best || best == group->GetAssignedTable()) return false;
    if (walk)
        group->StartWalkingToTable(best);
    else
        group->AssignTable(best);
    return true;
}

void TableQueue::OnGroupLeaving(CustomerGroup* group) {
    if (!group) return;
    if (!IsTrue(group->GetTable().Get("hasBeenEntertained")))
        if (Level* level = GetCurrentLevel()) level->GetTable()["customerLeftNotEntertained"] = true;
    Customer* main = group->GetMainCustomer();
    const std::shared_ptr<QueuePosition> position = main ? main->GetQueuePosition() : nullptr;
    if (!position || position->GetIndexInLine() != 0) return;
    Queue* queue = position->GetQueue();
    main->ResetQueueLink(false);
    if (queue) queue->Rearrange();
}

bool TableQueue::HasDestinyTable() {
    for (Table* table : LevelTables())
        if (table->GetPlace() == m_PlaceClass) return true;
    return false;
}

void TableQueue::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    using T = TableQueue;
    KX::LuaClassBinder<TableQueue> bind(state, KX::DefineLuaClass<QueueStation>(state, "TableQueue", "QueueStation"));
    bind.Setter("placeClass", [](T* t, const KX::utf8string& placeClass) { t->m_PlaceClass = placeClass; })
        .Setter("infiniteLookoutPatience", [](T* t, bool infinite) { t->m_InfiniteLookoutPatience = infinite; })
        .Method("hasDestinyTable", [](T* t) { return t->HasDestinyTable(); });
}
