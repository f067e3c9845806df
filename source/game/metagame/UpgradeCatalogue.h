#pragma once
// Reading the station shop's catalogue, the Lua table `ShopUpgrades`: a
// group per level layout, each a list of entries, one per upgradable object.

#include <functional>

#include "engine/core/utf8string.h"
#include "engine/script/LuaVar.h"

namespace UpgradeCatalogue {

// The current level's layout id; empty outside a level.
KX::utf8string CurrentGroup();
// ShopUpgrades[group]; nil when the table or the group is missing.
KX::LuaVar Entries(const KX::utf8string& group);
// Every entry in table order (a list in list order).
void ForEachEntry(const KX::LuaVar& entries, const std::function<void(const KX::LuaVar&)>& visit);
// The entry's `object` name (in its string form); empty when it is missing.
KX::utf8string ObjectName(const KX::LuaVar& entry);
// The first entry whose `object` is the name; nil for none.
KX::LuaVar FindEntry(const KX::LuaVar& entries, const KX::utf8string& objectName);
// The purchases the entry's object takes: `upgrade_depth` truncated, 1
// when it is not set; never below 1, since a recorded purchase was paid.
int Depth(const KX::LuaVar& entry);
// A number truncated to an integer: booleans 0 or 1, numeric strings
// parsed, anything else 0.
int WholeNumber(const KX::LuaVar& value);
// The text of the id in the current language.
KX::utf8string Text(const KX::LuaVar& textId);

}  // namespace UpgradeCatalogue
