/*
 * Keeps Lua values alive for native code: a var owns one slot in the interpreter's registry, or is
 * nil on a state, or is unbound with no state. PopFromStack, the constructors and the assignments
 * take slots, Unref gives them back, and PushOn puts the value on the stack for the reads, writes
 * and calls that follow. Calls lay out the function and its arguments above a remembered stack
 * top, and CallPrepared collects the results and restores that top. Apart from assignment, vars
 * used together must share a state, since a slot number means nothing in another registry.
 */
#include "engine/script/LuaVar.h"

#include <cstring>

#include "engine/core/NumberFormat.h"
#include "engine/script/LuaCoerce.h"
#include "engine/script/LuaInternal.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/script/LuaState.h"

namespace KX {

using LuaDetail::AbsIndex;

namespace {

// Pushes global[tableName][functionName] (ordinary reads).
void PushGlobalFunction(lua_State* L, const char* tableName, const char* functionName) {
    LuaDetail::GetFieldByName(L, LUA_GLOBALSINDEX, tableName);
    LuaDetail::GetFieldByName(L, -1, functionName);
    lua_remove(L, -2);
}

// Keeps zero bytes, as the length comes from Lua. lua_tolstring turns a number into a string in
// place, so a caller that must keep the number has to pass a copy.
utf8string StackString(lua_State* L, int index) {
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return text ? utf8string(text, length) : utf8string();
}

// Text of the value at index for the copy at the top: a string, or a number's
// text (the number is converted on a copy, so the held value stays a number).
utf8string TextOf(lua_State* L, int index) {
    const int type = lua_type(L, index);
    if (type == LUA_TSTRING) return StackString(L, index);
    if (type != LUA_TNUMBER) return utf8string();
    lua_pushvalue(L, index);
    utf8string text = StackString(L, -1);
    lua_pop(L, 1);
    return text;
}

}  // namespace

// ---------------------------------------------------------------- lifetime

LuaVar::LuaVar(LuaState* state) : m_State(state), m_Ref(state ? kNilRef : kNoRef) {}

// A copy takes a registry slot of its own, so each var can free its slot without touching the
// other's.
LuaVar::LuaVar(const LuaVar& other) : m_State(other.m_State), m_Ref(other.m_State ? kNilRef : kNoRef) {
    lua_State* L = GetLuaState();
    if (L && other.HasValue()) {
        other.PushOn(L);
        TakeTop(L);
    }
}

LuaVar::LuaVar(LuaVar&& other) noexcept : m_State(other.m_State), m_Ref(other.m_Ref) {
    // The source stays on its state and becomes nil; left with the old slot number, both vars
    // would free the same slot.
    other.m_Ref = other.m_State ? kNilRef : kNoRef;
}

// The initializer of m_Ref reads m_State, so m_State has to be declared first in the class.
LuaVar::LuaVar(const LuaTableRef& ref) : m_State(ref.Table().GetState()), m_Ref(m_State ? kNilRef : kNoRef) {
    lua_State* L = GetLuaState();
    if (!L) return;
    LuaStackGuard guard(L);
    ref.Push();
    TakeTop(L);
}

// Takes the value off the stack wherever it lies. For slot 2 of 4, a copy goes to 5 and moves into
// the registry, then slot 2 is removed, leaving 3 values with the upper two shifted down.
LuaVar::LuaVar(const LuaStackSlot& slot) : m_State(slot.state), m_Ref(slot.state ? kNilRef : kNoRef) {
    lua_State* L = GetLuaState();
    if (!L) return;
    // A negative index would point at another value after the push below, so it is made absolute
    // first.
    const int index = AbsIndex(L, slot.index);
    if (index == lua_gettop(L)) {
        TakeTop(L);
        return;
    }
    lua_pushvalue(L, index);
    TakeTop(L);
    lua_remove(L, index);
}

LuaVar::~LuaVar() { Unref(); }

LuaVar& LuaVar::operator=(const LuaVar& other) {
    if (this == &other) return *this;
    lua_State* otherL = other.GetLuaState();
    if (!otherL) {
        if (IsBound()) SetNil();
        return *this;
    }
    if (m_State != other.m_State) Reset(other.m_State);
    int newRef = kNilRef;
    if (other.HasValue()) {
        other.PushOn(otherL);
        newRef = luaL_ref(otherL, LUA_REGISTRYINDEX);
    }
    Unref();
    m_Ref = newRef;
    return *this;
}

LuaVar& LuaVar::operator=(LuaVar&& other) noexcept {
    if (this == &other) return *this;
    if (!other.GetLuaState()) {
        if (IsBound()) SetNil();
        return *this;
    }
    Unref();
    m_State = other.m_State;
    m_Ref = other.m_Ref;
    other.m_Ref = kNilRef;
    return *this;
}

LuaVar& LuaVar::operator=(const LuaTableRef& ref) {
    // Unlike the other assignments, an unbound ref leaves this var unbound too. The slot then
    // moves out of the temporary, whose destructor must not free it.
    LuaVar value(ref);
    Unref();
    m_State = value.m_State;
    m_Ref = value.m_Ref;
    value.m_Ref = kNoRef;
    return *this;
}

void LuaVar::Unref() {
    // kNilRef and kNoRef own no slot. When the state gives no lua_State, the slot number is simply
    // forgotten.
    if (m_Ref == kNilRef || m_Ref == kNoRef) return;
    if (lua_State* L = GetLuaState()) luaL_unref(L, LUA_REGISTRYINDEX, m_Ref);
    m_Ref = kNilRef;
}

void LuaVar::SetNil() {
    Unref();
    m_Ref = m_State ? kNilRef : kNoRef;
}

// Leaves kNoRef even on a real state, so the callers here set a value straight after; until then
// GetType says LUA_TNONE.
void LuaVar::Reset(LuaState* state) {
    Unref();
    m_State = state;
    m_Ref = kNoRef;
}

// luaL_ref pops the value; for nil it takes no slot and returns LUA_REFNIL. The old m_Ref is
// overwritten without being freed, so this is only for a var that owns no slot yet.
void LuaVar::TakeTop(lua_State* L) { m_Ref = luaL_ref(L, LUA_REGISTRYINDEX); }

// Takes exactly one value off the stack, or none when there is no lua_State, so a caller should
// check that before it pushes.
void LuaVar::PopFromStack() {
    lua_State* L = GetLuaState();
    if (!L) return;
    const int newRef = luaL_ref(L, LUA_REGISTRYINDEX);
    Unref();
    m_Ref = newRef;
}

void LuaVar::AssignFromStack(int index) {
    lua_State* L = GetLuaState();
    if (!L) return;
    index = AbsIndex(L, index);
    if (index == lua_gettop(L)) {
        PopFromStack();
        return;
    }
    lua_pushvalue(L, index);
    PopFromStack();
    lua_remove(L, index);
}

void LuaVar::Push() const {
    if (lua_State* L = GetLuaState()) PushOn(L);
}

// Pushes exactly one value, nil for an unbound var as well, so stack positions can be counted on.
// L may be any thread that shares the var's registry.
void LuaVar::PushOn(lua_State* L) const {
    if (HasValue())
        lua_rawgeti(L, LUA_REGISTRYINDEX, m_Ref);
    else
        lua_pushnil(L);
}

lua_State* LuaVar::GetLuaState() const { return m_State ? m_State->GetL() : nullptr; }

LuaVar LuaVar::NewTableOn(LuaState* state) {
    LuaVar table(state);
    table.SetNewTable();
    return table;
}

lua_State* LuaVar::LuaStateOf(const LuaVar& var) { return var.GetLuaState(); }

namespace {

// A var on state holding what push leaves on the stack (nil when unbound).
template <typename Push>
LuaVar VarFromPush(LuaState* state, Push push) {
    LuaVar var(state);
    if (lua_State* L = LuaVar::LuaStateOf(var)) {
        push(L);
        var.PopFromStack();
    }
    return var;
}

}  // namespace

LuaVar LuaVar::FromString(LuaState* state, const utf8string& text) {
    return VarFromPush(state, [&](lua_State* L) { lua_pushlstring(L, text.c_str(), text.Bytes().size()); });
}

LuaVar LuaVar::FromNumber(LuaState* state, double value) {
    return VarFromPush(state, [&](lua_State* L) { lua_pushnumber(L, value); });
}

LuaVar LuaVar::FromBool(LuaState* state, bool value) {
    return VarFromPush(state, [&](lua_State* L) { lua_pushboolean(L, value); });
}

// ---------------------------------------------------------------- types

int LuaVar::GetType() const {
    if (!m_State || m_Ref == kNoRef) return LUA_TNONE;
    if (m_Ref == kNilRef) return LUA_TNIL;
    lua_State* L = GetLuaState();
    if (!L) return LUA_TNONE;
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_Ref);
    const int type = lua_type(L, -1);
    lua_pop(L, 1);
    return type;
}

