#pragma once
// One episode: its shifts in map order.

#include <functional>
#include <memory>
#include <vector>

#include "source/game/profile/ShiftInfo.h"

struct EpisodeInfo {
    int index = 0;  // 1-based, in reading order
    std::vector<std::shared_ptr<ShiftInfo>> shifts;

    int GetShiftCount() const { return static_cast<int>(shifts.size()); }
    // Empty for 0 or an index above the count.
    std::shared_ptr<ShiftInfo> GetShift(int shiftIndex) const {
        if (shiftIndex < 1 || shiftIndex > GetShiftCount()) return nullptr;
        return shifts[shiftIndex - 1];
    }
    void VisitShifts(const std::function<void(const std::shared_ptr<ShiftInfo>&)>& visit) const {
        for (const auto& shift : shifts) visit(shift);
    }
};
