/*
 * Ties engine objects to Lua tables and keeps a set of the live ones, so an address handed back by
 * a script can be looked up without being read through. Construction enters the object in the set,
 * and BindLuaClass normally just notes a state and a class name; the first GetTable() then makes
 * the table through MakeTable. Destruction takes the address out of the set before it marks the
 * table deleted. DefineLuaClass gets the class tables from the scripts' setupMetatable. A closing
 * state has to call ForgetTablesOf, so that surviving objects do not use it later.
 */
#include "engine/script/LuaObject.h"

#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
#include "engine/script/LuaInternal.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"

namespace KX {

namespace {

// Every LuaObject alive, so that a pointer coming back from a script can be
// checked before it is used. Every bound method call asks it, so it is a flat
// open-addressing set: one multiplication and usually one probe.
class LiveObjectSet {
public:
    // At least half of the slots stay null, with removed ones counted as used, so every probe loop
    // ends. The probe runs on past a removed slot because the same pointer may sit further along;
    // the first removed slot is reused once a null proves the pointer absent.
    void Insert(const void* pointer) {
        if ((m_Count + m_Removed + 1) * 2 > m_Slots.size()) Grow();
        size_t i = Home(pointer);
        size_t firstRemoved = kNone;
        while (m_Slots[i] != nullptr) {
            if (m_Slots[i] == pointer) return;
            if (m_Slots[i] == Removed() && firstRemoved == kNone) firstRemoved = i;
            i = (i + 1) & m_Mask;
        }
        if (firstRemoved != kNone) {
            i = firstRemoved;
            --m_Removed;
        }
        m_Slots[i] = pointer;
        ++m_Count;
    }

    void Erase(const void* pointer) {
        const size_t i = Find(pointer);
        if (i == kNone) return;
        // A null here would cut the probe chain and hide pointers stored beyond this slot, so a
        // marker takes its place.
        m_Slots[i] = Removed();
        --m_Count;
        ++m_Removed;
    }

    bool Contains(const void* pointer) const { return pointer && Find(pointer) != kNone; }

    // The visitor must not create a LuaObject: the insertion could replace the vector under this
    // loop.
    template <class F>
    void ForEach(F&& visit) const {
        for (const void* pointer : m_Slots)
            if (pointer != nullptr && pointer != Removed()) visit(pointer);
    }

private:
    static constexpr size_t kNone = ~size_t(0);
    static const void* Removed() { return reinterpret_cast<const void*>(uintptr_t(1)); }

    size_t Home(const void* pointer) const {
        // Alignment leaves the lowest address bits nearly constant, so they are dropped. The slot
        // comes from the upper half of the product, where more of the address has been mixed in
        // than in its low bits.
        const uint64_t bits = reinterpret_cast<uintptr_t>(pointer) >> 3;
        return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & m_Mask;
    }

    size_t Find(const void* pointer) const {
        if (m_Slots.empty()) return kNone;
        for (size_t i = Home(pointer);; i = (i + 1) & m_Mask) {
            if (m_Slots[i] == pointer) return i;
            if (m_Slots[i] == nullptr) return kNone;
        }
    }

    // Rebuilds without the removed markers, so the size need not rise: 32 live and none removed go
    // from 64 slots to 256, but 1 live and 31 removed stay at 64. The new table is at most a
    // quarter full, so the Insert calls below cannot grow it again.
    void Grow() {
        std::vector<const void*> old;
        old.swap(m_Slots);
        size_t size = 64;
        while (size < (m_Count + 1) * 4) size *= 2;
        m_Slots.assign(size, nullptr);
        m_Mask = size - 1;
        m_Count = 0;
        m_Removed = 0;
        for (const void* pointer : old)
            if (pointer != nullptr && pointer != Removed()) Insert(pointer);
    }

