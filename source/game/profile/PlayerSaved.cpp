// What a Player writes into its table of the profiles file, how it reads it
// back and how two saved copies of one player merge.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/io/SaveDataFile.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaTableRef.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/Player.h"

namespace {

// The cast's ability tables, in the order of Player::GetAbilities.
constexpr const char* kAbilityKeys[Player::kAbilityTableCount] = {"_dolvenAbilities", "_quenbyAbilities",
                                                                  "_holbrinAbilities", "_quibAbilities"};

// Replaces the field only when the saved value is a table, so a missing or mistyped key leaves
// what the field held before.
void ReadTable(const KX::LuaVar& value, KX::LuaVar& field) {
    if (value.IsTable()) field = value;
}

// The ids become a Lua array counted from 1: a set of "a" and "b" gives {[1] = "a", [2] = "b"}. An
// empty set still writes an empty table under the key.
template <class Set>
void WriteIds(KX::LuaVar& out, const char* key, const Set& ids) {
    KX::LuaVar list = out.NewTable();
    int index = 0;
    for (const KX::utf8string& id : ids) list[++index] = id;
    out[key] = list;
}

// Only the values matter, not their keys. Ids are added to those already in the set, which is not
// cleared first, and a value that is no table adds nothing.
template <class Set>
void ReadIds(const KX::LuaVar& list, Set& ids) {
    for (KX::LuaTableIterator it(list), end; list.IsTable() && it != end; it.Next()) ids.insert(it.Value().AsString());
}

// The saved upgrade states: name -> {s = selection, ae = bool, status = {selection -> number}}.
template <class Map>
void ReadUpgrades(const KX::LuaVar& saved, Map& upgrades) {
    for (KX::LuaTableIterator it(saved), end; saved.IsTable() && it != end; it.Next()) {
        const KX::LuaVar entry = it.Value();
        // Tested before the map is touched, so a malformed entry does not create an upgrade under
        // its name.
        if (!entry.IsTable()) continue;
        // The indexing makes a missing entry and reuses an existing one, so a key absent from the
        // saved entry keeps the value the state already has.
        Player::UpgradeState& state = upgrades[it.Key().AsString()];
        entry.TryGetString(KX::utf8string("s"), state.selection);
        entry.TryGetBool(KX::utf8string("ae"), state.ae);
        const KX::LuaVar status = entry.Get("status");
        for (KX::LuaTableIterator s(status), send; status.IsTable() && s != send; s.Next())
            state.status[s.Key().AsString()] = KX::SaveDataFile::ReadInt(s.Value(), 0);
    }
}

// Writes the layout ReadUpgrades expects; the short keys "s", "ae" and "status" must stay the same
// in both. Each upgrade gets a table of its own, with its status numbers nested one level deeper.
template <class Map>
void WriteUpgrades(KX::LuaVar& out, const Map& upgrades) {
    KX::LuaVar list = out.NewTable();
    for (const auto& [name, state] : upgrades) {
        KX::LuaVar entry = list.NewTable();
        entry["s"] = state.selection;
        entry["ae"] = state.ae;
        KX::LuaVar status = entry.NewTable();
        for (const auto& [selection, value] : state.status) status[selection] = value;
        entry["status"] = status;
        list[name] = entry;
    }
    out["upgrades"] = list;
}

// The per-episode maps as {[e] = {name = number}}, one table for every
// episode of the configuration, also when empty.
template <class Maps>
void WriteEpisodeMaps(KX::LuaVar& out, const char* key, const Maps& maps, int episodes) {
    KX::LuaVar list = out.NewTable();
    for (int e = 1; e <= episodes; ++e) {
        KX::LuaVar episode = list.NewTable();
        // Episodes count from 1 and the vector from 0. With 2 maps and 3 episodes, list[3] is
        // written as an empty table; maps beyond the configured episodes are not written.
        if (static_cast<size_t>(e) <= maps.size())
            for (const auto& [name, value] : maps[e - 1]) episode[name] = value;
        list[e] = episode;
    }
    out[key] = list;
}

// Only the configuration's episodes are read: a file written with more
// episodes loses the extra ones, one with fewer leaves the new ones empty.
template <class Maps>
void ReadEpisodeMaps(const KX::LuaVar& list, Maps& maps, int episodes) {
    // Grows the vector and never shrinks it, even if nothing was saved, so that maps[e - 1] below
    // exists for each episode of the loop.
    if (maps.size() < static_cast<size_t>(episodes)) maps.resize(episodes);
    for (int e = 1; e <= episodes && list.IsTable(); ++e) {
        const KX::LuaVar names = list.Get(e);
        for (KX::LuaTableIterator n(names), end; names.IsTable() && n != end; n.Next())
            maps[e - 1][n.Key().AsString()] = KX::SaveDataFile::ReadInt(n.Value(), 0);
    }
}

// Keeps the larger number for each name and leaves names found only in the target alone. A name
// new to the target starts at 0: a stored 3 against 5 gives 5, and a new name with 4 gives max(0,
// 4) = 4.
template <class Maps>
void MergeLarger(Maps& into, const Maps& from) {
    if (into.size() < from.size()) into.resize(from.size());
    for (size_t e = 0; e < from.size(); ++e) {
        for (const auto& [key, value] : from[e]) {
            int32_t& stored = into[e][key];
            stored = std::max(stored, value);
        }
    }
}

// Gives 0 while there is no current configuration; the episode maps are then written as empty
// lists, and reading them back takes nothing.
int EpisodeCount() {
    EpisodesConfig* config = EpisodesConfig::Current();
    return config ? config->GetEpisodeCount() : 0;
}

// Searching backwards from position 0 can match only at the very start, so the rest of the text is
// not scanned.
bool StartsWith(const KX::utf8string& text, const char* prefix) { return text.Bytes().rfind(prefix, 0) == 0; }

}  // namespace