// These compare the stored type with no conversion, so the string "5" is not a number here, though
// lua_isnumber would accept it.
bool LuaVar::IsBoolean() const { return HasValue() && GetType() == LUA_TBOOLEAN; }
bool LuaVar::IsNumber() const { return HasValue() && GetType() == LUA_TNUMBER; }
bool LuaVar::IsString() const { return HasValue() && GetType() == LUA_TSTRING; }
bool LuaVar::IsTable() const { return HasValue() && GetType() == LUA_TTABLE; }
bool LuaVar::IsFunction() const { return HasValue() && GetType() == LUA_TFUNCTION; }
bool LuaVar::IsLightUserdata() const { return HasValue() && GetType() == LUA_TLIGHTUSERDATA; }

bool LuaVar::IsCallable() const {
    if (!HasValue()) return false;
    lua_State* L = GetLuaState();
    LuaStackGuard guard(L);
    PushOn(L);
    return LuaDetail::IsCallable(L, -1);
}

bool LuaVar::IsArray() const {
    lua_State* L = GetLuaState();
    if (!L) return false;
    LuaStackGuard guard(L);
    const int base = lua_gettop(L);
    // The script function table.is_array decides, with this value as its argument. A call that
    // gives no result counts as false.
    PushGlobalFunction(L, "table", "is_array");
    PushOn(L);
    const int results = LuaDetail::ProtectedCall(L, 1, base);
    return results > 0 && lua_toboolean(L, base + 1);
}

