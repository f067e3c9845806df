#include "source/cm/paths/PathFinderAStar.h"

#include <algorithm>
#include <cstdlib>

#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "source/cm/paths/Grid.h"
#include "source/cm/paths/GridNode.h"
#include "source/cm/level/Level.h"
#include "source/cm/paths/Path.h"

namespace {

constexpr int kRotationRange = 9999;

}  // namespace

PathFinderAStar::PathFinderAStar(int turnPenalty) : m_TurnPenalty(turnPenalty) {}

PathFinderAStar::~PathFinderAStar() = default;

uint32_t PathFinderAStar::Estimate(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) const {
    const uint32_t dx = static_cast<uint32_t>(std::abs(toX - fromX));
    const uint32_t dy = static_cast<uint32_t>(std::abs(toY - fromY));
    if (dx == 0) return dy;
    if (dy == 0) return dx;
    return dx + dy + static_cast<uint32_t>(m_TurnPenalty);
}

bool PathFinderAStar::IsForbidden(const GridNode* node, int mask) const {
    if ((node->GetFlags() & static_cast<uint32_t>(mask)) != 0) return true;
    return (mask & 1) != 0 && node->GetBlockLockCount() > 0;
}

void PathFinderAStar::MakeArrays(int32_t count) {
    m_Cells.assign(static_cast<size_t>(count), Cell());
    m_Heap.assign(static_cast<size_t>(count) + 1, 0);
    m_HeapSize = 0;
    m_OpenGeneration = 1;
    m_ClosedGeneration = 2;
    m_Capacity = count;
}

void PathFinderAStar::NextGenerations() {
    // Unsigned steps: the closed generation runs through the negative range
    // and reaches 0 after 2^31 - 1 searches.
    m_OpenGeneration = static_cast<int32_t>(static_cast<uint32_t>(m_OpenGeneration) + 2u);
    m_ClosedGeneration = static_cast<int32_t>(static_cast<uint32_t>(m_ClosedGeneration) + 2u);
    if (m_OpenGeneration == 0 || m_ClosedGeneration == 0) {
        m_OpenGeneration = 1;
        m_ClosedGeneration = 2;
        for (Cell& cell : m_Cells) {
            cell.openMark = 0;
            cell.closedMark = 0;
        }
    }
}

void PathFinderAStar::Place(uint32_t position, int32_t cell) {
    m_Heap[position] = cell;
    m_Cells[static_cast<size_t>(cell)].heapPos = position;
}

void PathFinderAStar::Push(int32_t cell) {
    ++m_HeapSize;
    Place(m_HeapSize, cell);
    m_Cells[static_cast<size_t>(cell)].openMark = m_OpenGeneration;
    Rise(m_HeapSize);
}

// A new or improved cell rises above cells of equal total.
void PathFinderAStar::Rise(uint32_t position) {
    const int32_t cell = m_Heap[position];
    const uint32_t total = m_Cells[static_cast<size_t>(cell)].total;
    while (position > 1) {
        const uint32_t parent = position / 2;
        const int32_t above = m_Heap[parent];
        if (total > m_Cells[static_cast<size_t>(above)].total) break;
        Place(position, above);
        position = parent;
    }
    Place(position, cell);
}

void PathFinderAStar::Sink(uint32_t position) {
    const int32_t cell = m_Heap[position];
    const uint32_t own = m_Cells[static_cast<size_t>(cell)].total;
    for (;;) {
        const uint32_t left = position * 2;
        const uint32_t right = left + 1;
        if (left > m_HeapSize) break;
        const uint32_t leftTotal = m_Cells[static_cast<size_t>(m_Heap[left])].total;
        uint32_t choice;
        if (right <= m_HeapSize) {
            const uint32_t smaller = own < leftTotal ? position : left;
            const uint32_t smallerTotal = own < leftTotal ? own : leftTotal;
            choice = smallerTotal < m_Cells[static_cast<size_t>(m_Heap[right])].total ? smaller : right;
        } else {
            choice = leftTotal <= own ? left : position;
        }
        if (choice == position) break;
        Place(position, m_Heap[choice]);
        position = choice;
    }
    Place(position, cell);
}

