#pragma once
// Trophy: one trophy of the game, by name. It keeps no state: whether it is
// achieved and whether the player has seen it live in a profile's upgrade
// entry of that name (status 0 or no entry: not achieved; 2: achieved, not
// yet seen; 3: achieved and seen), so they are saved and merged with the
// profile's upgrades.

#include "engine/core/utf8string.h"

class Player;

class Trophy {
public:
    explicit Trophy(const KX::utf8string& name) : m_Name(name) {}
    virtual ~Trophy() = default;

    const KX::utf8string& GetName() const { return m_Name; }

    // Reading a state makes the profile's entry when it is missing.
    bool IsAchieved(Player& profile) const;
    bool IsSeen(Player& profile) const;
    // True owns the entry like a purchase (a seen trophy stays seen); false
    // takes the trophy back to status 0.
    void SetAchieved(Player& profile, bool achieved) const;
    // Seen is status 3, not seen 2: so it also marks the trophy achieved.
    void SetSeen(Player& profile, bool seen) const;

private:
    const KX::utf8string m_Name;
};