namespace {

// Builds a std::string to compare the characters and not the pointers. The key must not be null;
// an unknown one gives -1, which both callers test before indexing.
int AbilityIndexOfKey(const char* key) {
    for (int i = 0; i < Player::kAbilityTableCount; ++i)
        if (std::string(kAbilityKeys[i]) == key) return i;
    return -1;
}

}  // namespace

// An unknown key gives an empty LuaVar. A known one gives the field as it stands, which need not
// be a table yet: only EditAbilitiesByKey creates one.
KX::LuaVar Player::GetAbilitiesByKey(const char* key) const {
    const int index = AbilityIndexOfKey(key);
    return index < 0 ? KX::LuaVar() : m_Abilities[index];
}

// Creates the table on first use and stores it in the member, so that Save writes the same one the
// caller is given. Only an unknown key leaves everything untouched.
KX::LuaVar Player::EditAbilitiesByKey(const char* key) {
    const int index = AbilityIndexOfKey(key);
    if (index < 0) return KX::LuaVar();
    if (!m_Abilities[index].IsTable()) m_Abilities[index] = NewScriptTable();
    return m_Abilities[index];
}

// Looks through the whole list first, so each id is stored once; the result is true only when this
// call added it.
bool Player::AddTrophyMinigame(const KX::utf8string& minigameId) {
    if (!m_TrophyMinigames.IsTable()) m_TrophyMinigames = NewScriptTable();
    const int length = m_TrophyMinigames.GetLength();
    for (int i = 1; i <= length; ++i)
        if (m_TrophyMinigames.Get(i).EqualsString(minigameId.c_str())) return false;
    m_TrophyMinigames.AppendString(minigameId);
    return true;
}