    // Null is a slot never used since the last rebuild, Removed() an erased one. Once allocated,
    // the size is a power of two, which lets m_Mask wrap the index.
    std::vector<const void*> m_Slots;
    size_t m_Mask = 0;
    size_t m_Count = 0;
    size_t m_Removed = 0;
};

// Never destroyed: objects that outlive static destruction must still find it.
LiveObjectSet& LiveObjects() {
    static auto* objects = new LiveObjectSet();
    return *objects;
}

// A description whose "setup" refers back to itself would recurse forever.
constexpr int kMaxNestedSetup = 32;
// Counts across objects as well, since a script's copySetupTable may call setup on another object.
thread_local int g_SetupDepth = 0;

}  // namespace

LuaObject::LuaObject() { LiveObjects().Insert(this); }

LuaObject::LuaObject(const LuaObject&) : LuaObject() {}

// The target keeps its own table: two objects sharing one would have a "__cpp" that names just one
// of them.
LuaObject& LuaObject::operator=(const LuaObject&) { return *this; }

// Uses m_Table rather than GetTable(), so a pending table is not made merely to be marked. The raw
// reads and writes keep the class's metamethods from running while the object is being destroyed.
LuaObject::~LuaObject() {
    LiveObjects().Erase(this);
    lua_State* L = m_Table.GetLuaState();
    if (L && m_Table.ToBoolean()) {
        LuaStackGuard guard(L);
        m_Table.PushOn(L);
        if (lua_istable(L, -1)) {
            lua_pushliteral(L, "__cpp");
            lua_rawget(L, -2);
            const bool hadPointer = lua_toboolean(L, -1) != 0;
            lua_pop(L, 1);
            if (hadPointer) {
                lua_pushliteral(L, "__cpp");
                lua_pushliteral(L, "<deleted>");
                lua_rawset(L, -3);
            }
            lua_pushnil(L);
            lua_setmetatable(L, -2);
            lua_pushliteral(L, "__deleted");
            lua_pushboolean(L, 1);
            lua_rawset(L, -3);
        }
    }
    m_Table.SetNil();
}

// The cast is valid because the constructor stored the LuaObject address itself, and MakeTable
// puts that same address into "__cpp".
LuaObject* LuaObject::FindLive(const void* pointer) {
    return LiveObjects().Contains(pointer) ? static_cast<LuaObject*>(const_cast<void*>(pointer)) : nullptr;
}

void LuaObject::ForgetTablesOf(const LuaState* state) {
    if (!state) return;
    LiveObjects().ForEach([state](const void* pointer) {
        auto* object = static_cast<LuaObject*>(const_cast<void*>(pointer));
        if (object->m_Table.GetState() == state) object->m_Table.Forget();
        // A pending table is called off too, or a later GetTable() would try to make it on the
        // closed state.
        if (object->m_TableState == state) object->m_TableState = nullptr;
    });
}

// While the table is pending, a base constructor's name is overwritten by the derived one's, and
// the state chosen first is kept. With no usable main state nothing is stored, and the object
// stays without a table.
void LuaObject::BindLuaClass(const utf8string& className) {
    if (m_Table.HasValue()) {
        // Made already (a constructor asked for it): rebound at once.
        if (LuaState* state = m_Table.GetState()) m_Table.SetMetatable(state->GetClass(className));
        return;
    }
    if (!m_TableState) {
        LuaState* state = LuaState::GetMain();
        if (!LuaState::GetLuaState(state)) return;
        m_TableState = state;
    }
    m_ClassName = className;
}

void LuaObject::MakeTable() const {
    LuaState* state = m_TableState;
    // Cleared first, so that a GetTable() from code run below returns m_Table instead of entering
    // here again.
    m_TableState = nullptr;
    lua_State* L = LuaState::GetLuaState(state);
    if (!L) return;
    {
        LuaStackGuard guard(L);
        lua_newtable(L);
        lua_pushliteral(L, "__cpp");
        lua_pushlightuserdata(L, const_cast<LuaObject*>(this));
        lua_rawset(L, -3);
        m_Table.Reset(state);
        m_Table.PopFromStack();
    }
    m_Table.SetMetatable(state->GetClass(m_ClassName));
    m_ClassName = utf8string();
}

void LuaObject::Layout() {
    const LuaVar& table = GetTable();
    if (!table.HasValue()) return;
    LuaTableRef layout = table["layout"];
    if (layout.IsTrue()) layout.CallMethod0();
}

// The innermost description is applied first and the outermost last. If "setup" refers to its own
// table, calls enter at depths 0 to 31, the next one logs and returns, and 32 copies then run as
// the calls unwind.
void LuaObject::Setup(const LuaVar& description) {
    const LuaVar& table = GetTable();
    if (!table.HasValue()) return;
    if (g_SetupDepth >= kMaxNestedSetup) {
        KX_LOG_WARNING("Nested setup tables deeper than %d; the rest is ignored", kMaxNestedSetup);
        return;
    }
    ++g_SetupDepth;
    if (description.IsTable()) {
        LuaVar nested = description.Get(utf8string("setup"));
        // A virtual call, so a derived class's override sees the nested table as well.
        if (nested.IsTable()) Setup(nested);
    }

    lua_State* L = table.GetLuaState();
    {
        // table:copySetupTable(description), or the global function when the
        // object's class does not provide one.
        LuaStackGuard guard(L);
        const int base = lua_gettop(L);
        table.PushOn(L);
        LuaDetail::GetFieldByName(L, -1, "copySetupTable");
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            LuaDetail::GetFieldByName(L, LUA_GLOBALSINDEX, "copySetupTable");
        }
        // Drops the table used for the lookup, leaving the function at base + 1 with its two
        // arguments to follow. If both lookups gave nil, ProtectedCall calls nothing.
        lua_remove(L, -2);
        table.PushOn(L);
        description.PushOn(L);
        LuaDetail::ProtectedCall(L, 2, base);
    }
    if (description.IsTable()) {
        LuaVar init = description.Get(utf8string("init"));
        if (init.IsCallable()) m_Table["init"] = init;
    }
    --g_SetupDepth;
}

