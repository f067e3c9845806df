/*
 * Walks a Lua table pair by pair, holding the table, key and value as registry references so
 * nothing stays on the stack between steps. A nil table is the one end mark, set both when the
 * walk finishes and when the input is not a table.
 */
#include "engine/script/LuaTableIterator.h"

#include "engine/script/LuaInternal.h"
#include "engine/script/LuaStackGuard.h"

namespace KX {

LuaTableIterator::LuaTableIterator(const LuaVar& table)
    : m_Table(table), m_Key(table.GetState()), m_Value(table.GetState()) {
    Start();
}

LuaTableIterator::LuaTableIterator(const LuaTableRef& ref)
    : m_Table(ref), m_Key(m_Table.GetState()), m_Value(m_Table.GetState()) {
    Start();
}

void LuaTableIterator::Start() {
    if (!m_Table.IsTable()) {
        m_Table.SetNil();
        return;
    }
    Next();
}

void LuaTableIterator::Next() {
    if (AtEnd()) return;
    lua_State* L = m_Table.GetLuaState();
    LuaStackGuard guard(L);
    m_Table.PushOn(L);
    const int table = lua_gettop(L);
    m_Key.PushOn(L);
    if (LuaDetail::Next(L, table)) {
        // The value lies above the key, so it must be popped first.
        m_Value.PopFromStack();
        m_Key.PopFromStack();
        return;
    }
    m_Table.SetNil();
    m_Key.SetNil();
    m_Value.SetNil();
}

bool LuaTableIterator::operator!=(const LuaTableIterator& other) const {
    const bool end = AtEnd();
    const bool otherEnd = other.AtEnd();
    // An ended iterator matches the default one whatever table it walked.
    if (end || otherEnd) return end != otherEnd;
    return !(m_Table == other.m_Table) || !(m_Key == other.m_Key);
}

}  // namespace KX
