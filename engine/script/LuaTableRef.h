#pragma once
// KX::LuaTableRef: one field of a table, named by the table and the key, for
// reading or writing. Made by indexing a KX::LuaVar; nothing is read until the
// proxy is converted or pushed. Writes use the ordinary table write, so
// "__newindex" metamethods apply.

#include <initializer_list>
#include <type_traits>
#include <utility>

#include "engine/script/LuaVar.h"

namespace KX {

class LuaTableRef {
public:
    LuaTableRef(const LuaVar& table, const LuaVar& key);
    LuaTableRef(const LuaTableRef& other) = default;
    LuaTableRef(LuaTableRef&& other) noexcept = default;
    ~LuaTableRef();

    const LuaVar& Table() const { return m_Table; }
    const LuaVar& Key() const { return m_Key; }

    // --- writes ---
    void AssignVar(const LuaVar& value);
    void AssignFromRef(const LuaTableRef& other);
    // table[key] = the value on top of the stack, which is popped.
    void AssignFromStack();
    void AssignString(const char* text);
    void AssignString(const utf8string& text);
    void AssignNumber(double value);
    void AssignFloat(float value) { AssignNumber(value); }
    void AssignBool(bool value);
    void AssignNil();
    void AssignNewTable();
    // A new empty table only when table[key] is nil.
    void EnsureTable();
    void AssignCopy(const LuaVar& source, int depth, bool flag1, bool flag2);

    LuaTableRef& operator=(const LuaTableRef& other) {
        AssignFromRef(other);
        return *this;
    }
    LuaTableRef& operator=(const LuaVar& value) {
        AssignVar(value);
        return *this;
    }
    LuaTableRef& operator=(const char* text) {
        AssignString(text);
        return *this;
    }
    LuaTableRef& operator=(const utf8string& text) {
        AssignString(text);
        return *this;
    }
    LuaTableRef& operator=(bool value) {
        AssignBool(value);
        return *this;
    }
    template <class N, class = std::enable_if_t<std::is_arithmetic_v<N> && !std::is_same_v<N, bool>>>
    LuaTableRef& operator=(N value) {
        AssignNumber(static_cast<double>(value));
        return *this;
    }

    // Turns a native callable into a Lua function stored at table[key]; an
    // empty callable clears the field. Defined in LuaWrapper.h.
    template <class F>
    void BindFunction(F&& callable);

    // --- reads ---
    void Push() const;
    bool IsTrue() const;
    LuaVar Value() const { return LuaVar(*this); }

    // Chained indexing for writes: a nil table[key] becomes a new empty table.
    LuaTableRef operator[](const LuaVar& subkey);
    LuaTableRef operator[](const char* subkey);
    LuaTableRef operator[](const utf8string& subkey);
    LuaTableRef operator[](int subkey);

    // --- calls (protected; failures yield nil) ---
    LuaVar Call() const;
    LuaVar Call(const utf8string& a1) const;
    LuaVar Call(const utf8string& a1, const utf8string& a2) const;
    // t:key()
    LuaVar CallMethod0() const;
    // t:key(argument)
    LuaVar CallMethod1(const LuaVar& argument) const;
    // t:key(arguments...)
    LuaVar CallMethod(std::initializer_list<LuaVar> arguments) const;
    // t:key(argument), nothing when table[key] is neither a function nor a table.
    LuaVar CallMethodIfPresent(const LuaVar& argument) const;
    // t:key(), nothing when table[key] is neither a function nor a table: for
    // hooks a script may leave out.
    LuaVar CallOrGet() const;

private:
    LuaTableRef Sub(const LuaVar& subkey);
    LuaVar CallIfPresent(const LuaVar* argument) const;

    LuaVar m_Table;
    LuaVar m_Key;
};

}  // namespace KX