// The base class writes its part first. The keys used here must match those in ReadSaved, because
// a key spelled differently there would silently leave its field unread.
void Player::Save(const KX::LuaVar& t) {
    KX::AbstractPlayer::Save(t);
    if (!t.IsTable()) return;
    KX::LuaVar out = t;
    out["class"] = "Player";
    WriteIds(out, "neverShowHints", m_NeverShowHints);
    WriteIds(out, "seenAnimations", m_SeenAnimations);
    WriteUpgrades(out, m_Upgrades);
    out["_minigameTutorials"] = m_MinigameTutorials;
    for (int i = 0; i < kAbilityTableCount; ++i) out[kAbilityKeys[i]] = m_Abilities[i];
    out["_trophyMinigames"] = m_TrophyMinigames;
    out["_checkoutgoldheart"] = m_CheckoutGoldHeart;
    out["_velmiraDistance"] = m_VelmiraDistance;
    out["_unlockedUpgrades"] = m_UnlockedUpgrades;
    out["_unlockedObjects"] = m_UnlockedObjects;
    out["_unlockedEpisode"] = m_UnlockedEpisode;
    out["_unlockedShift"] = m_UnlockedShift;
    out["ssue"] = m_Ssue;
    out["_episodeId"] = m_Episode;
    out["_shiftId"] = m_Shift;
    out["_skip"] = m_SkipAllStory;
    out["_showHints"] = m_ShowHints;
    out["_losingStreak"] = m_LosingStreak;
    out["_winningStreak"] = m_WinningStreak;
    const int episodes = EpisodeCount();
    WriteEpisodeMaps(out, "pru", m_ProgressCounts, episodes);
    WriteEpisodeMaps(out, "pcs", m_ShiftRecords, episodes);
}

// Reads each field on its own and passes the field's present value as the fallback, so a file
// lacking some keys changes only what it holds. Setup calls this only with a table.
void Player::ReadSaved(const KX::LuaVar& description) {
    ReadIds(description.Get("neverShowHints"), m_NeverShowHints);
    ReadIds(description.Get("seenAnimations"), m_SeenAnimations);
    ReadUpgrades(description.Get("upgrades"), m_Upgrades);
    ReadTable(description.Get("_minigameTutorials"), m_MinigameTutorials);
    for (int i = 0; i < kAbilityTableCount; ++i) ReadTable(description.Get(kAbilityKeys[i]), m_Abilities[i]);
    const KX::LuaVar walked = description.Get("_velmiraDistance");
    // A Lua number can also be NaN or infinite; such a distance is ignored and the current one
    // kept.
    if (walked.IsNumber() && std::isfinite(walked.ToNumber()))
        m_VelmiraDistance = static_cast<float>(walked.ToNumber());
    m_CheckoutGoldHeart = KX::SaveDataFile::ReadInt(description.Get("_checkoutgoldheart"), m_CheckoutGoldHeart);
    ReadTable(description.Get("_trophyMinigames"), m_TrophyMinigames);
    m_UnlockedEpisode = KX::SaveDataFile::ReadInt(description.Get("_unlockedEpisode"), m_UnlockedEpisode);
    m_UnlockedShift = KX::SaveDataFile::ReadInt(description.Get("_unlockedShift"), m_UnlockedShift);
    m_Ssue = KX::SaveDataFile::ReadInt(description.Get("ssue"), m_Ssue);
    m_Episode = KX::SaveDataFile::ReadInt(description.Get("_episodeId"), m_Episode);
    m_Shift = KX::SaveDataFile::ReadInt(description.Get("_shiftId"), m_Shift);
    description.TryGetBool(KX::utf8string("_skip"), m_SkipAllStory);
    description.TryGetBool(KX::utf8string("_showHints"), m_ShowHints);
    m_LosingStreak = KX::SaveDataFile::ReadInt(description.Get("_losingStreak"), m_LosingStreak);
    m_WinningStreak = KX::SaveDataFile::ReadInt(description.Get("_winningStreak"), m_WinningStreak);
    ReadTable(description.Get("_unlockedUpgrades"), m_UnlockedUpgrades);
    ReadTable(description.Get("_unlockedObjects"), m_UnlockedObjects);
    const int episodes = EpisodeCount();
    ReadEpisodeMaps(description.Get("pru"), m_ProgressCounts, episodes);
    ReadEpisodeMaps(description.Get("pcs"), m_ShiftRecords, episodes);
}