utf8string LuaVar::GetTypeName() const { return LuaState::TypeName(GetType()); }

// ---------------------------------------------------------------- raw reads

namespace {

// read applied to the var's value pushed under a guard; fallback when the var
// has no value.
template <typename Result, typename Read>
Result ReadPushed(const LuaVar& var, Result fallback, Read read) {
    if (!var.HasValue()) return fallback;
    lua_State* L = LuaVar::LuaStateOf(var);
    LuaStackGuard guard(L);
    var.PushOn(L);
    // The result is built before the guard cleans up, so read may use the pushed value but must
    // return a copy or something the var itself keeps alive.
    return read(L);
}

}  // namespace

// Follows Lua's own truth, where 0 and the empty string are true; AsBool treats both as false.
bool LuaVar::ToBoolean() const {
    return ReadPushed(*this, false, [](lua_State* L) { return lua_toboolean(L, -1) != 0; });
}

// lua_tonumber also reads numeric strings, so "12" gives 12; what it cannot convert gives 0.
double LuaVar::ToNumber() const {
    return ReadPushed(*this, 0.0, [](lua_State* L) { return static_cast<double>(lua_tonumber(L, -1)); });
}

double LuaVar::ToNumberOrZero() const { return HasValue() ? ToNumber() : 0.0; }

utf8string LuaVar::ToString() const {
    return ReadPushed(*this, utf8string(), [](lua_State* L) { return TextOf(L, -1); });
}

const char* LuaVar::ToCString() const {
    return ReadPushed<const char*>(*this, nullptr, [](lua_State* L) -> const char* {
        const int type = lua_type(L, -1);
        if (type == LUA_TSTRING) return lua_tostring(L, -1);  // held by this var's reference
        if (type != LUA_TNUMBER) return nullptr;
        // lua_tostring converts the pushed copy, and that text may be collected once it is popped.
        // The buffer keeps it until the next number is read this way on the same thread, by
        // whichever var.
        thread_local std::string numberText;
        numberText = lua_tostring(L, -1);
        return numberText.c_str();
    });
}

int LuaVar::GetLength() const {
    return ReadPushed(*this, 0, [](lua_State* L) -> int {
        switch (lua_type(L, -1)) {
            case LUA_TSTRING:
            case LUA_TNUMBER:
            case LUA_TTABLE:
            // lua_objlen gives the bytes of a string, the length of a number's text (125 gives 3)
            // and, for a table, a border without asking __len.
            case LUA_TUSERDATA: return static_cast<int>(lua_objlen(L, -1));
            default: return 0;
        }
    });
}

// Counts pairs of both kinds, not just array elements: {1, 2, x = 3} gives 3.
int LuaVar::CountEntries() const {
    return ReadPushed(*this, 0, [](lua_State* L) -> int {
        if (!lua_istable(L, -1)) return 0;
        int count = 0;
        lua_pushnil(L);
        while (lua_next(L, -2)) {  // no script runs during the walk, so the keys stay valid
            ++count;
            lua_pop(L, 1);
        }
        return count;
    });
}

bool LuaVar::operator==(const LuaVar& other) const {
    // Either side may supply the state, so an unbound var compares equal to a nil one. Without a
    // lua_State, two vars are equal when neither has a value.
    LuaState* state = m_State ? m_State : other.m_State;
    lua_State* L = state ? state->GetL() : nullptr;
    if (!L) return !HasValue() && !other.HasValue();
    LuaStackGuard guard(L);
    PushOn(L);
    other.PushOn(L);
    return LuaDetail::Equal(L, -2, -1);
}

// Lengths are compared first because the held text may contain zero bytes. A number is not matched
// against its text, and a nil var matches nothing, not even a null pointer.
bool LuaVar::EqualsString(const char* text) const {
    return ReadPushed(*this, false, [&](lua_State* L) -> bool {
        if (lua_type(L, -1) != LUA_TSTRING) return false;
        size_t length = 0;
        const char* held = lua_tolstring(L, -1, &length);
        if (!text) text = "";
        return length == std::strlen(text) && std::memcmp(held, text, length) == 0;
    });
}

// ---------------------------------------------------------------- coercing reads

