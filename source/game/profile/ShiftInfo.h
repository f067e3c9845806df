#pragma once
// One shift (a day on the map): its level files in playing order.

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
};
