#pragma once
// CSteamAchievements: the one link of the process to the store's user stats.
// It asks for the user's stats once, when it is made, and only once they have
// arrived for this application does it let achievements be set: the store
// refuses achievements of a user whose stats it has not sent. It is made by
// the trophy managers, shared by every profile, and lives until the process
// ends.

#include <cstdint>

#include "source/game/app/SteamAPI.h"

class CSteamAchievements {
public:
    // The holder of the process, or null while none was made.
    static CSteamAchievements* Get();
    // Makes the holder of the process when there is none yet; `table` names
    // the achievement of each trophy index and must outlive the process.
    static CSteamAchievements* Create(const char* const* table, int count);
    // Tests start over from no holder.
    static void ForgetForTests();

    CSteamAchievements(const char* const* table, int count);
    CSteamAchievements(const CSteamAchievements&) = delete;
    CSteamAchievements& operator=(const CSteamAchievements&) = delete;

    bool HasStats() const { return m_StatsReceived; }
    // The name of the trophy's achievement; null outside the table.
    const char* GetAchievementName(int index) const;
    // Sets the trophy's achievement; false (logged) outside the table or
    // without the store's user stats.
    bool SetAchievement(int index);
    void StoreStats();

private:
    void OnUserStatsReceived(const UserStatsReceived_t& received);
    void OnUserStatsStored(const UserStatsStored_t&) {}
    void OnUserAchievementStored(const UserAchievementStored_t&) {}

    uint64_t m_AppId = 0;
    const char* const* m_Table;
    int m_Count;
    bool m_StatsReceived = false;
    // Registered in this order: received, stored, achievement stored.
    SteamCallback<CSteamAchievements, UserStatsReceived_t> m_StatsReceivedCallback;
    SteamCallback<CSteamAchievements, UserStatsStored_t> m_StatsStoredCallback;
    SteamCallback<CSteamAchievements, UserAchievementStored_t> m_AchievementStoredCallback;
};
