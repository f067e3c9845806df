#pragma once
// One shift (a day on the map): its level files in playing order.

#include <functional>
#include <memory>
#include <vector>

#include "source/game/profile/LevelInfo.h"

struct ShiftInfo {
    int index = 0;  // 1-based within the episode, in reading order
    std::vector<std::shared_ptr<LevelInfo>> levels;

    // Index 0 also gives the first level; empty above the count.
    std::shared_ptr<LevelInfo> GetLevel(int levelIndex) const {
        if (levels.empty() || levelIndex < 0 || levelIndex > static_cast<int>(levels.size())) return nullptr;
        return levels[levelIndex == 0 ? 0 : levelIndex - 1];
    }
    bool IsChallenge() const {
        for (const auto& level : levels)
            if (level->isChallenge) return true;
        return false;
    }
    bool IsDaily() const {
        for (const auto& level : levels)
            if (level->isDaily) return true;
        return false;
    }
    bool IsRegular() const { return !IsChallenge() && !IsDaily(); }
    // The shift's flags, kept on its first level; false without levels.
    bool HasEventChallenge() const { return !levels.empty() && levels.front()->hasEventChallenge; }
    bool HasNotification() const { return !levels.empty() && levels.front()->hasNotification; }
    bool HasCrossPromotion() const { return !levels.empty() && levels.front()->hasCrossPromotion; }
    void VisitLevels(const std::function<void(const std::shared_ptr<LevelInfo>&)>& visit) const {
        for (const auto& level : levels) visit(level);
    }
};
