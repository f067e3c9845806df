/*
 * Free functions that answer seating questions for queue stations: which line a group can take,
 * how large a group may be, which tables suit a place class, and whether an arriving group may sit
 * down. The size functions work together, as the table search passes its result through the tray
 * limit. They hold no state and read the current level when called.
 */
#include "source/game/places/QueueSeating.h"

#include <algorithm>

#include "engine/script/LuaWrapper.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/objects/Queue.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/places/Table.h"
#include "source/game/products/Tray.h"
#include "source/game/shift/ShiftSearch.h"
#include "source/game/shift/level/MazLevel.h"

int32_t ChooseQueueLine(const Queue& queue, int32_t size) {
    int32_t chosen = -1;
    for (int32_t line = queue.GetLineCount() - 1; line >= 0; --line) {
        if (!queue.IsLineEmpty(line)) break;
        if (queue.GetLines()[line].Count() >= size) chosen = line;
    }
    return chosen;
}

int32_t LimitGroupSizeByTray(const KX::LuaVar& stationTable, int32_t size) {
    const KX::LuaVar trayLimits = stationTable.Get("traySizeDeterminesCustomerGroupSize");
    // Only an explicit false lifts the limit; a missing key keeps it. A size of 4 with a tray for
    // 3 gives 3.
    if (trayLimits.IsBoolean() && !trayLimits.ToBoolean()) return size;
    auto* level = MazLevel::GetCurrent();
    if (Tray* tray = level ? level->FindTrayOfCharacter(level->GetHero(), true) : nullptr)
        size = std::min(size, tray->GetMaxSize());
    return size;
}

bool TableServesPlaceClass(const KX::utf8string& tablePlace, const KX::utf8string& placeClass) {
    // An empty place and "table" mean the same, so either serves the other; any other name must
    // match exactly.
    const auto plain = [](const KX::utf8string& place) { return place.IsEmpty() || place == "table"; };
    return tablePlace == placeClass || (plain(placeClass) && plain(tablePlace));
}

int32_t LargestGroupForTables(const KX::LuaVar& stationTable, const KX::utf8string& placeClass) {
    KX::KXVector<Table*> tables;
    if (Level* level = GetCurrentLevel()) ShiftSearch::CollectTables(level->GetGameLayer(), tables, false);
    int32_t best = 0;
    int32_t bestFree = 0;
    for (Table* table : tables) {
        if (!TableServesPlaceClass(table->GetPlace(), placeClass)) continue;
        const int32_t chairs = table->GetChairs().Count();
        if (chairs <= best || !table->IsUsedInGameplay()) continue;
        best = chairs;
        if (!table->GetCustomerGroup()) bestFree = std::max(bestFree, chairs);
    }
    return LimitGroupSizeByTray(stationTable, bestFree > 0 ? bestFree : best);
}

bool SitsDownOnArrival(CustomerGroup* group) {
    // Done before the checks, so the queue places are given up whichever way the arrival ends.
    group->ResetQueueLinks();
    auto* level = MazLevel::GetCurrent();
    if (level && level->GetLeaveIfArrivingAngry() && group->GetMood() <= CustomerGroup::MinMood &&
        group->LeavesIfArrivingAngry()) {
        group->Leave(false);
        return false;
    }
    Table* table = group->GetAssignedTable();
    if (table && table->GetTableState() != TableState::Empty) {
        group->SetState(CustomerGroupState::WaitingAtDirtyTable);
        return false;
    }
    return true;
}
