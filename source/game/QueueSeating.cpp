#include "source/game/QueueSeating.h"

#include <algorithm>

#include "engine/script/LuaWrapper.h"
#include "source/cm/Queue.h"
#include "source/game/CustomerGroup.h"
#include "source/game/Table.h"
#include "source/game/Tray.h"
#include "source/game/mazlevel/MazLevel.h"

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
    if (trayLimits.IsBoolean() && !trayLimits.ToBoolean()) return size;
    auto* level = MazLevel::GetCurrent();
    if (Tray* tray = level ? level->FindTrayOfCharacter(level->GetHero(), true) : nullptr)
        size = std::min(size, tray->GetMaxSize());
    return size;
}

bool SitsDownOnArrival(CustomerGroup* group) {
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
