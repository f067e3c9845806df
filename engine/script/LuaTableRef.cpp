/*
 * Names one field by holding its own references to a table and a key, and reads, writes or calls
 * that field on demand. Writes push the new value and let AssignFromStack store it; calls note the
 * stack top, push the field and its arguments, and hand over to LuaVar::CallPrepared. Chained
 * indexing goes through Sub, which fills a nil field with a table. When the table has no
 * lua_State, writes do nothing and calls return a var without a value.
 */
#include "engine/script/LuaTableRef.h"

#include <cstring>

#include "engine/script/LuaInternal.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/script/LuaState.h"

namespace KX {

LuaTableRef::LuaTableRef(const LuaVar& table, const LuaVar& key) : m_Table(table), m_Key(key) {}

// Members go in reverse order: the key first, then the table.
LuaTableRef::~LuaTableRef() = default;

void LuaTableRef::Push() const {
    lua_State* L = m_Table.GetLuaState();
    // Nothing is pushed here, so a caller has to check the lua_State before it counts on a new
    // top.
    if (!L) return;
    m_Table.PushOn(L);
    m_Key.PushOn(L);
    LuaDetail::GetField(L, -2);
    lua_remove(L, -2);
}

bool LuaTableRef::IsTrue() const {
    lua_State* L = m_Table.GetLuaState();
    if (!L) return false;
    LuaStackGuard guard(L);
    Push();
    return lua_toboolean(L, -1) != 0;
}

void LuaTableRef::AssignFromStack() {
    lua_State* L = m_Table.GetLuaState();
    if (!L) return;
    // With the value at 5, the table goes to 6, the key to 7 and a copy of the value to 8.
    // SetField writes into 6, and cutting the top back to 4 drops the original value too.
    const int value = lua_gettop(L);
    m_Table.PushOn(L);
    m_Key.PushOn(L);
    lua_pushvalue(L, value);
    LuaDetail::SetField(L, value + 1);
    lua_settop(L, value - 1);
}

void LuaTableRef::AssignVar(const LuaVar& value) {
    lua_State* L = m_Table.GetLuaState();
    if (!L) return;
    // The var's reference is looked up in this table's registry, so both must belong to the same
    // state.
    value.PushOn(L);
    AssignFromStack();
}

void LuaTableRef::AssignFromRef(const LuaTableRef& other) {
    lua_State* L = m_Table.GetLuaState();
    if (!L) return;
    // An unbound source pushes nothing, so nil takes its place; otherwise AssignFromStack would
    // store and pop whatever lay on top.
    if (other.m_Table.GetLuaState())
        other.Push();
    else
        lua_pushnil(L);
    AssignFromStack();
}

void LuaTableRef::AssignString(const char* text) {
    lua_State* L = m_Table.GetLuaState();
    if (!L) return;
    lua_pushstring(L, text ? text : "");
    AssignFromStack();
}

void LuaTableRef::AssignString(const utf8string& text) { AssignString(text.c_str()); }

void LuaTableRef::AssignNumber(double value) {
    lua_State* L = m_Table.GetLuaState();
    if (!L) return;
    lua_pushnumber(L, value);
    AssignFromStack();
}

void LuaTableRef::AssignBool(bool value) {
    lua_State* L = m_Table.GetLuaState();
    if (!L) return;
    lua_pushboolean(L, value);
    AssignFromStack();
}

void LuaTableRef::AssignNil() {
    lua_State* L = m_Table.GetLuaState();
    if (!L) return;
    lua_pushnil(L);
    AssignFromStack();
}

void LuaTableRef::AssignNewTable() {
    lua_State* L = m_Table.GetLuaState();
    if (!L) return;
    lua_newtable(L);
    AssignFromStack();
}

void LuaTableRef::EnsureTable() {
    lua_State* L = m_Table.GetLuaState();
    if (!L) return;
    LuaStackGuard guard(L);
    Push();
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        AssignNewTable();
    }
}

void LuaTableRef::AssignCopy(const LuaVar& source, int depth, bool flag1, bool flag2) {
    LuaVar scratch;
    scratch.Assign(source, depth, flag1, flag2);
    // An unbound source leaves scratch unbound, and the field is then cleared.
    if (!scratch.IsBound())
        AssignNil();
    else
        AssignVar(scratch);
}

// With t empty, t["a"]["b"] = 1 reads t.a as nil, stores a new table there and returns a ref to b
// inside it. Values other than nil, false included, are left alone.
LuaTableRef LuaTableRef::Sub(const LuaVar& subkey) {
    LuaVar current(*this);
    if (current.IsBound() && !current.HasValue()) {
        AssignNewTable();
        // The field is read again because a __newindex metamethod may have put the new table
        // elsewhere.
        current = LuaVar(*this);
    }
    return LuaTableRef(current, subkey);
}

