/*
 * Carries a player profile between its fields, its Lua table and the saved table. Setup reads the
 * underscored keys, Save writes them back and Merge folds in another copy. Blocks that belong to
 * the player manager's delegates take a path of their own: the delegates hold them for the current
 * profile, while another profile keeps them in its table. Without a main player manager the
 * delegate steps are skipped.
 */
#include "engine/io/AbstractPlayer.h"

#include <algorithm>

#include <lua5.1/lua.hpp>

#include "engine/io/PlayerDataDelegate.h"
#include "engine/io/PlayerManager.h"
#include "engine/io/SaveDataFile.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"

namespace KX {

AbstractPlayer::AbstractPlayer(const utf8string& name) : m_Name(name) {
    BindLuaClass(utf8string("AbstractPlayer"));
    LuaVar table = GetTable();
    // A new profile gets an empty table here, so scripts have properties to write to before a
    // saved description is set up.
    if (table.IsTable()) table["properties"].AssignNewTable();
}

AbstractPlayer::~AbstractPlayer() = default;

LuaVar AbstractPlayer::GetProperties() const { return GetTable().Get("properties"); }

bool AbstractPlayer::IsCurrent() const {
    PlayerManager* manager = PlayerManager::GetMain();
    // Compares the object, not the name: a second profile object with the same name is not the
    // current one.
    return manager && manager->GetCurrentPlayer().get() == this;
}

void AbstractPlayer::Setup(const LuaVar& description) {
    LuaObject::Setup(description);
    if (!description.IsTable()) return;
    utf8string name;
    if (description.Get("_name").TryToString(name)) m_Name = name;
    const LuaVar revision = description.Get("_rev");
    if (revision.IsNumber()) m_Revision = SaveDataFile::ToInt(revision.ToNumber());
    const LuaVar checkpoints = description.Get("_checkpointReached");
    if (checkpoints.IsTable()) {
        const int count = checkpoints.GetLength();
        // Lua arrays count from 1, so the loop includes count; the entries are appended to those
        // already in the list.
        for (int i = 1; i <= count; ++i) m_CheckpointsReached.PushBack(checkpoints.Get(i).AsString());
    }
}

void AbstractPlayer::Save(const LuaVar& t) {
    if (!t.IsTable()) return;
    // The copy refers to the same Lua table, so what is written through it lands in the caller's
    // t.
    LuaVar out = t;
    out["_name"] = m_Name;
    out["_rev"] = m_Revision;
    LuaVar checkpoints = out.NewTable();
    // The list counts from 0 and the Lua array from 1: the first checkpoint is stored under key 1.
    for (int i = 0; i < m_CheckpointsReached.Count(); ++i) checkpoints[i + 1] = m_CheckpointsReached[i];
    out["_checkpointReached"] = checkpoints;
    out["properties"] = GetProperties();

    PlayerManager* manager = PlayerManager::GetMain();
    if (!manager) return;
    const bool current = IsCurrent();
    for (const std::shared_ptr<PlayerDataDelegate>& delegate : manager->GetDelegates()) {
        if (!delegate) continue;
        // For the current profile the delegates hold the live data and write it themselves. For
        // another profile they hold somebody else's data, so the block kept in its own table is
        // passed on unchanged under the delegate's name.
        if (current)
            delegate->Save(out);
        else
            out[delegate->GetName()] = GetTable().Get(delegate->GetName());
    }
}

void AbstractPlayer::Merge(AbstractPlayer& other) {
    // Revisions 3 and 5 merge to 5, so a merge never lowers the number.
    m_Revision = std::max(m_Revision, other.m_Revision);
    for (const utf8string& checkpoint : other.m_CheckpointsReached) {
        // Own checkpoints keep their order and unknown ones follow: a, b merged with b, c gives a,
        // b, c.
        const bool known = std::find(m_CheckpointsReached.begin(), m_CheckpointsReached.end(), checkpoint) !=
                           m_CheckpointsReached.end();
        if (!known) m_CheckpointsReached.PushBack(checkpoint);
    }

    const LuaVar table = GetTable();
    const LuaVar mergeProperties = table.Get("mergeProperties");
    if (mergeProperties.IsFunction()) {
        lua_State* L = table.GetLuaState();
        LuaStackGuard guard(L);
        // Taken before the pushes, so it marks the stack below the function. The function goes on
        // first, then its three arguments: this profile's table, its properties and the other
        // copy's properties.
        const int base = lua_gettop(L);
        mergeProperties.PushOn(L);
        table.PushOn(L);
        GetProperties().PushOn(L);
        other.GetProperties().PushOn(L);
        LuaVar::CallPrepared(mergeProperties, 3, base);
    }

    if (PlayerManager* manager = PlayerManager::GetMain()) {
        for (const std::shared_ptr<PlayerDataDelegate>& delegate : manager->GetDelegates())
            if (delegate) delegate->Merge(table, other.GetTable());
    }
}

void AbstractPlayer::OnCurrentChanged(bool isCurrent) {
    PlayerManager* manager = PlayerManager::GetMain();
    if (!manager) return;
    const KXVector<std::shared_ptr<PlayerDataDelegate>>& delegates = manager->GetDelegates();
    // No save is made on this path, so a caller that wants the delegates' changes kept has to call
    // Save while the profile is still current.
    if (!isCurrent) {
        for (const std::shared_ptr<PlayerDataDelegate>& delegate : delegates)
            if (delegate) delegate->Clear();
        return;
    }
    // A snapshot: a delegate's load may reach the manager.
    const KXVector<std::shared_ptr<AbstractPlayer>> players = manager->GetPlayers();
    for (const std::shared_ptr<AbstractPlayer>& player : players) {
        // Matches by name, so a profile whose name is not in the manager's list loads nothing, and
        // with several of the same name the delegates load each table in list order.
        if (!player || player->GetName() != m_Name) continue;
        for (const std::shared_ptr<PlayerDataDelegate>& delegate : delegates)
            if (delegate) delegate->Load(player->GetTable());
    }
}

void AbstractPlayer::LoadPlayerData(const LuaVar& table) {
    PlayerManager* manager = PlayerManager::GetMain();
    // The delegates serve one profile at a time; loading from a profile that is not current would
    // put its blocks in place of the current one's.
    if (!manager || !IsCurrent()) return;
    for (const std::shared_ptr<PlayerDataDelegate>& delegate : manager->GetDelegates())
        if (delegate) delegate->Load(table);
}

void AbstractPlayer::RegisterLuaClass(LuaState* state) {
    LuaClassBinder<AbstractPlayer> binder(state, DefineLuaClass<LuaObject>(state, "AbstractPlayer", "LuaObject"));
    binder.Getter("name", [](AbstractPlayer* player) { return player->GetName(); });
}

}  // namespace KX
