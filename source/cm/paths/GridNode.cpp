/*
 * Holds one cell's flags and lock counters and reports changes of its walk flags to the grid,
 * whose contiguous copy the path search reads.
 */
#include "source/cm/paths/GridNode.h"

#include <lua5.1/lua.hpp>

#include "engine/script/LuaStackGuard.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaVar.h"
#include "source/cm/paths/Grid.h"

void GridNode::Init(Grid* grid, int32_t x, int32_t y) {
    m_Grid = grid;
    m_X = x;
    m_Y = y;
    m_BlockLockCount = 0;
    m_OtherLockCount = 0;
}

void GridNode::AddFlags(uint32_t flags) {
    m_Flags |= flags;
    if (m_Grid) m_Grid->NoteWalkFlags(*this);
}

void GridNode::AddLock(int32_t kind, int32_t change) {
    if (kind != 0) {
        // Only kind 0 enters the walk flags, so the grid's copy needs no update here.
        m_OtherLockCount += change;
        return;
    }
    m_BlockLockCount += change;
    if (m_Grid) m_Grid->NoteWalkFlags(*this);
}

// Row by row: column 3 of row 2 in a grid 10 wide has index 23.
int32_t GridNode::GetIndex() const { return m_Y * (m_Grid ? m_Grid->GetGridWidth() : 0) + m_X; }

GridNode* GridNode::GetNeighbour(int32_t dx, int32_t dy) const {
    // GetNodeByIndex checks nothing, and GetNode would clamp to an edge cell instead of giving
    // null.
    if (!m_Grid || !m_Grid->IsValid(m_X + dx, m_Y + dy)) return nullptr;
    return m_Grid->GetNodeByIndex((m_Y + dy) * m_Grid->GetGridWidth() + m_X + dx);
}

void GridNode::PushToLua(KX::LuaState* state) const {
    lua_State* L = KX::LuaState::GetLuaState(state);
    if (!L) return;
    KX::LuaVar node = KX::LuaVar::NewTableOn(state);
    {
        KX::LuaStackGuard guard(L);
        node.PushOn(L);
        // A bare address: Lua neither owns the cell nor keeps it alive.
        lua_pushlightuserdata(L, const_cast<GridNode*>(this));
        lua_setfield(L, -2, "__cpp");
    }
    const KX::LuaVar getClass = state->GetGlobals().Get("getClass");
    const KX::LuaVar nodeClass = getClass.Call(KX::LuaVar::FromString(state, "GridNode"));
    if (nodeClass.IsTable()) node.SetMetatable(nodeClass);
    node.PushOn(L);
}
