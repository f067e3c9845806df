#pragma once
// The arithmetic of the adaptive difficulty, apart from the level controller
// that reads the level description and the profile and applies the results.
//
// A tuning value is given as three points: at the lowest level, at the
// default level and at the highest level. Levels up to the default read
// along the lower segment, levels above it along the upper one; nothing
// clamps the level, so one outside the bounds extrapolates along the nearer
// segment.

#include "engine/script/LuaVar.h"
#include "source/game/difficulty/MetadifficultyGlobals.h"

class MazPlayer;

// The value at `level`, in single precision. A segment whose two ends are
// the same level gives its first value.
float InterpolateMetadifficulty(int level, const MetadifficultyGlobals& bounds, float atLowest, float atDefault,
                                float atHighest);
// The same on a Lua list of three numbers; a missing list or entry reads 0.
float InterpolateMetadifficulty(int level, const MetadifficultyGlobals& bounds, const KX::LuaVar& list);

// A finished shift as the difficulty rule sees it.
struct FinishedShift {
    int score = 0;
    int star1Score = 0;
    int star2Score = 0;
    int star3Score = 0;
    // How often the shift was finished, this finish included.
    int timesFinished = 0;
    // Whether the best score before this play was below each threshold.
    bool firstTimeStar1 = true;
    bool firstTimeStar2 = true;
    bool firstTimeStar3 = true;
    // Score above the third threshold that raises a first finish by 1 and 2.
    int minScoreExcess = 0;
    int maxScoreExcess = 0;
};

// The level change a finished shift earns and the three-star strike counter
// after it.
struct MetadifficultyMove {
    int delta = 0;
    int strikes = 0;
};

// A close failure (at least half the first star) at a shift never won: -2.
// A first finish well above the third star: +1 or +2, the strikes cleared. A
// replay that lost ground on the stars it had: -1, the strikes cleared. A
// replay reaching three stars for the first time counts a strike, and from
// `strikeThreshold` strikes on raises the level by 1.
MetadifficultyMove DecideMetadifficultyMove(const FinishedShift& shift, int strikes, int strikeThreshold);

// The move applied to the player's profile after the current shift. Levels
// stay until the activation shift has been won, on challenge shifts and
// once the player holds every star. `timesFinished` comes from the current
// shift's record.
void MoveMetadifficultyAfterShift(MazPlayer& player, FinishedShift shift);
