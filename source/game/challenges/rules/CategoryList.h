#pragma once
// The product categories a rule names in a table of its description: every
// value as a string, in the table's order. A missing table names none.

#include <vector>

#include "engine/core/utf8string.h"

namespace KX {
class LuaVar;
}

namespace CategoryList {

using List = std::vector<KX::utf8string>;

List Read(const KX::LuaVar& description, const char* key);
bool Contains(const List& list, const KX::utf8string& category);

}  // namespace CategoryList
