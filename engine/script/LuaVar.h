#pragma once
// KX::LuaVar: a handle that pins one Lua value in the interpreter's registry, so
// native code never keeps values on the Lua stack between calls. Every
// description table, script hook, object table and callback that native code
// holds is one of these.
//
// Kinds of var: unbound (no state; the default), nil (state, -1), no value
// (state, -2) and holding a value (state, a registry reference owned by this
// var alone). Copying takes a new reference to the same Lua value.
//
// A var keeps a plain pointer to its KX::LuaState: vars must not outlive the
// state they belong to.
//
// Every operation leaves the Lua stack as it found it, except the pushes, which
// leave exactly their one value on top. No operation lets a Lua error escape:
// metamethods that fail count as nil, and calls that fail yield nil after the
// state's message handler has written the traceback to the debug output.

#include <cstdint>
#include <string>

#include "engine/core/utf8string.h"

struct lua_State;

namespace KX {

class LuaState;
class LuaTableRef;
class LuaObject;
class Interface;

// One slot of the Lua stack whose value a LuaVar takes over (-1 is the top).
struct LuaStackSlot {
    LuaState* state;
    int index;
};

class LuaVar {
public:
    static constexpr int kNilRef = -1;  // the auxiliary library's nil reference
    static constexpr int kNoRef = -2;   // the auxiliary library's no-reference value

    // Unbound: no state, no value.
    LuaVar() = default;
    // Nil on the given state.
    explicit LuaVar(LuaState* state);
    LuaVar(const LuaVar& other);
    LuaVar(LuaVar&& other) noexcept;
    // table[key], read with the ordinary (metamethod-aware) table read.
    LuaVar(const LuaTableRef& ref);
    // Takes the slot's value off the stack.
    LuaVar(const LuaStackSlot& slot);
    ~LuaVar();

    LuaVar& operator=(const LuaVar& other);
    LuaVar& operator=(LuaVar&& other) noexcept;
    LuaVar& operator=(const LuaTableRef& ref);

    // --- lifetime ---
    void SetNil();
    // Releases the reference and becomes a no-value var on the given state.
    void Reset(LuaState* state);
    // The value on top of the stack (popped) becomes the held value.
    void PopFromStack();
    // The value at a stack index becomes the held value; the slot is removed.
    void AssignFromStack(int index);
    // Releases the reference (while the state still has an interpreter).
    void Unref();
    // Becomes unbound without releasing anything: for a state that is closing.
    void Forget() {
        m_State = nullptr;
        m_Ref = kNoRef;
    }

    // Pushes the held value (nil for a nil or no-value var) on the state's
    // interpreter; an unbound var has no interpreter and pushes nothing there.
    // PushOn pushes on a given thread of the interpreter (nil when unbound).
    void Push() const;
    void PushOn(lua_State* L) const;

    lua_State* GetLuaState() const;
    LuaState* GetState() const { return m_State; }
    int GetRef() const { return m_Ref; }
    bool IsBound() const { return m_State != nullptr; }
    // Holds a value other than nil.
    bool HasValue() const { return m_State != nullptr && m_Ref != kNilRef && m_Ref != kNoRef; }
    LuaVar MakeNil() const { return LuaVar(m_State); }

    // Static conveniences.
    static LuaVar NewTableOn(LuaState* state);
    static LuaVar FromString(LuaState* state, const utf8string& text);
    static LuaVar FromNumber(LuaState* state, double value);
    static LuaVar FromBool(LuaState* state, bool value);
    static lua_State* LuaStateOf(const LuaVar& var);

    // --- type tests (false for nil, no value and unbound) ---
    int GetType() const;  // the interpreter's type number; -1 for none, 0 for nil
    bool IsNil() const { return !HasValue(); }
    bool IsBoolean() const;
    bool IsNumber() const;
    bool IsString() const;
    bool IsTable() const;
    bool IsFunction() const;
    bool IsLightUserdata() const;
    bool IsCallable() const;
    // table.is_array(value) of the engine scripts.
    bool IsArray() const;
    utf8string GetTypeName() const;

    // --- raw reads ---
    bool ToBoolean() const;
    double ToNumber() const;
    double ToNumberOrZero() const;
    utf8string ToString() const;
    // Points into the interpreter's string (valid while this var holds it); the
    // text of a number lives in a per-thread buffer until the next such call.
    const char* ToCString() const;
    int GetLength() const;
    int CountEntries() const;
    bool operator==(const LuaVar& other) const;
    bool operator!=(const LuaVar& other) const { return !(*this == other); }
    bool EqualsString(const char* text) const;

    // --- coercing reads (what descriptions accept) ---
    bool AsBool() const;
    double AsNumber() const;
    utf8string AsString() const;