// Order matters: the saved fields must be in place before the starting level is worked out from
// m_Episode and m_Shift. That last step also runs when the description is no table.
void Player::Setup(const KX::LuaVar& description) {
    KX::AbstractPlayer::Setup(description);
    if (description.IsTable()) ReadSaved(description);
    EpisodesConfig* config = EpisodesConfig::Current();
    const int episodes = EpisodeCount();
    // Fits the saved position to the configuration at hand: with 8 episodes, a saved 0 becomes 1
    // and a saved 12 becomes 8.
    const int episode = m_Episode <= 1 ? 1 : std::min(m_Episode, episodes);
    // Bounded by the shifts of the episode just fitted, so the episode has to be settled first. If
    // that one has 6 shifts, a saved 9 becomes 6.
    const int shift = m_Shift <= 1 ? 1 : std::min(m_Shift, config ? config->GetShiftCount(episode) : 0);
    SetCurrentLevel(episode, shift, 1);
}

// Folds the other copy into this one, with a different rule for each kind of field: the further
// unlock position, the union of the id sets, the larger episode numbers, and the other copy's
// value for most of the rest. The result therefore depends on which copy is merged into which.
void Player::Merge(KX::AbstractPlayer& other) {
    KX::AbstractPlayer::Merge(other);
    auto* copy = dynamic_cast<Player*>(&other);
    // A player of another class has only the base part to merge, and merging a player with itself
    // would change nothing.
    if (!copy || copy == this) return;
    // Episode and shift are compared and taken as a pair. Merging (2, 5) with (3, 1) gives (3, 1);
    // taking the larger of each would give (3, 5), which neither copy had unlocked.
    if (copy->m_UnlockedEpisode > m_UnlockedEpisode ||
        (copy->m_UnlockedEpisode == m_UnlockedEpisode && copy->m_UnlockedShift > m_UnlockedShift)) {
        m_UnlockedEpisode = copy->m_UnlockedEpisode;
        m_UnlockedShift = copy->m_UnlockedShift;
    }
    // A copy without one of these tables (written before it existed) has
    // nothing to say about it: taking its nil would throw away what was bought.
    const auto take = [](KX::LuaVar& mine, const KX::LuaVar& theirs) {
        if (theirs.IsTable()) mine = theirs;
    };
    take(m_MinigameTutorials, copy->m_MinigameTutorials);
    for (int i = 0; i < kAbilityTableCount; ++i) take(m_Abilities[i], copy->m_Abilities[i]);
    take(m_TrophyMinigames, copy->m_TrophyMinigames);
    // These two are taken from the other copy without comparing, even when its value is lower.
    m_CheckoutGoldHeart = copy->m_CheckoutGoldHeart;
    m_VelmiraDistance = copy->m_VelmiraDistance;
    take(m_UnlockedUpgrades, copy->m_UnlockedUpgrades);
    take(m_UnlockedObjects, copy->m_UnlockedObjects);
    m_SeenAnimations.insert(copy->m_SeenAnimations.begin(), copy->m_SeenAnimations.end());
    m_NeverShowHints.insert(copy->m_NeverShowHints.begin(), copy->m_NeverShowHints.end());

    for (const auto& [name, theirs] : copy->m_Upgrades) {
        // Product choices are the player's own on each copy.
        if (StartsWith(name, "choices_")) continue;
        UpgradeState& mine = m_Upgrades[name];
        // An empty selection does not replace a chosen one; the whole entry then stays as it is
        // here, with its flag and status numbers.
        if (!mine.selection.IsEmpty() && theirs.selection.IsEmpty()) continue;
        mine.selection = theirs.selection;
        mine.ae = theirs.ae;
        for (const auto& [selection, status] : theirs.status) {
            int32_t& own = mine.status[selection];
            // Statuses are only raised, and to no more than 2. Own 0 against 3 becomes 2, own 3
            // against 2 stays 3, and own 0 against 1 stays 0. A trophy seen only in the other copy
            // thus arrives as achieved but not yet seen.
            if (own < 2 && status >= 2) own = 2;
        }
    }
    MergeLarger(m_ProgressCounts, copy->m_ProgressCounts);
    MergeLarger(m_ShiftRecords, copy->m_ShiftRecords);
}
