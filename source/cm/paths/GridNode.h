#pragma once
// GridNode: one cell of the walk grid: its flag word and two lock counters,
// one for the locks that block it (kind 0) and one for every other kind.

#include <cstdint>

#include "engine/core/BaseObject.h"

namespace KX {
class LuaState;
}

class Grid;

// The cell flag bits. The grid only stores them; their readers give them
// their meaning.
namespace CellFlag {
constexpr uint32_t Blocked = 1;
constexpr uint32_t NoTurn = 2;
constexpr uint32_t Slow = 4;
constexpr uint32_t NoHero = 8;
constexpr uint32_t NoCustomer = 16;
constexpr uint32_t NoCorra = 32;
}  // namespace CellFlag

class GridNode : public KX::Interface {
public:
    GridNode() = default;
    ~GridNode() override = default;

    // Grid, column and row; both counters back to 0, the flags kept.
    void Init(Grid* grid, int32_t x, int32_t y);
    int32_t GetIndex() const;
    // The node at (x + dx, y + dy); null outside the grid.
    GridNode* GetNeighbour(int32_t dx, int32_t dy) const;
    // A new table {__cpp = the node's address} with the script class
    // "GridNode" as metatable.
    void PushToLua(KX::LuaState* state) const;

    Grid* GetGrid() const { return m_Grid; }
    int32_t GetX() const { return m_X; }
    int32_t GetY() const { return m_Y; }
    int32_t GetBlockLockCount() const { return m_BlockLockCount; }
    int32_t GetOtherLockCount() const { return m_OtherLockCount; }
    uint32_t GetFlags() const { return m_Flags; }
    void AddFlags(uint32_t flags);
    bool HasFlags(uint32_t mask) const { return (m_Flags & mask) != 0; }
    bool IsLocked() const { return m_BlockLockCount > 0; }
    // The flags with Blocked added while a kind-0 lock holds the cell: what
    // a walker's mask is tested against.
    uint32_t GetWalkFlags() const { return m_Flags | (m_BlockLockCount > 0 ? CellFlag::Blocked : 0u); }

    // The counter of a lock kind: kind 0 blocks, every other kind reserves.
    void AddLock(int32_t kind, int32_t change);

private:
    Grid* m_Grid = nullptr;
    int32_t m_X = 0;
    int32_t m_Y = 0;
    int32_t m_BlockLockCount = 0;
    int32_t m_OtherLockCount = 0;
    uint32_t m_Flags = 0;
};