bool LuaVar::AsBool() const {
    return ReadPushed(*this, false, [](lua_State* L) -> bool {
        switch (lua_type(L, -1)) {
            case LUA_TBOOLEAN: return lua_toboolean(L, -1) != 0;
            case LUA_TNUMBER: return lua_tonumber(L, -1) != 0.0;  // not-a-number counts as true
            // Of the strings, only the exact text true counts: "1" and "TRUE" give false.
            case LUA_TSTRING: {
                size_t length = 0;
                const char* text = lua_tolstring(L, -1, &length);
                return length == 4 && std::memcmp(text, "true", 4) == 0;
            }
            default: return false;
        }
    });
}

double LuaVar::AsNumber() const {
    return ReadPushed(*this, 0.0, [](lua_State* L) { return CoerceNumberAt(L, -1); });
}

// Booleans become 1 or 0, and strings go through StringToDouble, not Lua's own conversion; nil,
// tables and other types become 0.
double CoerceNumberAt(lua_State* L, int index) {
    switch (lua_type(L, index)) {
        case LUA_TBOOLEAN: return lua_toboolean(L, index) ? 1.0 : 0.0;
        case LUA_TNUMBER: return lua_tonumber(L, index);
        case LUA_TSTRING: return StringToDouble(StackString(L, index));
        default: return 0.0;
    }
}

utf8string LuaVar::AsString() const {
    return ReadPushed(*this, utf8string(), [](lua_State* L) -> utf8string {
        switch (lua_type(L, -1)) {
            case LUA_TBOOLEAN: return utf8string(lua_toboolean(L, -1) ? "true" : "false");
            case LUA_TNUMBER: return FormatDouble(lua_tonumber(L, -1), -1, true);
            case LUA_TSTRING: return StackString(L, -1);
            default: return utf8string();
        }
    });
}

// ---------------------------------------------------------------- fields

namespace {

LuaVar KeyVar(LuaState* state, const char* key, size_t length) {
    return VarFromPush(state, [&](lua_State* L) { lua_pushlstring(L, key, length); });
}

LuaVar KeyVar(LuaState* state, int index) {
    return VarFromPush(state, [&](lua_State* L) { lua_pushnumber(L, index); });
}

// Pushes this[key] with the '|' alternatives: the whole key first, then each
// non-empty piece in order. Pushes nil when nothing matches.
void PushAlternativeField(lua_State* L, int tableIndex, const std::string& key) {
    const int t = AbsIndex(L, tableIndex);
    lua_pushlstring(L, key.data(), key.size());
    LuaDetail::GetField(L, t);
    // Only nil counts as no match, so a field holding false ends the search.
    if (!lua_isnil(L, -1) || key.find('|') == std::string::npos) return;
    lua_pop(L, 1);
    size_t start = 0;
    // For "x||y" the pieces start at 0, 2 and 3: x is tried, the empty one is skipped and y is
    // tried. start then becomes 5, past the size of 4, and the loop ends.
    while (start <= key.size()) {
        size_t end = key.find('|', start);
        if (end == std::string::npos) end = key.size();
        if (end > start) {
            lua_pushlstring(L, key.data() + start, end - start);
            LuaDetail::GetField(L, t);
            if (!lua_isnil(L, -1)) return;
            lua_pop(L, 1);
        }
        start = end + 1;
    }
    lua_pushnil(L);
}

// Pushes the field for a typed read; false (nothing pushed) when this var has no value.
bool PushFieldForRead(const LuaVar& var, lua_State* L, const utf8string& key) {
    if (!var.HasValue() || !L) return false;
    // Leaves the var's value and the field above it; the caller's guard drops both.
    var.PushOn(L);
    PushAlternativeField(L, -1, key.Bytes());
    return true;
}

bool PushElementForRead(const LuaVar& var, lua_State* L, int index) {
    if (!var.HasValue() || !L) return false;
    var.PushOn(L);
    lua_pushnumber(L, index);
    LuaDetail::GetField(L, -2);
    return true;
}

// The value at the top converted into out when it has the Lua type wanted.
template <typename T, typename Convert>
bool ReadTyped(lua_State* L, int luaType, T& out, Convert convert) {
    // out is untouched on a type mismatch, so a caller can put its default there first. Nothing is
    // converted: the string "5" is not read as a number.
    if (lua_type(L, -1) != luaType) return false;
    out = convert(L);
    return true;
}

bool ReadFloat(lua_State* L, float& out) {
    return ReadTyped(L, LUA_TNUMBER, out, [](lua_State* L) { return static_cast<float>(lua_tonumber(L, -1)); });
}

bool ReadInt(lua_State* L, int& out) {
    return ReadTyped(L, LUA_TNUMBER, out, [](lua_State* L) { return TruncateToInt(lua_tonumber(L, -1)); });
}

bool ReadUInt64(lua_State* L, uint64_t& out) {
    return ReadTyped(L, LUA_TNUMBER, out, [](lua_State* L) { return TruncateNumber<uint64_t>(lua_tonumber(L, -1)); });
}

bool ReadBool(lua_State* L, bool& out) {
    return ReadTyped(L, LUA_TBOOLEAN, out, [](lua_State* L) { return lua_toboolean(L, -1) != 0; });
}

bool ReadString(lua_State* L, utf8string& out) {
    return ReadTyped(L, LUA_TSTRING, out, [](lua_State* L) { return StackString(L, -1); });
}

// Typed reads of a field (an element) of var under a guard: read stores into
// out and says whether the value had the type.
template <typename T>
bool ReadFieldInto(const LuaVar& var, const utf8string& key, T& out, bool (*read)(lua_State*, T&)) {
    lua_State* L = LuaVar::LuaStateOf(var);
    LuaStackGuard guard(L);
    return PushFieldForRead(var, L, key) && read(L, out);
}

template <typename T>
bool ReadElementInto(const LuaVar& var, int index, T& out, bool (*read)(lua_State*, T&)) {
    lua_State* L = LuaVar::LuaStateOf(var);
    LuaStackGuard guard(L);
    return PushElementForRead(var, L, index) && read(L, out);
}

}  // namespace

