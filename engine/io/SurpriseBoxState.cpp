/*
 * Keeps the surprise box states of the current profile in memory and exchanges them with the
 * "sbstate" list in profile tables. GetState and SetState work on memory alone, Load copies a
 * table's list into memory, and Save writes memory back into a table. Merge works on two profile
 * tables and, when the kept one is the current profile's, brings memory along. Lists are walked
 * from element 1 to the first gap, so the count of a walk plus one is the place to append.
 */
#include "engine/io/SurpriseBoxState.h"

#include "engine/core/Log.h"
#include "engine/io/AbstractPlayer.h"
#include "engine/io/PlayerManager.h"
#include "engine/io/SaveDataFile.h"

namespace KX {

namespace {

// Compared as a double, so a stored 2.5 matches neither 2 nor 3.
bool IsNumber(const LuaVar& value, int number) { return value.IsNumber() && value.ToNumber() == number; }

// The block of a profile's table, made empty when it is not a table.
LuaVar BlockOf(const LuaVar& profileTable, const char* name) {
    // The copy is a handle that can be assigned through. Both handles refer to the same Lua table,
    // so a new block appears in the caller's profile.
    LuaVar profile = profileTable;
    LuaVar block = profile.Get(name);
    if (!block.IsTable()) {
        profile[name].AssignNewTable();
        block = profile.Get(name);
    }
    return block;
}

// Elements 1, 2, ... up to the first nil or false one; the count is the
// first free index less one.
template <class Visit>
int ForEachElement(const LuaVar& list, Visit&& visit) {
    int k = 1;
    // A value that is no table counts as an empty list. For elements a, b, nil, d the visitor sees
    // a and b, and the result is 2.
    if (!list.IsTable()) return 0;
    for (;; ++k) {
        LuaVar element = list.Get(k);
        if (!element.ToBoolean()) break;
        visit(element);
    }
    return k - 1;
}

// The list only provides the Lua state for the new table; adding the element to the list is left
// to the caller.
LuaVar NewElement(const LuaVar& list, const LuaVar& episode, const LuaVar& index, const LuaVar& state) {
    LuaVar element = list.NewTable();
    element["e"] = episode;
    element["i"] = index;
    element["s"] = state;
    return element;
}

bool IsCurrentProfileTable(const LuaVar& table) {
    PlayerManager* manager = PlayerManager::GetMain();
    const std::shared_ptr<AbstractPlayer> current = manager ? manager->GetCurrentPlayer() : nullptr;
    // A player without a table value is ruled out first, so it cannot match by comparing two empty
    // values.
    return current && current->GetTable().HasValue() && current->GetTable() == table;
}

// The merge rule of one box: "spent" wins over everything, everything wins
// over "closed", and otherwise the kept state stays.
bool IncomingWins(const utf8string& kept, const utf8string& incoming) {
    // Kept "closed" gives way to any other state, and kept "spent" to none. With two different
    // states in between, the kept one stays.
    return kept != incoming && (incoming == SurpriseBoxState::kSpent || kept == SurpriseBoxState::kClosed);
}

}  // namespace

bool SurpriseBoxState::HasEntry(int episode, int index) const {
    for (const Entry& entry : m_Entries)
        if (entry.episode == episode && entry.index == index) return true;
    return false;
}

utf8string SurpriseBoxState::GetState(int episode, int index) {
    for (const Entry& entry : m_Entries)
        if (entry.episode == episode && entry.index == index) return entry.state;
    // The fields follow the order in Entry, index before episode, which is the reverse of this
    // method's parameters.
    m_Entries.PushBack(Entry{index, episode, utf8string(kClosed)});
    KX_LOG_INFO("SurpriseBoxState for ep %d and index %d, not found! Used default \"closed\"", episode, index);
    return utf8string(kClosed);
}

void SurpriseBoxState::SetState(int episode, int index, const utf8string& state) {
    bool matched = false;
    // The loop runs on after a match, so duplicate entries of a pair cannot end up with different
    // states.
    for (Entry& entry : m_Entries) {
        if (entry.episode == episode && entry.index == index) {
            entry.state = state;
            matched = true;
        }
    }
    if (!matched) m_Entries.PushBack(Entry{index, episode, state});
    // Memory is changed first because Save writes from m_Entries. Without a player manager the new
    // state stays in memory only.
    if (PlayerManager* manager = PlayerManager::GetMain()) manager->SavePlayers(true);
}

void SurpriseBoxState::Save(const LuaVar& profileTable) {
    if (!profileTable.IsTable()) return;
    const LuaVar list = BlockOf(profileTable, "sbstate");
    LuaState* state = list.GetState();
    // Elements of the table that have no entry in memory are left as they are; nothing is removed
    // from the list.
    for (const Entry& entry : m_Entries) {
        const LuaVar text = LuaVar::FromString(state, entry.state);
        bool matched = false;
        // The list is walked again for each entry, so the count includes elements appended for
        // earlier entries. With two elements and no match, the new one goes to position 3.
        const int count = ForEachElement(list, [&](const LuaVar& element) {
            if (IsNumber(element.Get("e"), entry.episode) && IsNumber(element.Get("i"), entry.index)) {
                LuaVar target = element;
                target["s"] = text;
                matched = true;
            }
        });
        if (!matched) {
            LuaVar target = list;
            target[count + 1] = NewElement(list, LuaVar::FromNumber(state, entry.episode),
                                           LuaVar::FromNumber(state, entry.index), text);
        }
    }
}

void SurpriseBoxState::Load(const LuaVar& profileTable) {
    if (!profileTable.IsTable()) return;
    // Entries in memory that the table doesn't list stay, so Clear has to come first when another
    // profile is loaded. If the list names a pair twice, the later element's state wins, since it
    // finds the entry added for the earlier one.
    ForEachElement(profileTable.Get("sbstate"), [&](const LuaVar& element) {
        const LuaVar episode = element.Get("e");
        const LuaVar index = element.Get("i");
        const utf8string state = element.Get("s").AsString();
        bool matched = false;
        for (Entry& entry : m_Entries) {
            if (entry.episode == episode.AsNumber() && entry.index == index.AsNumber()) {
                entry.state = state;
                matched = true;
            }
        }
        if (!matched)
            m_Entries.PushBack(
                Entry{SaveDataFile::ToInt(index.ToNumber()), SaveDataFile::ToInt(episode.ToNumber()), state});
    });
}

void SurpriseBoxState::Merge(const LuaVar& keptTable, const LuaVar& incomingTable) {
    if (!keptTable.IsTable() || !incomingTable.IsTable()) return;
    // BlockOf adds an empty "sbstate" to a profile that has none, so the second pass below has a
    // list to append to.
    const LuaVar kept = BlockOf(keptTable, "sbstate");
    const LuaVar incoming = BlockOf(incomingTable, "sbstate");
    // Only the current profile's boxes are in memory; another profile's must
    // never be mixed into them.
    const bool keptIsCurrent = IsCurrentProfileTable(keptTable);

    ForEachElement(incoming, [&](const LuaVar& x) {
        const LuaVar xe = x.Get("e");
        const LuaVar xi = x.Get("i");
        const LuaVar xs = x.Get("s");
        ForEachElement(kept, [&](const LuaVar& y) {
            if (!(y.Get("e") == xe) || !(y.Get("i") == xi)) return;
            const LuaVar ys = y.Get("s");
            // The rule of IncomingWins applied to Lua values. Kept "closed" with incoming "spent"
            // becomes "spent"; kept "spent" with incoming "closed" stays.
            if (ys != xs && (xs.EqualsString(kSpent) || ys.EqualsString(kClosed))) {
                LuaVar target = y;
                target["s"] = xs;
            }
        });
        // The current profile saves from memory, not from its table: the
        // memory must take the incoming state by the same rule, or the
        // merge would be lost at the next save.
        if (keptIsCurrent && xs.IsString()) {
            // An element without a text state is not taken into memory, where states are held as
            // strings.
            const utf8string incomingState = xs.ToString();
            for (Entry& entry : m_Entries)
                if (entry.episode == xe.AsNumber() && entry.index == xi.AsNumber() &&
                    IncomingWins(entry.state, incomingState))
                    entry.state = incomingState;
        }
    });

    // The second pass goes the other way: pairs found only in the kept list are appended to the
    // incoming one. It runs after the first, so the states it copies are already merged.
    ForEachElement(kept, [&](const LuaVar& y) {
        const LuaVar ye = y.Get("e");
        const LuaVar yi = y.Get("i");
        bool found = false;
        // Counted anew for each kept element, so appended ones are seen too. A pair listed twice
        // in the kept list is therefore appended once.
        const int count = ForEachElement(incoming, [&](const LuaVar& x) {
            if (x.Get("e") == ye && x.Get("i") == yi) found = true;
        });
        // Leaves only the lambda, so the walk goes on with the next kept element.
        if (found) return;
        const LuaVar ys = y.Get("s");
        if (keptIsCurrent) {
            const int episode = SaveDataFile::ToInt(ye.ToNumber());
            const int index = SaveDataFile::ToInt(yi.ToNumber());
            // A pair already in memory keeps its state there, and HasEntry prevents a second entry
            // for it.
            if (!HasEntry(episode, index)) m_Entries.PushBack(Entry{index, episode, ys.AsString()});
        }
        LuaVar target = incoming;
        target[count + 1] = NewElement(incoming, ye, yi, ys);
    });
}

}  // namespace KX
