#pragma once
// EndLevelInfo: the result record of a finished shift, shared between the
// player (its last result), the level-done dialog and the game scene.

#include <cstdint>

struct EndLevelInfo {
    // The shift was won: the game scene goes on to the next shift.
    bool m_Won = false;
    // The shift's score, carried over into the day's next shift.
    int32_t m_Score = 0;
};
