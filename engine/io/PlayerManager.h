#pragma once
// KX::PlayerManager: every player profile of the installation, the current
// one, and the profiles file "players.dtt" in the save folder that holds them
// all: playerManager = { revisions = {...}, currentPlayer = "...",
// gameVersion = "...", players = { {...}, ... } }.
//
// The file is read as data, never run as code, and a record becomes a profile
// only when its `class` names a registered profile class (one derived from
// "AbstractPlayer"). Saving is crash-safe; a "players.dtt" that cannot be
// read is moved aside, never written over, and "players_backup.dtt" (which
// the program only reads) is tried in its place.
//
// Outside copies of the file, handed to the watcher, are merged per profile
// by revision on the next frame. The manager also owns the installation's
// device id, kept in "registry.lua", and the per-profile data delegates.
// Main thread only, except for the watcher's notifications.

#include <map>
#include <memory>

#include "engine/core/KXVector.h"
#include "engine/core/utf8string.h"
#include "engine/framework/iTask.h"

namespace KX {

class AbstractPlayer;
class LuaState;
class LuaVar;
class ObservedPlayerFile;
class PlayerDataDelegate;
class SurpriseBoxState;

class PlayerManager : public iTask {
public:
    static constexpr const char* kFileName = "players.dtt";
    static constexpr const char* kBackupFileName = "players_backup.dtt";
    static constexpr int kDeviceIdLength = 16;
    static constexpr const char* kDeviceIdAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

    // The newest manager becomes the one profiles and KX::GetUniqueDeviceId
    // reach (GetMain) until it is destroyed. Makes or reads the device id.
    PlayerManager(LuaState* state, bool scramble);
    ~PlayerManager() override;

    PlayerManager(const PlayerManager&) = delete;
    PlayerManager& operator=(const PlayerManager&) = delete;

    static PlayerManager* GetMain();
    static void SetMain(PlayerManager* manager);

    // Reads the profiles file at start-up (the backup when it is missing or
    // unreadable).
    void LoadPlayers();
    // Merges one outside copy of the profiles file, profile by profile.
    void LoadPlayersFromBuffer(const utf8string& contents);
    // Writes the profiles file; false (logged) when it was not replaced.
    bool SavePlayers(bool notifyWatcher);

    // The frame task: merges the copies the watcher queued.
    void Tick(int elapsedMs);
    void Update(int elapsedMs) override { Tick(elapsedMs); }

    // The first profile added becomes current. Does not save.
    void AddPlayer(const std::shared_ptr<AbstractPlayer>& player, bool atFront);
    // The first profile of exactly that name becomes current; then saves.
    void SelectPlayerByName(const utf8string& name);
    // Removes the profile, raises its name's revision, then saves.
    void ErasePlayer(const utf8string& name);
    void SetCurrentPlayer(const std::shared_ptr<AbstractPlayer>& player);
    // The Lua global `player`: the current profile's table, or nil.
    void PublishCurrentPlayer();

    // An empty name stands for the current profile's. The profile of exactly
    // that name, else the first whose file-name-safe form matches.
    std::shared_ptr<AbstractPlayer> FindPlayerByName(const utf8string& name) const;
    bool HasPlayerNamed(const utf8string& name) const;
    // The revision recorded for the name; 1 when none is.
    int GetRevision(const utf8string& name) const;
    // Records the program's version when the file has none yet.
    void InitGameVersion();
    // Made on first use and stored in "registry.lua".
    utf8string GetUniqueDeviceId();
    void RefreshPlayerFile();

    LuaState* GetState() const { return m_State; }
    const KXVector<std::shared_ptr<AbstractPlayer>>& GetPlayers() const { return m_Players; }
    const std::shared_ptr<AbstractPlayer>& GetCurrentPlayer() const { return m_CurrentPlayer; }
    const std::map<utf8string, int>& GetRevisions() const { return m_Revisions; }
    const KXVector<std::shared_ptr<PlayerDataDelegate>>& GetDelegates() const { return m_Delegates; }
    const std::shared_ptr<SurpriseBoxState>& GetSurpriseBoxState() const { return m_SurpriseBoxState; }
    const std::shared_ptr<ObservedPlayerFile>& GetWatcher() const { return m_Watcher; }
    const utf8string& GetGameVersion() const { return m_GameVersion; }
    bool IsScrambling() const { return m_Scramble; }

    // The file-name-safe form of a name that keys the revisions.
    static utf8string SafeName(const utf8string& name);

private:
    // Whether "players.dtt" may be replaced: a file there that cannot be
    // read is moved aside first (false while it cannot be).
    bool MayReplaceProfilesFile(const utf8string& path);
    // A profile from one record of a profiles file; empty (logged when asked)
    // when the record does not name a registered profile class.
    std::shared_ptr<AbstractPlayer> CreatePlayer(const LuaVar& record, bool logFailure) const;

    LuaState* m_State;
    KXVector<std::shared_ptr<AbstractPlayer>> m_Players;
    std::map<utf8string, int> m_Revisions;
    std::shared_ptr<AbstractPlayer> m_CurrentPlayer;
    utf8string m_DeviceId;
    bool m_Scramble;
    std::shared_ptr<ObservedPlayerFile> m_Watcher;
    KXVector<std::shared_ptr<PlayerDataDelegate>> m_Delegates;
    std::shared_ptr<SurpriseBoxState> m_SurpriseBoxState;
    utf8string m_GameVersion;
    // Set once the file on disk is known to be readable, absent or moved aside.
    bool m_FileChecked = false;
};

}  // namespace KX