int32_t PathFinderAStar::Pop() {
    const int32_t top = m_Heap[1];
    m_Heap[1] = m_Heap[m_HeapSize];
    --m_HeapSize;
    if (m_HeapSize > 0) Sink(1);
    return top;
}

void PathFinderAStar::WriteRoute(Path& path) const {
    const uint32_t estimate = Estimate(m_Start->GetX(), m_Start->GetY(), m_End->GetX(), m_End->GetY());
    const int estimated = static_cast<int>(std::min<uint32_t>(estimate, 1u << 20));
    if (path.Capacity() < estimated) path.Reserve(estimated);
    for (int32_t cell = m_End->GetIndex(); cell >= 0; cell = m_Cells[static_cast<size_t>(cell)].parent)
        path.Insert(path.begin(), m_Grid->GetCellCentre(m_Grid->GetNodeByIndex(cell)));
}

bool PathFinderAStar::Search(Level* level, GridNode* start, GridNode* end, Path& path, int mask) {
    // The start cell is never tested: a walker may always leave where it stands.
    if (!level || !start || !end || start == end || IsForbidden(end, mask)) return false;
    Grid* grid = level->GetGrid();
    if (!grid || grid->GetCount() <= 0) return false;
    m_Level = level;
    m_Start = start;
    m_End = end;
    m_Grid = grid;
    const int32_t count = grid->GetCount();
    if (count > m_Capacity) MakeArrays(count);

    const uint32_t rotation =
        static_cast<uint32_t>(KX::IntModulo(static_cast<int>(KX::Random::Get().NextBits(32)), kRotationRange));

    const int32_t width = grid->GetGridWidth();
    const int32_t height = grid->GetGridHeight();
    const int32_t endX = end->GetX();
    const int32_t endY = end->GetY();
    GridNode* const nodes = grid->GetNodeByIndex(0);
    const int32_t startIndex = start->GetIndex();
    const int32_t endIndex = end->GetIndex();
    Cell& first = m_Cells[static_cast<size_t>(startIndex)];
    first.cost = 0;
    first.estimate = Estimate(start->GetX(), start->GetY(), endX, endY);
    first.total = first.estimate;
    first.parent = -1;
    m_HeapSize = 0;
    Push(startIndex);

    bool found = false;
    while (m_HeapSize > 0) {
        const int32_t c = Pop();
        Cell& current = m_Cells[static_cast<size_t>(c)];
        current.openMark = 0;
        if (c == endIndex) {
            WriteRoute(path);
            found = true;
            break;
        }
        current.closedMark = m_ClosedGeneration;
        const int32_t x = c % width;
        const int32_t y = c / width;
        const int32_t incoming = current.parent < 0 ? 0 : c - current.parent;
        const bool forbidsTurns = c != startIndex && (nodes[c].GetFlags() & CellFlag::NoTurn) != 0;

        // In list order: up, down, left, right; -1 where the grid ends.
        const int32_t neighbours[4] = {y > 0 ? c - width : -1, y + 1 < height ? c + width : -1,
                                       x > 0 ? c - 1 : -1, x + 1 < width ? c + 1 : -1};
        for (uint32_t t = 0; t < 4; ++t) {
            const int32_t v = neighbours[(t + rotation) % 4];
            if (v < 0 || IsForbidden(&nodes[v], mask)) continue;
            Cell& next = m_Cells[static_cast<size_t>(v)];
            if (next.closedMark == m_ClosedGeneration) continue;
            const bool straight = v - c == incoming;
            if (!straight && forbidsTurns) continue;
            const uint32_t cost = current.cost + 1u + (straight ? 0u : static_cast<uint32_t>(m_TurnPenalty));
            if (next.openMark == m_OpenGeneration) {
                if (cost < next.cost) next.cost = cost;
                // A route of equal cost found later takes over the cell.
                if (cost <= next.cost) {
                    next.total = next.estimate + next.cost;
                    next.parent = c;
                    Rise(next.heapPos);
                }
            } else {
                next.cost = cost;
                next.estimate = Estimate(v % width, v / width, endX, endY);
                next.total = next.estimate + cost;
                next.parent = c;
                Push(v);
            }
        }
    }
    // Cells left in the heap keep a stale open mark; the next generation
    // makes them count as unseen.
    NextGenerations();
    return found && !path.IsEmpty();
}