void LuaObject::RegisterLuaClass(LuaState* state) {
    LuaVar classTable = DefineLuaClass(state, "LuaObject", utf8string());
    classTable["setup"].BindFunction([](LuaObject* self, const LuaVar& description) { self->Setup(description); });
}

bool IsLuaClassDefined(LuaState* state, const utf8string& className) {
    return state && state->GetClass(className).ToBoolean();
}

LuaVar DefineLuaClass(LuaState* state, const utf8string& className, const utf8string& baseClassName) {
    lua_State* L = LuaState::GetLuaState(state);
    if (!L) return LuaVar();
    LuaVar globals = state->GetGlobals();
    LuaTableRef classesRef = globals["classes"];
    LuaVar classes(classesRef);
    if (classes.IsNil()) {
        classesRef.AssignNewTable();
        classes = LuaVar(classesRef);
    }
    // An existing entry is kept, so defining a class again does not replace the table here.
    if (classes.Get(className).IsNil()) classes[className].AssignNewTable();

    LuaStackGuard guard(L);
    const int base = lua_gettop(L);
    LuaDetail::GetFieldByName(L, LUA_GLOBALSINDEX, "setupMetatable");
    lua_pushlstring(L, className.c_str(), className.Bytes().size());
    // An empty base name is left out rather than passed as an empty string, so setupMetatable gets
    // one argument or two.
    int nargs = 1;
    if (!baseClassName.IsEmpty()) {
        lua_pushlstring(L, baseClassName.c_str(), baseClassName.Bytes().size());
        nargs = 2;
    }
    LuaVar function(state);  // only names the state for the call core
    return LuaVar::CallPrepared(function, nargs, base);
}

utf8string LuaObjectToString(const LuaVar& value) {
    if (!value.IsTable()) return value.AsString();
    LuaVar cpp = value.GetCppField();
    if (cpp.EqualsString("<deleted>")) return utf8string("<deleted>");
    return cpp.AsString();
}

}  // namespace KX
