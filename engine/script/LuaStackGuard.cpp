#include "engine/script/LuaStackGuard.h"

#include <lua5.1/lua.hpp>

#include "engine/script/LuaState.h"

namespace KX {

LuaStackGuard::LuaStackGuard(const LuaState* state, bool restore)
    : LuaStackGuard(LuaState::GetLuaState(state), restore) {}

LuaStackGuard::LuaStackGuard(lua_State* L, bool restore)
    : m_L(L), m_SavedTop(L ? lua_gettop(L) : 0), m_Restore(restore) {}

LuaStackGuard::~LuaStackGuard() {
    if (!m_L || !m_Restore) return;
    // lua_settop cuts a higher stack and fills a lower one with nils.
    lua_settop(m_L, m_SavedTop);
}

}  // namespace KX