    // --- fields ---
    // Non-constant indexing turns a nil var into a new empty table first.
    LuaTableRef operator[](const char* key);
    LuaTableRef operator[](const utf8string& key);
    LuaTableRef operator[](int index);
    LuaTableRef operator[](const char* key) const;
    LuaTableRef operator[](const utf8string& key) const;
    LuaTableRef operator[](int index) const;

    // Field lookup with alternative keys separated by '|' (the whole key first).
    LuaVar Get(const utf8string& key) const;
    LuaVar Get(const char* key) const { return Get(utf8string(key)); }
    LuaVar Get(int index) const;
    // The raw "__cpp" field of a table.
    LuaVar GetCppField() const;

    // Strict typed reads: out changes only when the value has the exact type.
    bool TryGetFloat(const utf8string& key, float& out) const;
    bool TryGetInt(const utf8string& key, int& out) const;
    bool TryGetString(const utf8string& key, utf8string& out) const;
    bool TryGetBool(const utf8string& key, bool& out) const;
    // A number as an unsigned 64-bit count (fraction dropped; a negative
    // number wraps as integer conversions do).
    bool TryGetUInt64(const utf8string& key, uint64_t& out) const;
    bool TryGetFloatAt(int index, float& out) const;
    bool TryGetIntAt(int index, int& out) const;
    bool TryGetBoolAt(int index, bool& out) const;
    bool TryToString(utf8string& out) const;

    // Position of the value within a list of strings; -1 when absent. The list
    // ends at its first null entry, and after count entries when count >= 0.
    int ToOption(const char* const* list, int count = -1) const;
    int GetFieldOption(const utf8string& key, const char* const* list, int count = -1) const;

    // x from "x" or [1], y from "y" or [2], when numbers; missing parts keep
    // the point's values. P is any type with members x and y.
    template <class P>
    void ToPoint(P& point) const {
        double x = point.x, y = point.y;
        ReadPoint(x, y);
        point.x = static_cast<decltype(point.x)>(x);
        point.y = static_cast<decltype(point.y)>(y);
    }
    void ReadPoint(double& x, double& y) const;

    // --- building values ---
    LuaVar NewTable() const;
    void SetNewTable();
    void EnsureTable();
    LuaVar AppendNewTable();
    LuaVar AppendString(const utf8string& text);
    // The other var's value becomes this value's metatable; nil removes it.
    void SetMetatable(const LuaVar& metatable);
    LuaVar GetMetatable() const;
    LuaVar GetGettersTable();
    LuaVar GetSettersTable();
    void CopyFunctionField(const LuaVar& source, const utf8string& name);
    LuaVar Copy(int depth, bool flag = false) const;
    void Assign(const LuaVar& source, int depth, bool flag1, bool flag2);
    void CopyInto(const LuaVar& source, int depth, bool flag1, bool flag2);
    LuaVar Serialize(const utf8string& name, const utf8string& fileName, bool scramble, int number) const;
    LuaVar GetGlobals() const;

    // --- calls (protected; a failure yields nil) ---
    // The common core: the function and nargs arguments are on top of the stack
    // of fn's state, above base. Several results come back as one array table.
    static LuaVar CallPrepared(const LuaVar& fn, int nargs, int base);
    LuaVar Call() const;
    LuaVar Call(const LuaVar& a1) const;
    LuaVar Call(const LuaVar& a1, const LuaVar& a2) const;
    // Calls this[key](this) when this[key] is neither nil nor false, and says
    // whether the call's first result is neither nil nor false (a failed call
    // says false). Nothing is kept in the registry: for per-frame questions.
    bool CallMethodIsTrue(const char* key) const;
    // Runs a snippet as the body of function(self) with self = this value.
    LuaVar RunWithSelf(const utf8string& snippet) const;

    // --- native objects ---
    // The live engine object behind a value: a table's "__cpp" field or a light
    // userdata. Only pointers of live KX::LuaObjects are given back; anything
    // else (a deleted object, a stale or foreign pointer) gives null.
    Interface* ToObject() const;
    LuaObject* ToLuaObject() const;
    // Typed object read: false for values that are not a light userdata (or a
    // table whose "__cpp" is one); true with null for a null pointer; otherwise
    // true exactly when the object is a T. Defined in LuaObject.h.
    template <class T>
    bool TryToObject(T*& out) const;

    // --- debug text ---
    utf8string ToDebugString(const utf8string& indent = utf8string()) const;

private:
    friend class LuaTableRef;
    // 0: not an object pointer; 1: the null pointer; 2: a live object.
    int ReadObjectPointer(LuaObject*& out) const;
    void TakeTop(lua_State* L);

    LuaState* m_State = nullptr;
    int m_Ref = kNoRef;
};

}  // namespace KX

#include "engine/script/LuaTableRef.h"
