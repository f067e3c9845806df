#pragma once
// KX::PlayerDataDelegate: one block of a profile that lives in memory only
// while its profile is the current one. The player manager keeps one delegate
// per kind of block; the block is stored in each profile's table under the
// delegate's name.

#include "engine/core/BaseObject.h"
#include "engine/core/utf8string.h"
#include "engine/script/LuaVar.h"

namespace KX {

class PlayerDataDelegate : public Interface {
public:
    // Writes the memory into the table of the profile being saved.
    virtual void Save(const LuaVar& profileTable) = 0;
    // Takes the block of a profile's table into memory.
    virtual void Load(const LuaVar& profileTable) = 0;
    // Merges the block of an incoming copy of a profile into the kept one.
    virtual void Merge(const LuaVar& keptTable, const LuaVar& incomingTable) = 0;
    // Forgets the memory.
    virtual void Clear() = 0;
    // The key of the block in a profile's table.
    virtual utf8string GetName() const = 0;
};

}  // namespace KX
