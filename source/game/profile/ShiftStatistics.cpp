/*
 * Loads, saves, resets and merges the record of one shift. Setup lets only values of a fitting
 * kind through, by way of the three readers below, so a partial table leaves the other fields
 * alone. Save writes the same keys that Setup reads.
 */
#include "source/game/profile/ShiftStatistics.h"

#include "engine/io/SaveDataFile.h"
#include "engine/script/LuaTableRef.h"

namespace {

void ReadFlag(const KX::LuaVar& value, bool& flag) {
    if (value.IsBoolean()) flag = value.ToBoolean();
}

void ReadNumber(const KX::LuaVar& value, int32_t& number) {
    if (value.IsNumber()) number = KX::SaveDataFile::ToInt(value.ToNumber());
}

// Taken whenever the value is neither nil nor false, read as Lua turns it
// into a number (a numeric string counts, anything else is 0).
void ReadPresent(const KX::LuaVar& value, int32_t& number) {
    // In Lua 0 counts as true, so a saved 0 is taken too.
    if (value.ToBoolean()) number = KX::SaveDataFile::ToInt(value.ToNumberOrZero());
}

}  // namespace

void ShiftStatistics::Reset() {
    *this = ShiftStatistics();
    // Differs from a new record's -1: afterwards a score of 0 no longer counts as a new best in
    // SetHighScoreIfHigher.
    hhs = 0;
    sua = true;
}

void ShiftStatistics::Save(const KX::LuaVar& t) const {
    if (!t.IsTable()) return;
    KX::LuaVar out = t;
    out["fms"] = fms;
    out["hcc"] = hcc;
    out["ccs"] = ccs;
    out["hhs"] = hhs;
    out["ntsf"] = ntsf;
    out["cplv"] = cplv;
    out["hssa"] = hssa;
    out["sua"] = sua;
    out["hce"] = hce;
}

void ShiftStatistics::Setup(const KX::LuaVar& t) {
    if (!t.IsTable()) return;
    ReadFlag(t.Get("fms"), fms);
    ReadFlag(t.Get("hcc"), hcc);
    ReadPresent(t.Get("ccs"), ccs);
    ReadNumber(t.Get("hhs"), hhs);
    ReadNumber(t.Get("ntsf"), ntsf);
    ReadPresent(t.Get("cplv"), cplv);
    ReadNumber(t.Get("hssa"), hssa);
    ReadFlag(t.Get("sua"), sua);
    ReadFlag(t.Get("hce"), hce);
}

void ShiftStatistics::Merge(const ShiftStatistics& other) {
    fms = fms || other.fms;
    hcc = hcc || other.hcc;
    hce = hce || other.hce;
    hhs = std::max(hhs, other.hhs);
    ntsf = std::max(ntsf, other.ntsf);
    cplv = std::max(cplv, other.cplv);
    // Not combined: the other record wins even if it has celebrated less.
    sua = other.sua;
    hssa = other.hssa;
}

bool ShiftStatistics::SetHighScoreIfHigher(int score) {
    // An equal score is not a new best.
    if (score <= hhs) return false;
    hhs = score;
    return true;
}
