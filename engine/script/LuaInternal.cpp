#include "engine/script/LuaInternal.h"

#include <algorithm>
#include <cmath>

#include "engine/script/LuaState.h"

namespace KX {
namespace LuaDetail {

namespace {

// Lua gives up on a chain of "__index" or "__newindex" tables after this many steps.
constexpr int kMaxTagLoop = 100;

int GetTableBody(lua_State* L) {
    lua_gettable(L, 1);
    return 1;
}

int SetTableBody(lua_State* L) {
    lua_settable(L, 1);
    return 0;
}

int EqualBody(lua_State* L) {
    lua_pushboolean(L, lua_equal(L, 1, 2));
    return 1;
}

int NextBody(lua_State* L) {
    // [t key] -> [key value] or nothing.
    if (lua_next(L, 1)) return 2;
    return 0;
}

// Pushes the metatable field of the value at index, raw; false (nothing pushed)
// when the value has no metatable or the field is nil.
bool PushMetaField(lua_State* L, int index, const char* field) {
    if (!lua_getmetatable(L, index)) return false;
    lua_pushstring(L, field);
    lua_rawget(L, -2);
    lua_remove(L, -2);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        return false;
    }
    return true;
}

bool IsBadKey(lua_State* L, int index) {
    const int type = lua_type(L, index);
    if (type == LUA_TNIL) return true;
    return type == LUA_TNUMBER && std::isnan(lua_tonumber(L, index));
}

// Registry keys of the functions pushed on every protected call: only their
// addresses matter (not const, so that no two can share one).
char g_ErrorHandlerKey;
char g_GetTableKey;
char g_SetTableKey;
char g_EqualKey;
char g_NextKey;

}  // namespace

void PushCachedFunction(lua_State* L, const void* key, lua_CFunction f) {
    lua_pushlightuserdata(L, const_cast<void*>(key));
    lua_rawget(L, LUA_REGISTRYINDEX);
    // Anything else under the key (a script may reach the registry through
    // the debug library) is replaced by a new function.
    if (lua_tocfunction(L, -1) == f) return;
    lua_pop(L, 1);
    lua_pushcfunction(L, f);
    lua_pushlightuserdata(L, const_cast<void*>(key));
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

void PushErrorHandler(lua_State* L) { PushCachedFunction(L, &g_ErrorHandlerKey, &LuaState::ErrorHandler); }

int ProtectedCall(lua_State* L, int nargs, int base) {
    const int functionIndex = lua_gettop(L) - nargs;
    // A hook the script does not define: no results, and nothing to report,
    // since scripts leave out the hooks they have no use for.
    if (lua_isnil(L, functionIndex)) {
        lua_settop(L, functionIndex - 1);
        return std::max(0, lua_gettop(L) - base);
    }
    PushErrorHandler(L);
    lua_insert(L, functionIndex);
    const int status = lua_pcall(L, nargs, LUA_MULTRET, functionIndex);
    if (status != 0) lua_pop(L, 1);  // the error value (nil after the handler)
    lua_remove(L, functionIndex);
    const int results = lua_gettop(L) - base;
    return results > 0 ? results : 0;
}

void GetField(lua_State* L, int tableIndex) {
    int t = AbsIndex(L, tableIndex);
    const int keyIndex = lua_gettop(L);
    lua_pushvalue(L, t);  // the current table of the __index chain
    for (int loop = 0; loop < kMaxTagLoop; ++loop) {
        const int current = lua_gettop(L);
        if (lua_type(L, current) == LUA_TTABLE) {
            lua_pushvalue(L, keyIndex);
            lua_rawget(L, current);
            if (!lua_isnil(L, -1)) break;
            lua_pop(L, 1);
        }
        if (!PushMetaField(L, current, "__index")) {
            lua_pushnil(L);
            break;
        }
        if (lua_type(L, -1) == LUA_TTABLE) {
            lua_replace(L, current);  // follow the chain without running code
            continue;
        }
        if (lua_type(L, -1) == LUA_TFUNCTION) {
            // Called protected as Lua calls it, handler(t, key) with one
            // result: every script class reads its missing fields this way,
            // so no native body goes between to read the field again.
            const int base = lua_gettop(L) - 1;
            lua_pushvalue(L, current);
            lua_pushvalue(L, keyIndex);
            const int results = ProtectedCall(L, 2, base);
            if (results == 0) lua_pushnil(L);
            lua_settop(L, base + 1);
            break;
        }
        // Anything else Lua would index on runs protected.
        lua_pop(L, 1);
        const int base = lua_gettop(L);
        PushCachedFunction(L, &g_GetTableKey, &GetTableBody);
        lua_pushvalue(L, current);
        lua_pushvalue(L, keyIndex);
        const int results = ProtectedCall(L, 2, base);
        if (results == 0) lua_pushnil(L);
        break;
    }
    if (lua_gettop(L) == keyIndex + 1) lua_pushnil(L);  // chain too long
    // [.. key current value] -> [.. value]
    lua_replace(L, keyIndex);
    lua_settop(L, keyIndex);
}

void GetFieldByName(lua_State* L, int tableIndex, const char* name) {
    const int t = AbsIndex(L, tableIndex);
    lua_pushstring(L, name);
    GetField(L, t);
}

void SetField(lua_State* L, int tableIndex) {
    const int t = AbsIndex(L, tableIndex);
    const int valueIndex = lua_gettop(L);
    const int keyIndex = valueIndex - 1;
    if (IsBadKey(L, keyIndex)) {
        lua_settop(L, keyIndex - 1);
        return;
    }
    lua_pushvalue(L, t);
    for (int loop = 0; loop < kMaxTagLoop; ++loop) {
        const int current = lua_gettop(L);
        if (lua_type(L, current) == LUA_TTABLE) {
            lua_pushvalue(L, keyIndex);
            lua_rawget(L, current);
            const bool present = !lua_isnil(L, -1);
            lua_pop(L, 1);
            if (present || !PushMetaField(L, current, "__newindex")) {
                lua_pushvalue(L, keyIndex);
                lua_pushvalue(L, valueIndex);
                lua_rawset(L, current);
                break;
            }
        } else if (!PushMetaField(L, current, "__newindex")) {
            break;  // nothing to write into
        }
        if (lua_type(L, -1) == LUA_TTABLE) {
            lua_replace(L, current);
            continue;
        }
        lua_pop(L, 1);
        const int base = lua_gettop(L);
        PushCachedFunction(L, &g_SetTableKey, &SetTableBody);
        lua_pushvalue(L, current);
        lua_pushvalue(L, keyIndex);
        lua_pushvalue(L, valueIndex);
        ProtectedCall(L, 3, base);
        break;
    }
    lua_settop(L, keyIndex - 1);
}

bool Equal(lua_State* L, int a, int b) {
    a = AbsIndex(L, a);
    b = AbsIndex(L, b);
    if (lua_rawequal(L, a, b)) return true;
    const int type = lua_type(L, a);
    if (type != lua_type(L, b) || (type != LUA_TTABLE && type != LUA_TUSERDATA)) return false;
    const int base = lua_gettop(L);
    PushCachedFunction(L, &g_EqualKey, &EqualBody);
    lua_pushvalue(L, a);
    lua_pushvalue(L, b);
    const bool equal = ProtectedCall(L, 2, base) > 0 && lua_toboolean(L, -1);
    lua_settop(L, base);
    return equal;
}

bool Next(lua_State* L, int tableIndex) {
    const int t = AbsIndex(L, tableIndex);
    const int keyIndex = lua_gettop(L);
    PushCachedFunction(L, &g_NextKey, &NextBody);
    lua_pushvalue(L, t);
    lua_pushvalue(L, keyIndex);
    const int results = ProtectedCall(L, 2, keyIndex);
    if (results == 2) {
        lua_remove(L, keyIndex);  // [.. newKey value]
        return true;
    }
    lua_settop(L, keyIndex - 1);
    return false;
}

bool IsCallable(lua_State* L, int index, int depth) {
    index = AbsIndex(L, index);
    const int type = lua_type(L, index);
    if (type == LUA_TFUNCTION) return true;
    if (type != LUA_TTABLE || depth > 16 || !lua_getmetatable(L, index)) return false;
    GetFieldByName(L, -1, "__call");
    const bool callable = IsCallable(L, -1, depth + 1);
    lua_pop(L, 2);
    return callable;
}

}  // namespace LuaDetail
}  // namespace KX
