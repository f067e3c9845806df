/*
 * Raises a cell's counter once per held lock and lowers it only in the grid build it was raised
 * in, through copies and assignments alike.
 */
#include "source/cm/paths/GridNodeLock.h"

#include "source/cm/level/Level.h"
#include "source/cm/paths/Grid.h"

GridNodeLock::GridNodeLock(int32_t kind, int32_t x, int32_t y) : m_Kind(kind), m_X(x), m_Y(y) { Take(); }

GridNodeLock::GridNodeLock(const GridNodeLock& other) : m_Kind(other.m_Kind), m_X(other.m_X), m_Y(other.m_Y) {
    // A copy counts again for itself, but only when the other holds a cell.
    if (other.m_Node) Take();
}

GridNodeLock& GridNodeLock::operator=(const GridNodeLock& other) {
    if (this == &other) return *this;
    // Comes before the fields change, as lowering needs the old kind and coordinates.
    Drop();
    m_Kind = other.m_Kind;
    m_X = other.m_X;
    m_Y = other.m_Y;
    if (other.m_Node) Take();
    return *this;
}

GridNodeLock::~GridNodeLock() { Drop(); }

void GridNodeLock::Take() {
    Grid* grid = GetLevelGrid();
    // GetNode clamps, so an unchecked x of 12 in a grid 10 wide would count in column 9.
    if (!grid || !grid->IsValid(m_X, m_Y)) return;
    m_Node = grid->GetNode(m_X, m_Y);
    m_GridBuild = grid->GetBuild();
    m_Node->AddLock(m_Kind, 1);
}

void GridNodeLock::Drop() {
    GridNode* node = m_Node;
    m_Node = nullptr;
    if (!node) return;
    Grid* grid = GetLevelGrid();
    // Only the build counted in: a rebuilt grid may hand out its cells at the
    // addresses of the old ones.
    if (!grid || grid->GetBuild() != m_GridBuild || !grid->IsValid(m_X, m_Y)) return;
    if (grid->GetNode(m_X, m_Y) == node) node->AddLock(m_Kind, -1);
}
