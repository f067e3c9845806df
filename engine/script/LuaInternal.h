#pragma once
// Stack helpers shared by the Lua binding's own files (not for callers outside
// engine/script). Each one does what the interpreter's ordinary operation does,
// but never lets a Lua error unwind through native code: a plain table without
// a metatable is read and written raw (the same result, at raw speed), and
// anything that may run a metamethod runs inside a protected call whose errors
// go to the state's message handler and count as nil.

#include <lua5.1/lua.hpp>

namespace KX {
namespace LuaDetail {

inline int AbsIndex(lua_State* L, int index) {
    return (index > 0 || index <= LUA_REGISTRYINDEX) ? index : lua_gettop(L) + index + 1;
}

// Stack: [.. key] -> [.. value]: value = t[key] with the ordinary read.
void GetField(lua_State* L, int tableIndex);
// Stack: [.. key value] -> [..]: t[key] = value with the ordinary write. A nil
// or NaN key, and a value that cannot be indexed, write nothing.
void SetField(lua_State* L, int tableIndex);
// Pushes t[name] (ordinary read).
void GetFieldByName(lua_State* L, int tableIndex, const char* name);
// The interpreter's equality (metamethods apply) without letting errors through.
bool Equal(lua_State* L, int a, int b);
// Stack: [.. key] -> [.. key value] or [..] at the end; false at the end and
// when the key is not one of the table's keys any more.
bool Next(lua_State* L, int tableIndex);

// Pushes f as a Lua function made once per interpreter and kept in its
// registry under key (the address of a static object of the caller), so that
// hot paths push it without allocating a new closure on every call.
void PushCachedFunction(lua_State* L, const void* key, lua_CFunction f);
// Pushes the state's message handler (LuaState::ErrorHandler), made once.
void PushErrorHandler(lua_State* L);

// Calls the function below the top nargs values with the state's message
// handler. Returns the number of results left above base (the function's
// slot): 0 when the call failed. A nil function is not called: no results and
// no report (a hook left out is no error).
int ProtectedCall(lua_State* L, int nargs, int base);

// Whether Lua would call the value: a function, or a table (or userdata) whose
// metatable's "__call" is itself callable.
bool IsCallable(lua_State* L, int index, int depth = 0);

}  // namespace LuaDetail
}  // namespace KX