LuaTableRef LuaTableRef::operator[](const LuaVar& subkey) { return Sub(subkey); }

LuaTableRef LuaTableRef::operator[](const char* subkey) {
    LuaVar key(m_Table.GetState());
    if (lua_State* L = key.GetLuaState()) {
        lua_pushstring(L, subkey ? subkey : "");
        key.PopFromStack();
    }
    return Sub(key);
}

LuaTableRef LuaTableRef::operator[](const utf8string& subkey) {
    LuaVar key(m_Table.GetState());
    if (lua_State* L = key.GetLuaState()) {
        lua_pushlstring(L, subkey.c_str(), subkey.Bytes().size());
        key.PopFromStack();
    }
    return Sub(key);
}

LuaTableRef LuaTableRef::operator[](int subkey) {
    LuaVar key(m_Table.GetState());
    if (lua_State* L = key.GetLuaState()) {
        lua_pushnumber(L, subkey);
        key.PopFromStack();
    }
    return Sub(key);
}

LuaVar LuaTableRef::Call() const {
    lua_State* L = m_Table.GetLuaState();
    if (!L) return LuaVar(m_Table.GetState());
    const int base = lua_gettop(L);
    Push();
    // m_Table only supplies the state here; the function called is the one already pushed at base
    // + 1.
    return LuaVar::CallPrepared(m_Table, 0, base);
}

LuaVar LuaTableRef::Call(const utf8string& a1) const {
    lua_State* L = m_Table.GetLuaState();
    if (!L) return LuaVar(m_Table.GetState());
    const int base = lua_gettop(L);
    Push();
    lua_pushlstring(L, a1.c_str(), a1.Bytes().size());
    return LuaVar::CallPrepared(m_Table, 1, base);
}

LuaVar LuaTableRef::Call(const utf8string& a1, const utf8string& a2) const {
    lua_State* L = m_Table.GetLuaState();
    if (!L) return LuaVar(m_Table.GetState());
    const int base = lua_gettop(L);
    Push();
    lua_pushlstring(L, a1.c_str(), a1.Bytes().size());
    lua_pushlstring(L, a2.c_str(), a2.Bytes().size());
    return LuaVar::CallPrepared(m_Table, 2, base);
}

LuaVar LuaTableRef::CallMethod0() const {
    lua_State* L = m_Table.GetLuaState();
    if (!L) return LuaVar(m_Table.GetState());
    const int base = lua_gettop(L);
    Push();
    m_Table.PushOn(L);
    return LuaVar::CallPrepared(m_Table, 1, base);
}

LuaVar LuaTableRef::CallMethod1(const LuaVar& argument) const {
    lua_State* L = m_Table.GetLuaState();
    if (!L) return LuaVar(m_Table.GetState());
    const int base = lua_gettop(L);
    Push();
    m_Table.PushOn(L);
    argument.PushOn(L);
    return LuaVar::CallPrepared(m_Table, 2, base);
}

LuaVar LuaTableRef::CallMethod(std::initializer_list<LuaVar> arguments) const {
    lua_State* L = m_Table.GetLuaState();
    if (!L) return LuaVar(m_Table.GetState());
    const int base = lua_gettop(L);
    Push();
    m_Table.PushOn(L);
    for (const LuaVar& argument : arguments) argument.PushOn(L);
    // The table itself goes first as self, so two arguments make a count of 3.
    return LuaVar::CallPrepared(m_Table, 1 + static_cast<int>(arguments.size()), base);
}

LuaVar LuaTableRef::CallMethodIfPresent(const LuaVar& argument) const { return CallIfPresent(&argument); }

// A field that holds a plain value gives nil, not that value.
LuaVar LuaTableRef::CallOrGet() const { return CallIfPresent(nullptr); }

LuaVar LuaTableRef::CallIfPresent(const LuaVar* argument) const {
    lua_State* L = m_Table.GetLuaState();
    if (!L) return LuaVar(m_Table.GetState());
    const int base = lua_gettop(L);
    Push();
    const int type = lua_type(L, -1);
    // A table may be callable through __call, so it goes on to the protected call like a function.
    if (type != LUA_TFUNCTION && type != LUA_TTABLE) {
        // No guard is held here, so the field has to be dropped by hand.
        lua_settop(L, base);
        return LuaVar(m_Table.GetState());
    }
    m_Table.PushOn(L);
    if (argument) argument->PushOn(L);
    return LuaVar::CallPrepared(m_Table, argument ? 2 : 1, base);
}

}  // namespace KX