LuaTableRef LuaVar::operator[](const char* key) {
    // Indexing a non-const var that is nil makes it a new table, even if the ref is only read
    // afterwards. A value of another type is kept.
    if (!HasValue() && GetLuaState()) SetNewTable();
    if (!key) key = "";
    return LuaTableRef(*this, KeyVar(m_State, key, std::strlen(key)));
}

LuaTableRef LuaVar::operator[](const utf8string& key) {
    if (!HasValue() && GetLuaState()) SetNewTable();
    return LuaTableRef(*this, KeyVar(m_State, key.c_str(), key.Bytes().size()));
}

LuaTableRef LuaVar::operator[](int index) {
    if (!HasValue() && GetLuaState()) SetNewTable();
    return LuaTableRef(*this, KeyVar(m_State, index));
}

LuaTableRef LuaVar::operator[](const char* key) const {
    if (!key) key = "";
    return LuaTableRef(*this, KeyVar(m_State, key, std::strlen(key)));
}

LuaTableRef LuaVar::operator[](const utf8string& key) const {
    return LuaTableRef(*this, KeyVar(m_State, key.c_str(), key.Bytes().size()));
}

LuaTableRef LuaVar::operator[](int index) const { return LuaTableRef(*this, KeyVar(m_State, index)); }

namespace {

// What push leaves on the stack over var's value, as a var on var's state;
// unbound when var has no value.
template <typename Push>
LuaVar ReadAsVar(const LuaVar& var, Push push) {
    // A var without a value gives an unbound result, while a missing field gives nil on the state.
    if (!var.HasValue()) return LuaVar();
    LuaVar result(var.GetState());
    lua_State* L = LuaVar::LuaStateOf(var);
    LuaStackGuard guard(L);
    if (push(L)) result.PopFromStack();
    return result;
}

}  // namespace

// The '|' alternatives work here and in the TryGet reads by name; operator[] uses the key as it
// stands.
LuaVar LuaVar::Get(const utf8string& key) const {
    return ReadAsVar(*this, [&](lua_State* L) { return PushFieldForRead(*this, L, key); });
}

LuaVar LuaVar::Get(int index) const {
    return ReadAsVar(*this, [&](lua_State* L) { return PushElementForRead(*this, L, index); });
}

LuaVar LuaVar::GetCppField() const {
    LuaVar result(m_State);
    lua_State* L = GetLuaState();
    if (!L || !HasValue()) return result;
    LuaStackGuard guard(L);
    PushOn(L);
    if (!lua_istable(L, -1)) return result;
    lua_pushliteral(L, "__cpp");
    // The read is raw, so a __cpp inherited through __index is not returned.
    lua_rawget(L, -2);
    result.PopFromStack();
    return result;
}

// The first non-nil alternative is final: for {a = "s", b = 2}, the key "a|b" finds a, which is
// not a number, so the read fails without trying b.
bool LuaVar::TryGetFloat(const utf8string& key, float& out) const { return ReadFieldInto(*this, key, out, ReadFloat); }
bool LuaVar::TryGetInt(const utf8string& key, int& out) const { return ReadFieldInto(*this, key, out, ReadInt); }
bool LuaVar::TryGetUInt64(const utf8string& key, uint64_t& out) const {
    return ReadFieldInto(*this, key, out, ReadUInt64);
}
bool LuaVar::TryGetString(const utf8string& key, utf8string& out) const {
    return ReadFieldInto(*this, key, out, ReadString);
}
bool LuaVar::TryGetBool(const utf8string& key, bool& out) const { return ReadFieldInto(*this, key, out, ReadBool); }

bool LuaVar::TryGetFloatAt(int index, float& out) const { return ReadElementInto(*this, index, out, ReadFloat); }
bool LuaVar::TryGetIntAt(int index, int& out) const { return ReadElementInto(*this, index, out, ReadInt); }
bool LuaVar::TryGetBoolAt(int index, bool& out) const { return ReadElementInto(*this, index, out, ReadBool); }

