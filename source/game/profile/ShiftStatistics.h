#pragma once
// ShiftStatistics: what the player has achieved in one shift, one record per
// shift of the episode configuration, kept by the profile and saved with it
// under the keys the fields carry as names. `cplv` is the best star count
// (0 to 3), -1 once the shift was started and not finished, -2 while it was
// never started.

#include <algorithm>
#include <cstdint>

#include "engine/script/LuaVar.h"

class ShiftStatistics {
public:
    // What the daily challenges leave when they offer a shift again: no
    // score, no unlock celebration to play.
    void Reset();
    // The nine keys, in their fixed order.
    void Save(const KX::LuaVar& t) const;
    // Each key only when it holds a value of its kind; the others stay.
    void Setup(const KX::LuaVar& t);
    // The flags and the best values of both; the map's marks come from the
    // other record; `ccs` stays this record's.
    void Merge(const ShiftStatistics& other);

    // Stores a score above the best one; whether it did.
    bool SetHighScoreIfHigher(int score);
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
