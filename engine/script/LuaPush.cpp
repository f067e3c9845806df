/*
 * Pushes a native value onto the Lua stack of a given state, with one overload per kind of value.
 * Each resolves the state first and pushes nothing when there is no interpreter behind it, so a
 * caller that counts stack slots needs a usable state.
 */
#include "engine/script/LuaPush.h"

#include "engine/script/LuaInternal.h"
#include "engine/script/LuaState.h"

namespace KX {

namespace {

// A null result is what makes the overloads below do nothing.
lua_State* MainThread(LuaState* state) { return LuaState::GetLuaState(state); }

}  // namespace

void LuaPush(LuaState* state, const LuaVar& value) {
    if (lua_State* L = MainThread(state)) value.PushOn(L);
}

void LuaPush(LuaState* state, const LuaTableRef& value) {
    if (lua_State* L = MainThread(state)) LuaBinding::PushTableRef(L, value);
}

void LuaPush(LuaState* state, const LuaObject* object) {
    if (lua_State* L = MainThread(state)) LuaBinding::PushObject(L, object);
}

void LuaPush(LuaState* state, const LuaObject& object) { LuaPush(state, &object); }

void LuaPush(LuaState* state, const void* pointer) {
    if (lua_State* L = MainThread(state)) LuaBinding::PushLightUserdata(L, pointer);
}

void LuaPush(LuaState* state, bool value) {
    if (lua_State* L = MainThread(state)) lua_pushboolean(L, value);
}

void LuaPush(LuaState* state, double value) {
    if (lua_State* L = MainThread(state)) lua_pushnumber(L, value);
}

void LuaPush(LuaState* state, const char* text) {
    if (lua_State* L = MainThread(state)) LuaBinding::PushCString(L, text);
}

// The length is passed explicitly, so a zero byte inside the text does not end the Lua string
// early.
void LuaPush(LuaState* state, const utf8string& text) {
    if (lua_State* L = MainThread(state)) lua_pushlstring(L, text.c_str(), text.Bytes().size());
}

}  // namespace KX
