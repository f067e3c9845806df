#pragma once
// The shift states of the level controller, held as a plain int so scripts,
// saved values and comparisons all see the same numbers.

#include <cstdint>

namespace ShiftState {

enum : int32_t {
    None = 0,
    Chooser = 1,
    PreShift = 2,
    Starting = 3,
    Running = 4,
    EndDelay = 5,
    FinishStart = 6,
    BonusFinish = 7,
    FinishCheck = 8,
    ChallengeFailed = 9,
    CharactersLeaving = 10,
    Finishing = 11,
    Finished = 12,
    WaitingForExit = 13,
};

constexpr int32_t Count = 14;

}  // namespace ShiftState