bool LuaVar::TryToString(utf8string& out) const {
    return ReadPushed(*this, false, [&out](lua_State* L) { return ReadString(L, out); });
}

int LuaVar::ToOption(const char* const* list, int count) const {
    if (!HasValue() || !list) return -1;
    lua_State* L = GetLuaState();
    LuaStackGuard guard(L);
    PushOn(L);
    if (lua_type(L, -1) != LUA_TSTRING) return -1;
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    // A null entry ends the list, and a negative count relies on it alone. With {"left", "right"},
    // the text right gives 1, and up, being absent, gives -1.
    for (int i = 0; (count < 0 || i < count) && list[i]; ++i) {
        if (std::strlen(list[i]) == length && std::memcmp(list[i], text, length) == 0) return i;
    }
    return -1;
}

int LuaVar::GetFieldOption(const utf8string& key, const char* const* list, int count) const {
    return Get(key).ToOption(list, count);
}

void LuaVar::ReadPoint(double& x, double& y) const {
    if (!HasValue()) return;
    lua_State* L = GetLuaState();
    LuaStackGuard guard(L);
    PushOn(L);
    const int t = lua_gettop(L);
    // Each part falls back on its own: {x = 5, 7, 8} gives x 5 from the name and y 8 from element
    // 2. A part found in neither place keeps the caller's value.
    auto readPart = [&](const char* name, int element, double& out) {
        LuaDetail::GetFieldByName(L, t, name);
        if (lua_type(L, -1) != LUA_TNUMBER) {
            lua_pop(L, 1);
            lua_pushnumber(L, element);
            LuaDetail::GetField(L, t);
        }
        if (lua_type(L, -1) == LUA_TNUMBER) out = lua_tonumber(L, -1);
        lua_pop(L, 1);
    };
    readPart("x", 1, x);
    readPart("y", 2, y);
}

// ---------------------------------------------------------------- building values

LuaVar LuaVar::NewTable() const { return NewTableOn(m_State); }

void LuaVar::SetNewTable() {
    lua_State* L = GetLuaState();
    if (!L) return;
    lua_newtable(L);
    PopFromStack();
}

void LuaVar::EnsureTable() {
    // Replaces a value of another type as well, whereas LuaTableRef::EnsureTable fills only nil.
    if (!IsTable()) SetNewTable();
}

namespace {

// Stores the value on top at this[#this + 1] and returns it as a var.
LuaVar AppendTop(LuaVar& self, lua_State* L) {
    LuaVar appended(self.GetState());
    lua_pushvalue(L, -1);
    appended.PopFromStack();
    self.PushOn(L);
    // The value lies at t - 1 and the table at t. With three elements the new key is 4, and a copy
    // of the value is stored there. Value and table stay on the stack for the caller's guard.
    const int t = lua_gettop(L);
    lua_pushnumber(L, static_cast<double>(lua_objlen(L, t) + 1));
    lua_pushvalue(L, t - 1);
    LuaDetail::SetField(L, t);
    return appended;
}

}  // namespace

LuaVar LuaVar::AppendNewTable() {
    lua_State* L = GetLuaState();
    if (!L) return LuaVar();
    // A nil var becomes a table first; a value of another type is kept and the result is nil.
    if (!HasValue()) SetNewTable();
    if (!IsTable()) return LuaVar(m_State);
    LuaStackGuard guard(L);
    lua_newtable(L);
    return AppendTop(*this, L);
}

LuaVar LuaVar::AppendString(const utf8string& text) {
    lua_State* L = GetLuaState();
    if (!L) return LuaVar();
    if (!HasValue()) SetNewTable();
    if (!IsTable()) return LuaVar(m_State);
    LuaStackGuard guard(L);
    lua_pushlstring(L, text.c_str(), text.Bytes().size());
    return AppendTop(*this, L);
}

void LuaVar::SetMetatable(const LuaVar& metatable) {
    if (!HasValue()) return;
    lua_State* L = GetLuaState();
    LuaStackGuard guard(L);
    PushOn(L);
    // Only tables and userdata carry their own metatable; setting one on any
    // other value would change it for every value of that type.
    const int type = lua_type(L, -1);
    if (type != LUA_TTABLE && type != LUA_TUSERDATA) return;
    metatable.PushOn(L);
    if (!lua_istable(L, -1)) {  // nil, and anything that cannot be a metatable, removes it
        lua_pop(L, 1);
        lua_pushnil(L);
    }
    lua_setmetatable(L, -2);
}

LuaVar LuaVar::GetMetatable() const {
    LuaVar result(m_State);
    if (!HasValue()) return result;
    lua_State* L = GetLuaState();
    LuaStackGuard guard(L);
    PushOn(L);
    if (lua_getmetatable(L, -1)) result.PopFromStack();
    return result;
}

