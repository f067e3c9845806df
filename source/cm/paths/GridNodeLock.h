#pragma once
// GridNodeLock: a counted hold on one cell of the current level's grid while
// an object blocks it or a character reserves it: a counter, not a mutex.
// Made, it raises the cell's counter for its kind; destroyed, it lowers it.
//
// A lock remembers the build of the grid it counted in. A grid that was
// rebuilt (or removed) in the meantime is left alone, even when its new
// cells happen to live at the old addresses.

#include <cstdint>

class GridNode;

class GridNodeLock {
public:
    GridNodeLock() = default;
    GridNodeLock(int32_t kind, int32_t x, int32_t y);
    GridNodeLock(const GridNodeLock& other);
    GridNodeLock& operator=(const GridNodeLock& other);
    ~GridNodeLock();

    int32_t GetKind() const { return m_Kind; }
    int32_t GetX() const { return m_X; }
    int32_t GetY() const { return m_Y; }
    // The cell counted in; null when the lock holds nothing.
    GridNode* GetNode() const { return m_Node; }

private:
    // Counts in the current grid's cell at (x, y), when there is one.
    void Take();
    void Drop();

    int32_t m_Kind = 0;
    int32_t m_X = 0;
    int32_t m_Y = 0;
    GridNode* m_Node = nullptr;
    uint64_t m_GridBuild = 0;
};
