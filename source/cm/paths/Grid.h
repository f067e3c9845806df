#pragma once
// Grid: the level's walk grid, equal rectangular cells over the floor, each
// with a flag word from the level description and two lock counters. It is a
// sprite of the ground layer with the size of the floor it covers; it draws
// nothing, and its position plays no part in the cell arithmetic.
//
// Every build of a grid gets a number no other build ever had, so locks and
// targets can tell a rebuilt grid from the one they knew.

#include <cstdint>
#include <memory>

#include "engine/core/KXVector.h"
#include "engine/math/Point_t.h"
#include "engine/widgets/Sprite.h"
#include "source/cm/paths/GridNode.h"
#include "source/cm/paths/GridNodeLock.h"
#include "source/cm/paths/GridPoint.h"

class Level;

class Grid : public KX::Sprite {
public:
    // Where the cells of later builds live; tests replace it (for one that
    // hands the same memory out again). Cells go back where they came from.
    struct NodeAllocator {
        void* (*allocate)(int32_t count);
        void (*release)(void* memory, int32_t count);
    };
    static void SetNodeAllocator(const NodeAllocator* allocator);

    Grid();
    ~Grid() override;

    // The sprite's keys, then "gridWidth", "gridHeight", "cellWidth",
    // "cellHeight" and "offset"; rebuilds the cells.
    void Setup(const KX::LuaVar& description) override;
    // No sizes, no cells, a 0 x 0 sprite.
    void Clear();

    // Clamped into the grid; null for the empty grid.
    GridNode* GetNode(int32_t x, int32_t y);
    // Unchecked.
    GridNode* GetNodeByIndex(int32_t index) { return &m_Nodes[index]; }
    GridNode* GetNodeAt(const KX::Pointf& point);
    KX::Pointf GetCellCentre(const GridNode* node) const;
    bool IsValid(int32_t x, int32_t y) const;
    // Whether the node is one of this grid's cells (by address).
    bool Holds(const void* node) const;
    int32_t GetCount() const { return m_GridWidth * m_GridHeight; }
    int32_t GetGridWidth() const { return m_GridWidth; }
    int32_t GetGridHeight() const { return m_GridHeight; }
    int32_t GetCellWidth() const { return m_CellWidth; }
    int32_t GetCellHeight() const { return m_CellHeight; }
    const GridPoint& GetOffset() const { return m_Offset; }
    uint64_t GetBuild() const { return m_Build; }
    Level* GetLevel() const { return m_Level; }
    void SetLevel(Level* level) { m_Level = level; }

    // Every cell's walk flags (GridNode::GetWalkFlags), row by row: a search
    // reads them all, and a contiguous copy spares it a walk over the cells.
    // Null for the empty grid.
    const uint32_t* GetWalkFlags() const { return m_WalkFlags.get(); }
    // Brings a cell's copy up to date; its node calls it when its flags or
    // blocking locks change.
    void NoteWalkFlags(const GridNode& node) {
        m_WalkFlags[node.GetY() * m_GridWidth + node.GetX()] = node.GetWalkFlags();
    }

    // ORs hexadecimal flag rows into the cells.
    void ApplyFlags(const KX::LuaVar& rows);
    // One kind-0 lock for every blocked cell, row by row.
    void LockBlockedCells(KX::KXVector<GridNodeLock>& out);

    class GridFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void FreeNodes();

    Level* m_Level = nullptr;
    int32_t m_GridWidth = 0;
    int32_t m_GridHeight = 0;
    int32_t m_CellWidth = 0;
    int32_t m_CellHeight = 0;
    GridNode* m_Nodes = nullptr;
    std::unique_ptr<uint32_t[]> m_WalkFlags;
    const NodeAllocator* m_Allocator = nullptr;
    GridPoint m_Offset;
    uint64_t m_Build = 0;
};

// Registered under "Grid".
class Grid::GridFactory : public KX::FactoryFor<Grid> {};
