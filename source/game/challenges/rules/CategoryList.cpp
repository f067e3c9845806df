/*
 * Copies category names out of a script table into a plain list, so that later lookups don't touch
 * the script.
 */
#include "source/game/challenges/rules/CategoryList.h"

#include <algorithm>

#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaVar.h"

namespace CategoryList {

List Read(const KX::LuaVar& description, const char* key) {
    List list;
    const KX::LuaVar table = description.IsTable() ? description.Get(key) : KX::LuaVar();
    if (!table.IsTable()) return list;
    for (KX::LuaTableIterator it(table), end; it != end; it.Next()) list.push_back(it.Value().AsString());
    return list;
}

// Linear search; the empty list Read returns for a missing table contains nothing.
bool Contains(const List& list, const KX::utf8string& category) {
    return std::find(list.begin(), list.end(), category) != list.end();
}

}  // namespace CategoryList