namespace {

LuaVar RawSubtable(LuaVar& self, const char* name) {
    LuaVar result(self.GetState());
    lua_State* L = self.GetLuaState();
    if (!L || !self.HasValue()) return result;
    LuaStackGuard guard(L);
    self.PushOn(L);
    if (!lua_istable(L, -1)) return result;
    lua_pushstring(L, name);
    // Raw access keeps to this table itself. An ordinary read could find a subtable inherited
    // through __index, and later writes would then land in the parent's.
    lua_rawget(L, -2);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushstring(L, name);
        lua_pushvalue(L, -2);
        // From the top down lie the copy, the name, the new table and self, hence -4. The new
        // table stays on top to become the result.
        lua_rawset(L, -4);
    }
    result.PopFromStack();
    return result;
}

}  // namespace

LuaVar LuaVar::GetGettersTable() { return RawSubtable(*this, "__getters"); }
LuaVar LuaVar::GetSettersTable() { return RawSubtable(*this, "__setters"); }

void LuaVar::CopyFunctionField(const LuaVar& source, const utf8string& name) {
    if (!IsTable() || !source.IsTable()) return;
    lua_State* L = GetLuaState();
    LuaVar value(m_State);
    {
        LuaStackGuard guard(L);
        source.PushOn(L);
        lua_pushlstring(L, name.c_str(), name.Bytes().size());
        lua_rawget(L, -2);
        value.PopFromStack();
    }
    // Text is run as an expression: "function(self) return 1 end" becomes "return function(self)
    // return 1 end", and the function it yields is stored.
    if (value.IsString()) value = m_State->DoString(utf8string("return ") + value.ToString());
    if (!value.IsCallable()) return;
    LuaStackGuard guard(L);
    PushOn(L);
    lua_pushlstring(L, name.c_str(), name.Bytes().size());
    value.PushOn(L);
    lua_rawset(L, -3);
}

LuaVar LuaVar::Copy(int depth, bool flag) const {
    // Starts unbound, and Assign puts it on the source's state. With depth 0 a table is shared,
    // not copied.
    LuaVar copy;
    copy.Assign(*this, depth, flag, false);
    return copy;
}

void LuaVar::Assign(const LuaVar& source, int depth, bool flag1, bool flag2) {
    if (depth != 0 && source.IsTable()) {
        if (m_State != source.m_State) Reset(source.m_State);
        // source must be another var, as the new table replaces this var's value before source is
        // read.
        SetNewTable();
        CopyInto(source, depth, flag1, flag2);
        return;
    }
    *this = source;
}

void LuaVar::CopyInto(const LuaVar& source, int depth, bool flag1, bool flag2) {
    lua_State* L = GetLuaState();
    if (!L) return;
    LuaStackGuard guard(L);
    const int base = lua_gettop(L);
    // The script function table.copy_into does the copying; its five arguments are the target, the
    // source, the depth and the two flags. Its results are not used, and the guard drops them.
    PushGlobalFunction(L, "table", "copy_into");
    PushOn(L);
    source.PushOn(L);
    lua_pushnumber(L, depth);
    lua_pushboolean(L, flag1);
    lua_pushboolean(L, flag2);
    LuaDetail::ProtectedCall(L, 5, base);
}

LuaVar LuaVar::Serialize(const utf8string& name, const utf8string& fileName, bool scramble, int number) const {
    if (!m_State) return LuaVar();
    return m_State->SerializeTable(*this, name, fileName, scramble, number);
}

LuaVar LuaVar::GetGlobals() const { return m_State ? m_State->GetGlobals() : LuaVar(); }

// ---------------------------------------------------------------- calls

LuaVar LuaVar::CallPrepared(const LuaVar& fn, int nargs, int base) {
    LuaVar result(fn.m_State);
    lua_State* L = fn.GetLuaState();
    if (!L) return result;
    const int results = LuaDetail::ProtectedCall(L, nargs, base);
    if (results == 1) {
        result.PopFromStack();
    } else if (results > 1) {
        // Several results are packed into one array. With base 4 and three results at 5 to 7, the
        // table goes to 8 and gets copies as elements 1 to 3.
        lua_createtable(L, results, 0);
        const int table = lua_gettop(L);
        for (int i = 1; i <= results; ++i) {
            lua_pushvalue(L, base + i);
            lua_rawseti(L, table, i);
        }
        result.PopFromStack();
    }
    lua_settop(L, base);
    return result;
}

LuaVar LuaVar::Call() const {
    lua_State* L = GetLuaState();
    if (!L) return LuaVar(m_State);
    const int base = lua_gettop(L);
    PushOn(L);
    return CallPrepared(*this, 0, base);
}

LuaVar LuaVar::Call(const LuaVar& a1) const {
    lua_State* L = GetLuaState();
    if (!L) return LuaVar(m_State);
    const int base = lua_gettop(L);
    PushOn(L);
    a1.PushOn(L);
    return CallPrepared(*this, 1, base);
}

LuaVar LuaVar::Call(const LuaVar& a1, const LuaVar& a2) const {
    lua_State* L = GetLuaState();
    if (!L) return LuaVar(m_State);
    const int base = lua_gettop(L);
    PushOn(L);
    a1.PushOn(L);
    a2.PushOn(L);
    return CallPrepared(*this, 2, base);
}

