#pragma once
// KX::SurpriseBoxState: the state of the map's surprise boxes of the current
// profile, per episode and index ("closed" until the game says otherwise,
// "spent" once opened; the game has states of its own in between). Stored in
// a profile's table as sbstate = { { e = episode, i = index, s = state }, ... }.

#include "engine/core/KXVector.h"
#include "engine/core/utf8string.h"
#include "engine/io/PlayerDataDelegate.h"

namespace KX {

class SurpriseBoxState : public PlayerDataDelegate {
public:
    struct Entry {
        int index = 0;
        int episode = 0;
        utf8string state;
    };

    static constexpr const char* kClosed = "closed";
    static constexpr const char* kSpent = "spent";

    // The state of the first entry of that episode and index; a missing pair
    // gets a "closed" entry (logged), which is not saved by itself.
    utf8string GetState(int episode, int index);
    // Every entry of that pair takes the state (a missing pair gets one); then
    // the profiles file is saved.
    void SetState(int episode, int index, const utf8string& state);

    void Save(const LuaVar& profileTable) override;
    void Load(const LuaVar& profileTable) override;
    void Merge(const LuaVar& keptTable, const LuaVar& incomingTable) override;
    void Clear() override { m_Entries.Clear(); }
    utf8string GetName() const override { return utf8string("sbstate"); }

    const KXVector<Entry>& GetEntries() const { return m_Entries; }

private:
    // Whether the entry of that pair is in memory.
    bool HasEntry(int episode, int index) const;

    KXVector<Entry> m_Entries;
};

}  // namespace KX
