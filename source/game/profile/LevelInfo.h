#pragma once
// One level file of a shift, as the episode list names it: the story parts
// and the playable shift itself are each one level.

#include "engine/core/utf8string.h"

struct LevelInfo {
    KX::utf8string name;
    int index = 0;  // 1-based within the shift, in reading order
    // The running number of regular shifts as it stood when the level was
    // read; only a shift's first level is asked for it.
    int number = 0;
    int activationShift = 0;
    bool story = false;
    bool isChallenge = false;
    bool isDaily = false;
    // Per-shift flags, kept on the shift's first level only.
    bool hasNotification = false;
    bool hasEventChallenge = false;
    bool hasCrossPromotion = false;

    int GetNumber() const { return number; }
    bool IsStory() const { return story; }
    int GetActivationShift() const { return activationShift; }
};
