#include "engine/script/LuaWrapper.h"

#include <cstddef>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/script/LuaInternal.h"
#include "engine/script/LuaState.h"

namespace KX {

namespace {

// The userdata holds this header, then the adaptor. The header is cleared when
// the adaptor is destroyed, so a closure whose userdata a script reached
// through the debug library can neither run nor destroy it twice.
struct AdaptorHeader {
    LuaWrapperBase* adaptor;
};
constexpr size_t kHeaderSize =
    (sizeof(AdaptorHeader) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);

// Registry key of the one metatable shared by every adaptor userdata of a state.
char g_AdaptorMetatableKey;

void PushAdaptorMetatable(lua_State* L) {
    lua_pushlightuserdata(L, &g_AdaptorMetatableKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) return;
    lua_pop(L, 1);
    lua_createtable(L, 0, 2);
    lua_pushcfunction(L, &LuaWrapperBase::GarbageCollect);
    lua_setfield(L, -2, "__gc");
    // getmetatable() of the userdata gives false, and setmetatable() refuses it.
    lua_pushboolean(L, 0);
    lua_setfield(L, -2, "__metatable");
    lua_pushlightuserdata(L, &g_AdaptorMetatableKey);
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

// Registry key of the table of call sites already reported for too few values.
char g_ShortCallSitesKey;

// A call that gave a native function of arity 3 or more fewer values than it
// takes runs with empty values (or not at all, without self): the script's
// author hears of it once per place in the script, not once per frame.
void ReportTooFewValues(lua_State* L, int arity, int given) {
    lua_Debug called{};
    const char* name = nullptr;
    if (lua_getstack(L, 0, &called) && lua_getinfo(L, "n", &called)) name = called.name;
    lua_Debug caller{};
    std::string where = "?";
    int line = -1;
    if (lua_getstack(L, 1, &caller) && lua_getinfo(L, "Sl", &caller)) {
        where = caller.short_src;
        line = caller.currentline;
    }
    const std::string site = where + ":" + std::to_string(line) + ":" + (name ? name : "?");

    lua_pushlightuserdata(L, &g_ShortCallSitesKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushlightuserdata(L, &g_ShortCallSitesKey);
        lua_pushvalue(L, -2);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
    lua_pushlstring(L, site.data(), site.size());
    lua_rawget(L, -2);
    const bool reported = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (!reported) {
        lua_pushlstring(L, site.data(), site.size());
        lua_pushboolean(L, 1);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
    if (reported) return;
    LuaState::ReportScriptError(where + ":" + std::to_string(line) + ": '" + (name ? name : "?") + "' takes " +
                                std::to_string(arity) + " values and was given " + std::to_string(given) +
                                "; none of them reach it");
}

}  // namespace

void* LuaWrapperBase::NewAdaptorStorage(lua_State* L, size_t size) {
    auto* block = static_cast<unsigned char*>(lua_newuserdata(L, kHeaderSize + size));
    reinterpret_cast<AdaptorHeader*>(block)->adaptor = nullptr;
    return block + kHeaderSize;
}

void LuaWrapperBase::FinishClosure(lua_State* L, LuaWrapperBase* adaptor) {
    // [.. userdata]
    static_cast<AdaptorHeader*>(lua_touserdata(L, -1))->adaptor = adaptor;
    PushAdaptorMetatable(L);
    lua_setmetatable(L, -2);
    // The key "__cpp" rides along as a second upvalue, so reading self needs
    // no string lookup on every call.
    lua_pushliteral(L, "__cpp");
    lua_pushcclosure(L, &LuaWrapperBase::Dispatch, 2);
}

int LuaWrapperBase::Dispatch(lua_State* L) {
    auto* header = static_cast<AdaptorHeader*>(lua_touserdata(L, lua_upvalueindex(1)));
    LuaWrapperBase* adaptor = header ? header->adaptor : nullptr;
    if (!adaptor || !adaptor->IsValid()) return 0;
    // Native exceptions must not unwind through the interpreter's frames.
    try {
        return adaptor->Call(L);
    } catch (const std::exception& e) {
        KX_LOG_ERROR("Native function called from Lua failed: %s", e.what());
    } catch (...) {
        KX_LOG_ERROR("Native function called from Lua failed");
    }
    return 0;
}

int LuaWrapperBase::GarbageCollect(lua_State* L) {
    auto* header = static_cast<AdaptorHeader*>(lua_touserdata(L, 1));
    if (header && header->adaptor) {
        LuaWrapperBase* adaptor = header->adaptor;
        header->adaptor = nullptr;
        try {
            adaptor->~LuaWrapperBase();
        } catch (...) {
        }
    }
    return 0;
}

int LuaWrapperBase::PackArgs(lua_State* L, int first) {
    const int top = lua_gettop(L);
    if (first == top && lua_istable(L, first)) return first;
    const int count = top >= first ? top - first + 1 : 0;
    lua_createtable(L, count, 0);
    for (int i = 0; i < count; ++i) {
        lua_pushvalue(L, first + i);
        lua_rawseti(L, -2, i + 1);
    }
    return lua_gettop(L);
}

void LuaWrapperBase::GetArgs(lua_State* L, int arity, int* indices) {
    const int n = lua_gettop(L);
    for (int i = 0; i < arity; ++i) indices[i] = 0;
    switch (arity) {
        case 0: return;
        case 1:
            if (n >= 1) indices[0] = 1;
            return;
        case 2:
            if (n > 2 && lua_istable(L, 1)) {
                indices[0] = 1;
                indices[1] = PackArgs(L, 2);
                return;
            }
            if (n >= 2) indices[1] = 2;
            if (n >= 1) indices[0] = 1;
            return;
        default:
            if (n >= arity)
                for (int i = 0; i < arity; ++i) indices[i] = i + 1;
            else
                ReportTooFewValues(L, arity, n);
            return;
    }
}

namespace LuaBinding {

LuaObject* ObjectAt(lua_State* L, int index) {
    if (index == 0) return nullptr;
    const int type = lua_type(L, index);
    void* pointer = nullptr;
    if (type == LUA_TTABLE) {
        // A live object keeps "__cpp" raw in its own table; the ordinary read
        // is needed only when it is missing there.
        lua_pushvalue(L, lua_upvalueindex(2));
        lua_rawget(L, index);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            LuaDetail::GetFieldByName(L, index, "__cpp");
        }
        pointer = lua_type(L, -1) == LUA_TLIGHTUSERDATA ? lua_touserdata(L, -1) : nullptr;
        lua_pop(L, 1);
    } else if (type == LUA_TLIGHTUSERDATA) {
        pointer = lua_touserdata(L, index);
    }
    return LuaObject::FindLive(pointer);
}

bool BoolAt(lua_State* L, int index) { return index != 0 && lua_toboolean(L, index) != 0; }

double NumberAt(lua_State* L, int index) { return index != 0 ? lua_tonumber(L, index) : 0.0; }

utf8string StringAt(lua_State* L, int index) {
    if (index == 0) return utf8string();
    const int type = lua_type(L, index);
    if (type != LUA_TSTRING && type != LUA_TNUMBER) return utf8string();
    lua_pushvalue(L, index);  // a number is turned into text on the copy
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    utf8string result(text, length);
    lua_pop(L, 1);
    return result;
}

LuaVar VarAt(LuaState* state, lua_State* L, int index) {
    LuaVar var(state);
    if (index == 0 || lua_isnil(L, index)) return var;
    lua_pushvalue(L, index);
    var.PopFromStack();  // the registry is shared by every thread of the state
    return var;
}

void PointAt(lua_State* L, int index, double& x, double& y) {
    if (index == 0 || !lua_istable(L, index)) return;
    auto part = [&](const char* name, int element, double& out) {
        LuaDetail::GetFieldByName(L, index, name);
        if (lua_type(L, -1) != LUA_TNUMBER) {
            lua_pop(L, 1);
            lua_pushnumber(L, element);
            LuaDetail::GetField(L, index);
        }
        if (lua_type(L, -1) == LUA_TNUMBER) out = lua_tonumber(L, -1);
        lua_pop(L, 1);
    };
    part("x", 1, x);
    part("y", 2, y);
}

void StringListAt(lua_State* L, int index, std::vector<utf8string>& out) {
    if (index == 0 || !lua_istable(L, index)) return;
    const int count = static_cast<int>(lua_objlen(L, index));
    out.reserve(static_cast<size_t>(count));
    for (int i = 1; i <= count; ++i) {
        lua_rawgeti(L, index, i);
        out.push_back(StringAt(L, lua_gettop(L)));
        lua_pop(L, 1);
    }
}

void PushNil(lua_State* L) { lua_pushnil(L); }
void PushBool(lua_State* L, bool value) { lua_pushboolean(L, value); }
void PushNumber(lua_State* L, double value) { lua_pushnumber(L, value); }
void PushString(lua_State* L, const char* text, size_t length) { lua_pushlstring(L, text, length); }

void PushCString(lua_State* L, const char* text) {
    if (text)
        lua_pushstring(L, text);
    else
        lua_pushnil(L);
}

void PushObject(lua_State* L, const LuaObject* object) {
    if (object)
        object->GetTable().PushOn(L);
    else
        lua_pushnil(L);
}

void PushLightUserdata(lua_State* L, const void* pointer) {
    if (pointer)
        lua_pushlightuserdata(L, const_cast<void*>(pointer));
    else
        lua_pushnil(L);
}

void PushVar(LuaState*, lua_State* L, const LuaVar& value) { value.PushOn(L); }

void PushTableRef(lua_State* L, const LuaTableRef& ref) {
    LuaVar value(ref);
    value.PushOn(L);
}

void PushPoint(lua_State* L, double x, double y) {
    lua_createtable(L, 0, 2);
    lua_pushnumber(L, x);
    lua_setfield(L, -2, "x");
    lua_pushnumber(L, y);
    lua_setfield(L, -2, "y");
}

lua_State* MainThreadOf(LuaState* state) { return LuaState::GetLuaState(state); }

}  // namespace LuaBinding

}  // namespace KX
