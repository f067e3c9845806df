#pragma once
// A scope that gives the Lua stack back the height it had when the scope began:
// a higher stack is cut back, a lower one is filled with nils. Every raw use of
// the Lua stack in the engine sits inside one, so no value outlives the call
// that pushed it.

struct lua_State;

namespace KX {

class LuaState;

class LuaStackGuard {
public:
    explicit LuaStackGuard(const LuaState* state, bool restore = true);
    explicit LuaStackGuard(lua_State* L, bool restore = true);
    ~LuaStackGuard();

    LuaStackGuard(const LuaStackGuard&) = delete;
    LuaStackGuard& operator=(const LuaStackGuard&) = delete;

    // The interpreter, or null when the state has none (then the guard does nothing).
    lua_State* L() const { return m_L; }
    int SavedTop() const { return m_SavedTop; }
    // Keeps the stack as it is when the scope ends (for pushes that hand a value on).
    void Release() { m_Restore = false; }

private:
    lua_State* m_L;
    int m_SavedTop;
    bool m_Restore;
};

}  // namespace KX
