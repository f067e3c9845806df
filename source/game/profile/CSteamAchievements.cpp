/*
 * Maps the game's trophy indexes to store achievements through one object, held in a
 * function-local static and made on the first Create. Its constructor registers the callbacks and
 * asks for the user's stats; the answer comes back later through OnUserStatsReceived, which sets
 * the flag that SetAchievement tests. Setting and storing are separate steps: SetAchievement
 * passes a name on, and StoreStats then asks the store to keep what was set.
 */
#include "source/game/profile/CSteamAchievements.h"

#include <memory>

#include "engine/core/Log.h"

namespace {

std::unique_ptr<CSteamAchievements>& Holder() {
    static std::unique_ptr<CSteamAchievements> holder;
    return holder;
}

}  // namespace

CSteamAchievements* CSteamAchievements::Get() { return Holder().get(); }

CSteamAchievements* CSteamAchievements::Create(const char* const* table, int count) {
    // Once a holder exists, the table and count of a later call are ignored.
    if (!Holder()) Holder() = std::make_unique<CSteamAchievements>(table, count);
    return Holder().get();
}

void CSteamAchievements::ForgetForTests() { Holder().reset(); }

// A null table forces the count to 0, so the range check in GetAchievementName keeps it from being
// read.
CSteamAchievements::CSteamAchievements(const char* const* table, int count)
    : m_Table(table),
      m_Count(table ? count : 0),
      m_StatsReceivedCallback(this, &CSteamAchievements::OnUserStatsReceived),
      m_StatsStoredCallback(this, &CSteamAchievements::OnUserStatsStored),
      m_AchievementStoredCallback(this, &CSteamAchievements::OnUserAchievementStored) {
    const SteamContext& steam = SteamInternal_ContextInit();
    // Read before the request goes out, because the answer is compared with this id.
    if (SteamUtilsInterface* utils = steam.Utils()) m_AppId = utils->GetAppID();
    SteamUserStatsInterface* stats = steam.UserStats();
    SteamUserInterface* user = steam.User();
    if (stats && user && user->BLoggedOn())
        stats->RequestCurrentStats();
    else
        KX_LOG_INFO("No store user is logged on: achievements stay with the profiles");
}

void CSteamAchievements::OnUserStatsReceived(const UserStatsReceived_t& received) {
    // The client may pass on another game's stats, or a failed request.
    if (received.gameId != m_AppId || received.result != kSteamResultOK) {
        KX_LOG_WARNING("Store stats ignored: game %llu (ours is %llu), result %d",
                       static_cast<unsigned long long>(received.gameId), static_cast<unsigned long long>(m_AppId),
                       received.result);
        return;
    }
    // Nothing here clears the flag again: a later failed answer returns above and leaves it set.
    m_StatsReceived = true;
    KX_LOG_INFO("The store's user stats have arrived");
}

const char* CSteamAchievements::GetAchievementName(int index) const {
    return index >= 0 && index < m_Count ? m_Table[index] : nullptr;
}

bool CSteamAchievements::SetAchievement(int index) {
    const char* name = GetAchievementName(index);
    SteamUserStatsInterface* stats = SteamInternal_ContextInit().UserStats();
    if (!name || !stats || !m_StatsReceived) {
        KX_LOG_WARNING("Trophy %d is not sent to the store: %s", index,
                       !name ? "it has no achievement" : "the store has no user stats");
        return false;
    }
    stats->SetAchievement(name);
    return true;
}

void CSteamAchievements::StoreStats() {
    if (SteamUserStatsInterface* stats = SteamInternal_ContextInit().UserStats()) stats->StoreStats();
}