bool LuaVar::CallMethodIsTrue(const char* key) const {
    lua_State* L = GetLuaState();
    if (!L || !HasValue()) return false;
    LuaStackGuard guard(L);
    // The value sits at self, the method at self + 1 and its argument at self + 2. With self
    // passed as the base, the first result is found where the method was, at self + 1.
    const int self = lua_gettop(L) + 1;
    PushOn(L);
    LuaDetail::GetFieldByName(L, self, key);
    if (!lua_toboolean(L, -1)) return false;
    lua_pushvalue(L, self);
    return LuaDetail::ProtectedCall(L, 1, self) > 0 && lua_toboolean(L, self + 1);
}

LuaVar LuaVar::RunWithSelf(const utf8string& snippet) const {
    lua_State* L = GetLuaState();
    if (!L) return LuaVar(m_State);
    {
        LuaStackGuard guard(L);
        // Hands the value over in the global _this, which the chunk moves to a local and clears
        // before the snippet runs, so a nested run can use the same name.
        lua_pushliteral(L, "_this");
        PushOn(L);
        LuaDetail::SetField(L, LUA_GLOBALSINDEX);
    }
    utf8string chunk("local _wrapper_func = function(self)\t");
    chunk += snippet;
    chunk +=
        "\t\t\t\t\t\t\tend\t\t\t\t\t\t\t\t\tlocal _this = _G._this;\t\t\t\t_G._this = nil;"
        "\t\t\t\t\t\treturn _wrapper_func(_this)\t\t\t";
    return m_State->DoString(chunk);
}

// ---------------------------------------------------------------- native objects

int LuaVar::ReadObjectPointer(LuaObject*& out) const {
    if (!HasValue()) return 0;
    lua_State* L = GetLuaState();
    LuaStackGuard guard(L);
    PushOn(L);
    if (lua_istable(L, -1)) LuaDetail::GetFieldByName(L, -1, "__cpp");
    if (lua_type(L, -1) != LUA_TLIGHTUSERDATA) return 0;
    void* pointer = lua_touserdata(L, -1);
    if (!pointer) {
        out = nullptr;
        return 1;
    }
    // Light userdata is a plain address that keeps nothing alive, so the object may be gone while
    // a script still holds it.
    out = LuaObject::FindLive(pointer);
    return out ? 2 : 3;
}

LuaObject* LuaVar::ToLuaObject() const {
    LuaObject* object = nullptr;
    return ReadObjectPointer(object) == 2 ? object : nullptr;
}

Interface* LuaVar::ToObject() const { return ToLuaObject(); }

// ---------------------------------------------------------------- debug text

namespace {

utf8string DebugText(lua_State* L, int index, const utf8string& indent) {
    index = AbsIndex(L, index);
    const int type = lua_type(L, index);
    switch (type) {
        case LUA_TBOOLEAN: return utf8string(lua_toboolean(L, index) ? "true" : "false");
        case LUA_TNUMBER: return DoubleToString(lua_tonumber(L, index));
        case LUA_TSTRING: return utf8string("\"") + StackString(L, index) + "\"";
        case LUA_TFUNCTION: return utf8string(lua_iscfunction(L, index) ? "<C function>" : "<Lua function>");
        case LUA_TTABLE: {
            const utf8string inner = indent + "\t";
            std::string text = "{\n";
            lua_pushnil(L);
            while (lua_next(L, index)) {
                text += inner.Bytes();
                // A key must not be changed while lua_next is walking. DebugText calls StackString
                // only on values that are strings already, so number keys stay numbers.
                text += lua_istable(L, -2) ? std::string("{table}") : DebugText(L, -2, inner).Bytes();
                text += " = ";
                // Tables inside a table are written out only when indent is empty, as in a
                // top-level call without indent; one level further down they shrink to a marker.
                // This also ends the text for tables that contain themselves.
                if (lua_istable(L, -1))
                    text += indent.IsEmpty() ? DebugText(L, -1, inner).Bytes() : std::string("{..table..}");
                else
                    text += DebugText(L, -1, inner).Bytes();
                text += "\n";
                lua_pop(L, 1);
            }
            text += indent.Bytes();
            text += "}";
            return utf8string(std::move(text));
        }
        case LUA_TNIL:
        case LUA_TNONE:
        case LUA_TUSERDATA:
        case LUA_TLIGHTUSERDATA:
        case LUA_TTHREAD: return utf8string("<") + LuaState::TypeName(type) + ">";
        default: return utf8string();
    }
}

}  // namespace

utf8string LuaVar::ToDebugString(const utf8string& indent) const {
    lua_State* L = GetLuaState();
    if (!L) return utf8string("<") + LuaState::TypeName(GetType()) + ">";
    LuaStackGuard guard(L);
    PushOn(L);
    return DebugText(L, -1, indent);
}

}  // namespace KX
