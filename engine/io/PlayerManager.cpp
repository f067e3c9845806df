/*
 * Keeps the profiles in memory and exchanges them with a Lua data file in the save folder.
 * Start-up reads that file or its backup, builds profile objects from the records and settles
 * which one is current; selecting or erasing a profile writes the file again at once. Outside
 * copies take another path: the watcher queues their text, and Tick merges it under the watcher's
 * mutex, which saving holds too. Revision numbers, keyed by the safe form of the name, decide
 * there whether an incoming profile is refused, merged or put in place of the local one.
 */
#include "engine/io/PlayerManager.h"

#include <cstring>
#include <vector>

#include "engine/core/AppSwitches.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectFactory.h"
#include "engine/framework/MessageSender.h"
#include "engine/framework/MessageTypes.h"
#include "engine/framework/TemplateMessageData.h"
#include "engine/io/AbstractPlayer.h"
#include "engine/io/FileSystem.h"
#include "engine/io/GameSettings.h"
#include "engine/io/ObservedPlayerFile.h"
#include "engine/io/SaveDataFile.h"
#include "engine/io/SaveFolder.h"
#include "engine/io/SurpriseBoxState.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/platform/PlatformIdentity.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"

namespace KX {

namespace {

PlayerManager* g_MainManager = nullptr;

constexpr int kLoggedCharacters = 100;
// Base classes followed when deciding whether a class is a profile class.
constexpr int kMaxClassDepth = 64;

utf8string Beginning(const utf8string& text) { return text.Substring(0, kLoggedCharacters); }

// The values of a table in its iteration order, taken before anything runs
// that might touch the table.
std::vector<LuaVar> ValuesOf(const LuaVar& table) {
    std::vector<LuaVar> values;
    if (!table.IsTable()) return values;
    for (LuaTableIterator it(table), end; it != end; it.Next()) values.push_back(it.Value());
    return values;
}

// Whether a record's class may be built as a profile: its Lua class derives
// from "AbstractPlayer", and the object factory can make it (itself, or the
// nearest native class the scripts name). Nothing else is ever made from a
// profiles file.
bool IsProfileClass(LuaState* state, const ObjectFactory& factory, const utf8string& name) {
    bool derives = false;
    LuaVar cls = state->GetClass(name);
    // The depth limit also ends the walk when a chain of __base links leads back to itself.
    for (int depth = 0; depth < kMaxClassDepth && cls.IsTable(); ++depth) {
        if (cls.Get("__className").EqualsString("AbstractPlayer")) {
            derives = true;
            break;
        }
        cls = cls.Get("__base");
    }
    if (!derives) return false;
    if (factory.HasSharedFactory(name)) return true;
    const LuaVar topMost = state->GetGlobals().Get("getTopMostCppClassName");
    if (!topMost.IsFunction()) return false;
    utf8string native;
    return topMost.Call(LuaVar::FromString(state, name)).TryToString(native) && factory.HasSharedFactory(native);
}

}  // namespace

PlayerManager::PlayerManager(LuaState* state, bool scramble)
    : iTask(utf8string("PlayerManager")), m_State(state), m_Scramble(scramble) {
    g_MainManager = this;
    // The callback looks the manager up when it is called instead of capturing this, so it follows
    // SetMain and yields an empty id while there is no main manager.
    SetDeviceIdSource([] { return g_MainManager ? g_MainManager->GetUniqueDeviceId() : utf8string(); });
    m_Watcher = std::make_shared<ObservedPlayerFile>(SaveFolder::PathOf(utf8string(kFileName)));
    m_Watcher->Refresh();
    GetUniqueDeviceId();
    m_SurpriseBoxState = std::make_shared<SurpriseBoxState>();
    // The same object is held twice: by its own type for direct access, and in the delegate list
    // for code that handles the delegates alike.
    m_Delegates.PushBack(m_SurpriseBoxState);
}

PlayerManager::~PlayerManager() {
    // An older manager may be destroyed after a newer one took its place; it must then leave the
    // newer one's registration alone.
    if (g_MainManager == this) {
        g_MainManager = nullptr;
        SetDeviceIdSource(DeviceIdSource());
    }
}

PlayerManager* PlayerManager::GetMain() { return g_MainManager; }
void PlayerManager::SetMain(PlayerManager* manager) { g_MainManager = manager; }

utf8string PlayerManager::SafeName(const utf8string& name) { return MakeSafeFileName(name, true); }

std::shared_ptr<AbstractPlayer> PlayerManager::CreatePlayer(const LuaVar& record, bool logFailure) const {
    ObjectFactory* factory = ObjectFactory::GetMain();
    utf8string className;
    std::shared_ptr<AbstractPlayer> player;
    // The order of the tests matters: the class name is read before it is checked, and nothing is
    // constructed until the check has passed. The cast below then yields an empty pointer for an
    // object that is not a profile.
    if (factory && m_State && record.IsTable() && record.Get("class").TryToString(className) &&
        IsProfileClass(m_State, *factory, className)) {
        player = std::dynamic_pointer_cast<AbstractPlayer>(factory->CreateSharedObjectFromDescription(record));
    }
    if (!player && logFailure)
        KX_LOG_WARNING("A profile record names no registered profile class ('%s'); it is skipped", className.c_str());
    return player;
}

void PlayerManager::LoadPlayers() {
    const utf8string path = SaveFolder::PathOf(utf8string(kFileName));
    if (path.IsEmpty() || !m_State) {
        KX_LOG_WARNING("There is no save folder: profiles are neither read nor saved");
        return;
    }
    LuaVar root;
    utf8string aside;
    SaveDataFile::Status status =
        SaveDataFile::ReadOrMoveAside(m_State, path, utf8string("playerManager"), root, &aside);
    // A file that could be neither read nor moved is checked again before
    // the first save, which must not write over it.
    m_FileChecked = status != SaveDataFile::Status::Unreadable || !aside.IsEmpty();
    if (status != SaveDataFile::Status::Loaded) {
        const utf8string backup = SaveFolder::PathOf(utf8string(kBackupFileName));
        status = SaveDataFile::Read(m_State, backup, utf8string("playerManager"), root);
        if (status != SaveDataFile::Status::Loaded) {
            if (status == SaveDataFile::Status::Unreadable)
                KX_LOG_WARNING("'%s' cannot be read either; starting without profiles", backup.c_str());
            return;
        }
        KX_LOG_WARNING("The profiles were read from '%s'", backup.c_str());
    }

    const LuaVar revisions = root.Get("revisions");
    for (LuaTableIterator it(revisions), end; revisions.IsTable() && it != end; it.Next())
        m_Revisions[it.Key().AsString()] = SaveDataFile::ToInt(it.Value().ToNumber());

    utf8string version;
    if (root.Get("gameVersion").TryToString(version) && !version.IsEmpty()) m_GameVersion = version;

    const LuaVar players = root.Get("players");
    const std::vector<LuaVar> records = ValuesOf(players);
    for (const LuaVar& record : records) {
        std::shared_ptr<AbstractPlayer> player = CreatePlayer(record, true);
        if (!player) continue;
        // With records A, B and C and currentPlayer "B", A becomes current here, C after the loop
        // and B by name. Each change goes through SetCurrentPlayer, so A and C are both told that
        // they stopped being current before B is told that it started.
        if (m_Players.IsEmpty()) SetCurrentPlayer(player);
        m_Players.PushBack(player);
    }

    // The last profile is current unless the file names another. It becomes
    // current the ordinary way, so that the profile made current above gives
    // its delegate blocks back and the hooks of both stay balanced.
    if (!m_Players.IsEmpty() && m_CurrentPlayer != m_Players[m_Players.Count() - 1])
        SetCurrentPlayer(m_Players[m_Players.Count() - 1]);

    utf8string currentName;
    if (root.Get("currentPlayer").TryToString(currentName)) {
        for (const std::shared_ptr<AbstractPlayer>& player : m_Players) {
            if (player->GetName() == currentName) {
                SetCurrentPlayer(player);
                break;
            }
        }
        // Runs when the file has a currentPlayer entry, even if no profile bears that name; a file
        // without the entry is not written back here.
        SavePlayers(true);
    }

    PublishCurrentPlayer();

    // Left until the choice of the current profile is final, so that only the profile that stays
    // current receives the data of its record. Records are matched by their _name field, not by
    // position, because skipped records make the two lists differ.
    if (m_CurrentPlayer) {
        const LuaVar currentNameVar = LuaVar::FromString(m_State, m_CurrentPlayer->GetName());
        for (const LuaVar& record : records)
            if (record.IsTable() && record.Get("_name") == currentNameVar) m_CurrentPlayer->LoadPlayerData(record);
    }
}

void PlayerManager::LoadPlayersFromBuffer(const utf8string& contents) {
    LuaVar root;
    const SaveDataFile::Status status = SaveDataFile::ReadText(
        m_State, contents.Bytes(), utf8string("players.dtt (outside copy)"), utf8string("playerManager"), root);
    if (status != SaveDataFile::Status::Loaded) {
        KX_LOG_WARNING("LoadPlayersFromBuffer: error not a valid lua script:\n%s", Beginning(contents).c_str());
        return;
    }

    bool changed = false;
    bool currentTouched = false;
    for (const LuaVar& record : ValuesOf(root.Get("players"))) {
        std::shared_ptr<AbstractPlayer> incoming = CreatePlayer(record, false);
        // A nameless record would stand for the current profile: refused.
        if (!incoming || incoming->GetName().IsEmpty()) {
            KX_LOG_WARNING("LoadPlayersFromBuffer: could not parse a player:\n%s",
                           Beginning(record.ToDebugString()).c_str());
            continue;
        }
        const utf8string& name = incoming->GetName();
        // The recorded revision is the lower bound for outside copies: with 5 recorded, an
        // incoming 4 is refused and a 5 goes on. It also covers erased profiles, whose number
        // ErasePlayer has raised.
        const int recorded = GetRevision(name);
        if (incoming->GetRevision() < recorded) {
            KX_LOG_INFO("LoadPlayersFromBuffer: player revision too low: %d vs %d", incoming->GetRevision(), recorded);
            continue;
        }
        // Set once a record passes the bound, whatever follows. If 3 is recorded, the local
        // profile is at 5 and the incoming one at 4, no branch below applies and the local profile
        // stays as it is.
        changed = true;
        const std::shared_ptr<AbstractPlayer> local = FindPlayerByName(name);
        if (!local) {
            KX_LOG_INFO("LoadPlayersFromBuffer: Adding new player '%s'", name.c_str());
            AddPlayer(incoming, false);
        } else if (local == m_CurrentPlayer && incoming->GetRevision() >= local->GetRevision()) {
            KX_LOG_INFO("LoadPlayersFromBuffer: Merging current player '%s'", name.c_str());
            // The current profile is merged even when the incoming revision is higher. Putting
            // another object in the list, as is done for the other profiles, would leave
            // m_CurrentPlayer and the Lua global pointing at a profile that is no longer in it.
            local->Merge(*incoming);
            currentTouched = true;
        } else if (incoming->GetRevision() > local->GetRevision()) {
            KX_LOG_INFO("LoadPlayersFromBuffer: Replacing player '%s'", name.c_str());
            for (std::shared_ptr<AbstractPlayer>& player : m_Players)
                if (player == local) player = incoming;
        } else if (incoming->GetRevision() == local->GetRevision()) {
            KX_LOG_INFO("LoadPlayersFromBuffer: Merging players '%s'", name.c_str());
            local->Merge(*incoming);
            if (local == m_CurrentPlayer) currentTouched = true;
        }
    }

    MessageSender* sender = MessageSender::GetApplicationSender();
    if (changed && sender)
        sender->PostMessage(Message(eMsgPlayersReloaded, std::make_shared<TemplateMessageData<bool>>(currentTouched)),
                            2);
}

bool PlayerManager::MayReplaceProfilesFile(const utf8string& path) {
    if (m_FileChecked) return true;
    LuaVar ignored;
    utf8string aside;
    const SaveDataFile::Status status =
        SaveDataFile::ReadOrMoveAside(m_State, path, utf8string("playerManager"), ignored, &aside);
    if (status == SaveDataFile::Status::Unreadable && aside.IsEmpty()) {
        KX_LOG_ERROR("'%s' cannot be read and cannot be moved aside; the profiles are not saved over it", path.c_str());
        return false;
    }
    m_FileChecked = true;
    return true;
}

bool PlayerManager::SavePlayers(bool notifyWatcher) {
    // Held until the function returns, so an outside copy that arrives during a save waits in the
    // watcher's Enqueue until the file has been written.
    MutexLock lock(m_Watcher ? m_Watcher->GetMutex() : nullptr);
    const utf8string path = SaveFolder::PathOf(utf8string(kFileName));
    if (path.IsEmpty() || !m_State) {
        KX_LOG_WARNING("There is no save folder: the profiles are not saved");
        return false;
    }
    if (!MayReplaceProfilesFile(path)) return false;

    LuaVar root = m_State->NewTable();
    // Brings the recorded revisions up to date before they are written. Entries without a profile
    // in the list stay in the map and go into the file too, which is how an erased profile's
    // raised number outlives a restart.
    for (const std::shared_ptr<AbstractPlayer>& player : m_Players)
        m_Revisions[SafeName(player->GetName())] = player->GetRevision();
    LuaVar revisions = root.NewTable();
    for (const auto& entry : m_Revisions) revisions[entry.first] = entry.second;
    root["revisions"] = revisions;
    if (m_CurrentPlayer) root["currentPlayer"] = m_CurrentPlayer->GetName();
    if (!m_GameVersion.IsEmpty()) root["gameVersion"] = m_GameVersion;
    LuaVar players = root.NewTable();
    root["players"] = players;
    // The order of the list becomes the order in the file, and LoadPlayers falls back on the last
    // record when the file names no current profile.
    for (const std::shared_ptr<AbstractPlayer>& player : m_Players) player->Save(players.AppendNewTable());

    utf8string text;
    if (!SaveDataFile::Write(m_State, root, utf8string("playerManager"), path, m_Scramble, &text)) return false;
    // Reached only after a successful write, with the text that Write handed back.
    if (notifyWatcher && m_Watcher) m_Watcher->OnContentsWritten(text);
    return true;
}

void PlayerManager::Tick(int) {
    if (!m_Watcher) return;
    MutexLock lock(m_Watcher->GetMutex());
    if (m_Watcher->GetQueue().IsEmpty()) return;
    KXVector<utf8string> queued;
    // The swap empties the shared queue and leaves the texts in a local list. The lock stays held
    // through the merges, so a copy that arrives meanwhile is queued afterwards and merged by a
    // later Tick, even if its text equals one handled now.
    queued.Swap(m_Watcher->GetQueue());
    for (const utf8string& text : queued) LoadPlayersFromBuffer(text);
}

void PlayerManager::AddPlayer(const std::shared_ptr<AbstractPlayer>& player, bool atFront) {
    if (!player) return;
    // The first profile becomes current before it enters the list, so a hook that searches
    // m_Players at this point does not find it yet.
    if (m_Players.IsEmpty()) SetCurrentPlayer(player);
    if (atFront)
        m_Players.Insert(m_Players.begin(), player);
    else
        m_Players.PushBack(player);
}

void PlayerManager::SelectPlayerByName(const utf8string& name) {
    for (const std::shared_ptr<AbstractPlayer>& player : m_Players) {
        if (player->GetName() == name) {
            // A copy: the hooks may change the list.
            const std::shared_ptr<AbstractPlayer> chosen = player;
            SetCurrentPlayer(chosen);
            break;
        }
    }
    // The file is written even when no profile had the name.
    SavePlayers(true);
}

void PlayerManager::ErasePlayer(const utf8string& name) {
    // This shared pointer keeps the profile alive to the end of the function, after the list has
    // let go of it. An empty name selects the current profile for erasing.
    const std::shared_ptr<AbstractPlayer> player = FindPlayerByName(name);
    if (!player) return;
    // Done while the profile is still in the list, so that its hook runs on a complete state. No
    // other profile takes its place as current.
    if (player == m_CurrentPlayer) SetCurrentPlayer(nullptr);
    // Makes older outside copies fail the test in LoadPlayersFromBuffer: a recorded 5 becomes 6,
    // and a copy still at revision 5 is refused instead of bringing the profile back.
    m_Revisions[SafeName(player->GetName())] += 1;
    for (int i = 0; i < m_Players.Count(); ++i) {
        if (m_Players[i] == player) {
            m_Players.Erase(m_Players.begin() + i);
            break;
        }
    }
    SavePlayers(true);
}

void PlayerManager::SetCurrentPlayer(const std::shared_ptr<AbstractPlayer>& player) {
    // Copies: the hooks may change the current player or the list.
    const std::shared_ptr<AbstractPlayer> previous = m_CurrentPlayer;
    const std::shared_ptr<AbstractPlayer> next = player;
    // The old profile is notified while it is still m_CurrentPlayer, the new one once it has
    // become so. Passing the current profile again runs both hooks on it, and null leaves no
    // profile current.
    if (previous) previous->OnCurrentChanged(false);
    m_CurrentPlayer = next;
    if (next) next->OnCurrentChanged(true);
    // Publishes m_CurrentPlayer rather than next, so the Lua global is right even if a hook has
    // chosen another profile.
    PublishCurrentPlayer();
}

void PlayerManager::PublishCurrentPlayer() {
    if (!m_State) return;
    LuaVar globals = m_State->GetGlobals();
    if (m_CurrentPlayer && m_CurrentPlayer->GetTable().HasValue())
        globals["player"] = m_CurrentPlayer->GetTable();
    else
        globals["player"].AssignNil();
}

std::shared_ptr<AbstractPlayer> PlayerManager::FindPlayerByName(const utf8string& name) const {
    utf8string wanted = name;
    if (wanted.IsEmpty()) {
        if (!m_CurrentPlayer) return nullptr;
        wanted = m_CurrentPlayer->GetName();
    }
    // The exact name first: different names may share a safe form ("Zoë"
    // and "Zo"), and the profile asked for must be the one found.
    for (const std::shared_ptr<AbstractPlayer>& player : m_Players)
        if (player->GetName() == wanted) return player;
    const utf8string safe = SafeName(wanted);
    for (const std::shared_ptr<AbstractPlayer>& player : m_Players)
        if (SafeName(player->GetName()) == safe) return player;
    return nullptr;
}

// Compares safe forms only, so "Zoë" counts as taken when just "Zo" exists. Unlike in
// FindPlayerByName, an empty name does not stand for the current profile.
bool PlayerManager::HasPlayerNamed(const utf8string& name) const {
    const utf8string safe = SafeName(name);
    for (const std::shared_ptr<AbstractPlayer>& player : m_Players)
        if (SafeName(player->GetName()) == safe) return true;
    return false;
}

int PlayerManager::GetRevision(const utf8string& name) const {
    const auto found = m_Revisions.find(SafeName(name));
    // The default of 1 lets a copy at revision 1 or higher pass for a name that has no record.
    // Names with the same safe form share one number.
    return found == m_Revisions.end() ? 1 : found->second;
}

void PlayerManager::InitGameVersion() {
    // Changes memory only; the value reaches the file with the next SavePlayers.
    if (m_GameVersion.IsEmpty()) m_GameVersion = GetPlatformPrefix();
}

utf8string PlayerManager::GetUniqueDeviceId() {
    // Without a Lua state there is no registry to consult, so the id stays empty and none is made.
    if (!m_DeviceId.IsEmpty() || !m_State) return m_DeviceId;
    GameSettings::LoadRegistryFile(m_State);
    LuaVar registry = m_State->GetEngineTable().Get("registry");
    utf8string stored;
    if (registry.Get("uniqueDeviceId").TryToString(stored)) m_DeviceId = stored;
    if (!m_DeviceId.IsEmpty()) return m_DeviceId;

    const int alphabetLength = static_cast<int>(std::strlen(kDeviceIdAlphabet));
    std::string id;
    // The 32 random bits can become a negative int, and a plain % would then give a negative
    // index: -1 % 36 is -1.
    for (int i = 0; i < kDeviceIdLength; ++i)
        id += kDeviceIdAlphabet[IntModulo(static_cast<int>(Random::Get().NextBits(32)), alphabetLength)];
    m_DeviceId = utf8string(id);
    // Without a registry table the new id lasts only as long as this manager.
    if (registry.IsTable()) {
        registry["uniqueDeviceId"] = m_DeviceId;
        GameSettings::WriteRegistryFile(m_State);
    }
    return m_DeviceId;
}

void PlayerManager::RefreshPlayerFile() {
    if (m_Watcher) m_Watcher->Refresh();
}

}  // namespace KX
