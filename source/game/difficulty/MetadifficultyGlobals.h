#pragma once
// MetadifficultyGlobals: the game scripts' settings of the adaptive
// difficulty, Lua globals read afresh at every use so that scripts may change
// them at any time. A missing or non-number global reads as 0; numbers are
// truncated to integers.

struct MetadifficultyGlobals {
    int minLevel = 0;                   // metadifficultyMinLevel
    int defaultLevel = 0;               // metadifficultyDefaultLevel
    int maxLevel = 0;                   // metadifficultyMaxLevel
    int incWhenGameFinished = 0;        // metadifficultyIncWhenGameFinished
    int activationEpisode = 0;          // metadifficultyActivationEpisode
    int activationShift = 0;            // metadifficultyActivationShift
    int replay3StarsStrikeCounter = 0;  // metadifficultyReplay3StarsStrikeCounter

    // The globals of the process's main Lua state; all 0 without one.
    static MetadifficultyGlobals Read();
};
