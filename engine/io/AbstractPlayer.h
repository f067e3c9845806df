#pragma once
// KX::AbstractPlayer: the engine's base of a saved player profile: a name, a
// revision that grows with every change another device must not undo, the
// checkpoints reached, and the object's Lua table, which holds the scripts'
// `properties` and whatever the profile's saved table carried. The game's
// profile class derives from it, saves its own keys (among them `class`, the
// registered class name that rebuilds it) and merges its own fields.
//
// Data blocks handled by the player manager's delegates (the surprise boxes)
// are in memory only while the profile is current; otherwise they stay in the
// object's table as they came from the file.

#include <memory>

#include "engine/core/BaseObject.h"
#include "engine/core/KXVector.h"
#include "engine/core/utf8string.h"
#include "engine/script/LuaObject.h"

namespace KX {

class LuaState;

class AbstractPlayer : public BaseObject, public LuaObject {
public:
    explicit AbstractPlayer(const utf8string& name = utf8string());
    ~AbstractPlayer() override;

    // Writes the profile into t, a fresh table of the profiles file.
    virtual void Save(const LuaVar& t);
    // Takes in another copy of this profile: the higher revision, the union of
    // the checkpoints, the scripts' mergeProperties, the delegates' blocks.
    virtual void Merge(AbstractPlayer& other);
    // Moves the delegate blocks into memory (true) or forgets them (false).
    virtual void OnCurrentChanged(bool isCurrent);

    // The base setup (the description's keys into the table), then `_name`,
    // `_rev` and `_checkpointReached` when they have the right type.
    void Setup(const LuaVar& description) override;

    // When this is the current profile, the delegates load their blocks from
    // the table.
    void LoadPlayerData(const LuaVar& table);

    const utf8string& GetName() const { return m_Name; }
    int GetRevision() const { return m_Revision; }
    // A new profile takes up the revisions of the erased profiles of its name.
    void SetRevision(int revision) { m_Revision = revision; }
    const KXVector<utf8string>& GetCheckpointsReached() const { return m_CheckpointsReached; }
    // The scripts' `properties` table.
    LuaVar GetProperties() const;

    // "AbstractPlayer" with base "LuaObject" and the read-only property `name`.
    static void RegisterLuaClass(LuaState* state);

protected:
    bool IsCurrent() const;

    utf8string m_Name;
    int m_Revision = 1;
    KXVector<utf8string> m_CheckpointsReached;
};

}  // namespace KX
