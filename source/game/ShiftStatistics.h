#pragma once
// ShiftStatistics: what the player has achieved in one shift, one record per
// shift of the episode configuration, kept by the profile. The fields carry
// their save keys as names. `cplv` is the best star count (0 to 3), -1 once
// the shift was started and not finished, -2 while it was never started.

#include <algorithm>
#include <cstdint>

class ShiftStatistics {
public:
    void RaiseToAtLeast(int stars) { cplv = std::max<int32_t>(cplv, stars); }
    void SetStarLevel(int stars) { cplv = stars; }

    bool fms = false;   // the hidden mouse was found
    bool hcc = false;   // the shift's challenge was completed
    int32_t ccs = 0;    // stars recorded with the completed challenge
    int32_t hhs = -1;   // best score
    int32_t ntsf = 0;   // times the shift was finished
    int32_t cplv = -2;  // best star count
    int32_t hssa = 0;   // stars the map has celebrated
    bool sua = false;   // the map has celebrated the unlocking
    bool hce = false;   // ended once with its challenge completed
};
