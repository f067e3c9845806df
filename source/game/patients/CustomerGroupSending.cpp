// Sending a picked group where the player clicked: to the counter's queue,
// the waiting table or a table it may use; picking a table when the click
// names none; lining its patients up in a queue; and the wait spot's walks
// that move its first patient aside.

#include <memory>

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/actors/WalkToTask.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/objects/Queue.h"
#include "source/cm/objects/QueueStation.h"
#include "source/cm/paths/Target.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/places/CustomerGroupHandler.h"
#include "source/game/places/Table.h"
#include "source/game/places/WaitSpot.h"
#include "source/game/shift/ShiftSearch.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

const KX::utf8string kCounter("counter");

// The player's pick stays during the tutorial, which leads the clicks.
void ClearPickUnlessTutorial() {
    Level* level = GetCurrentLevel();
    auto* maz = dynamic_cast<MazLevel*>(level);
    if (level && !(maz && maz->IsTutorialActive())) level->SetClickedGroup(nullptr);
}

void TellHandlerLeaving(CustomerGroup* group) {
    if (CustomerGroupHandler* handler = group->GetHandler()) handler->OnGroupLeaving(group);
}

// The queue a counter click sends the group to: the clicked queue station's,
// or that of the group's checkout station ("counter" when it names none).
Queue* CounterQueueFor(CustomerGroup* group, Object* station) {
    if (station) {
        auto* queueStation = dynamic_cast<QueueStation*>(station);
        return queueStation ? queueStation->GetQueue() : nullptr;
    }
    Level* level = GetCurrentLevel();
    const KX::utf8string& named = group->GetCheckoutQueueStationName();
    QueueStation* found = level ? level->GetQueueStation(named.IsEmpty() ? kCounter : named) : nullptr;
    return found ? found->GetQueue() : nullptr;
}

}  // namespace

bool Customer::MoveGroupToStation(const KX::utf8string& name, CustomerGroup* group, Object* station) {
    if (!group) return false;
    if (name == kCounter) {
        // Refused up front, so a group that cannot queue keeps its table,
        // handler and state and the player may pick again.
        Queue* queue = CounterQueueFor(group, station);
        if (!queue || queue->GetFreePositionCount() <= 0) {
            KX_LOG_WARNING("The counter has no queue with room for group %s", group->GetName().c_str());
            return false;
        }
        TellHandlerLeaving(group);
        group->LeaveTable(false);
        group->SetPlace(kCounter);
        group->JoinQueue(queue, true);
        group->ResolveHandler();
        group->SetState(CustomerGroupState::WalkingToCounter);
        SetClickable(false);
        ClearPickUnlessTutorial();
        group->SetWorkLocationIndex(group->GetWorkLocationIndex() + 1);
        return true;
    }

    Table* table = station ? dynamic_cast<Table*>(station) : FindTableForGroup(group);
    if (!table) return false;
    const bool freeWaitingTable = name == WaitSpot::kTableName && !table->GetCustomerGroup();
    if (!freeWaitingTable && !group->CanUseTable(table, name)) return false;
    TellHandlerLeaving(group);
    group->SetPlace(name);
    group->ResolveHandler();
    group->StartWalkingToTable(table);
    // The waiting table is a stop on the way, not a step of the visit.
    SetClickable(freeWaitingTable);
    if (freeWaitingTable) return true;
    group->SetWorkLocationIndex(group->GetWorkLocationIndex() + 1);
    ClearPickUnlessTutorial();
    return true;
}

Table* FindTableForGroup(CustomerGroup* group) {
    Level* level = GetCurrentLevel();
    if (!group || !level) return nullptr;
    KX::KXVector<Table*> tables;
    ShiftSearch::CollectTables(level->GetGameLayer(), tables, false);
    for (int i = 1; i < tables.Count(); ++i) {
        const int j = KX::Random::Get().NextInt(i + 1);
        if (i != j) std::swap(tables[i], tables[j]);
    }
    Table* best = nullptr;
    for (Table* table : tables) {
        if (!group->CanUseTable(table, KX::utf8string("table"))) continue;
        if (!best || table->GetChairs().Count() < best->GetChairs().Count()) best = table;
    }
    return best;
}

bool CustomerGroup::AssignToStation(Object* station) {
    if (!station) return false;
    m_AssignedStation = station->GetName();
    KX::utf8string name = station->GetName();
    if (name != WaitSpot::kTableName) {
        if (auto* table = dynamic_cast<Table*>(station)) {
            Level* level = GetCurrentLevel();
            const KX::utf8string& linkedName = table->GetOnUseTableName();
            auto* linked =
                level && !linkedName.IsEmpty() ? dynamic_cast<Table*>(level->GetObject(linkedName)) : nullptr;
            if (linked && linked->IsReserved()) return false;
        }
        name = GetCurrentStepName();
    }
    Customer* main = GetMainCustomer();
    return main && main->MoveGroupToStation(name, this, station);
}

void CustomerGroup::WalkMainCustomerAside(bool toOutside) {
    Customer* main = GetMainCustomer();
    auto* spot = dynamic_cast<WaitSpot*>(GetHandler());
    if (!main || !spot) {
        KX_LOG_WARNING("Group %s walks aside without a patient or a wait spot", GetName().c_str());
        return;
    }
    const KX::Pointf to = toOutside ? spot->GetOutsidePoint() : spot->GetIntermediateLeave();
    if (toOutside) {
        main->SetWalkingToOutsidePoint(true);
    } else {
        main->SetWalkingToIntermediateLeave(true);
    }
    if (TaskSystem* tasks = GetLevelTaskSystem()) tasks->CancelTasksFor(main, false);
    main->AddTask(std::make_shared<WalkToTask>(main, Target(to), KX::utf8string()));
}

void CustomerGroup::WalkToIntermediateLeave() { WalkMainCustomerAside(false); }

void CustomerGroup::WalkToOutsidePoint() { WalkMainCustomerAside(true); }
