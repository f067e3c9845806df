#pragma once
// KX::LuaTableIterator: walks a table's pairs in the interpreter's order.
//     for (LuaTableIterator it(table), end; it != end; it.Next()) use(it.Key(), it.Value());
// Assigning to existing fields during the walk is allowed; adding fields is not
// (the interpreter's rule for next).

#include "engine/script/LuaVar.h"

namespace KX {

class LuaTableIterator {
public:
    // The end iterator.
    LuaTableIterator() = default;
    // Stands on the first pair of the table, or at the end.
    explicit LuaTableIterator(const LuaVar& table);
    explicit LuaTableIterator(const LuaTableRef& ref);

    void Next();
    bool AtEnd() const { return !m_Table.HasValue(); }

    const LuaVar& Key() const { return m_Key; }
    const LuaVar& Value() const { return m_Value; }

    bool operator!=(const LuaTableIterator& other) const;
    bool operator==(const LuaTableIterator& other) const { return !(*this != other); }

private:
    void Start();

    // Destroyed in reverse order: value, key, then table.
    LuaVar m_Table;
    LuaVar m_Key;
    LuaVar m_Value;
};

}  // namespace KX
