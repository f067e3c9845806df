/*
 * Finds a route between two grid cells with A*, where each step costs 1 and each change of
 * direction adds a penalty. Search keeps its per-cell data in arrays indexed by cell, and a binary
 * heap hands it the open cell with the lowest total. The arrays survive from one search to the
 * next: generation numbers, advanced after each search, tell current marks from old ones. When the
 * end cell is popped, WriteRoute follows the parent links back to the start.
 */
#include "source/cm/PathFinderAStar.h"

#include <algorithm>
#include <cstdlib>

#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "source/cm/Grid.h"
#include "source/cm/GridNode.h"
#include "source/cm/Level.h"
#include "source/cm/Path.h"

namespace {

// Neighbour offsets in list order: up, down, left, right.
constexpr int kNeighbourOffsets[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
constexpr int kRotationRange = 9999;

}  // namespace

PathFinderAStar::PathFinderAStar(int turnPenalty) : m_TurnPenalty(turnPenalty) {}

PathFinderAStar::~PathFinderAStar() = default;

// Counts the steps along both axes, plus one turn when the cells share neither row nor column,
// since such a route must bend at least once. With offsets 3 and 4 and a penalty of 2 the estimate
// is 9.
uint32_t PathFinderAStar::Estimate(const GridNode* from, const GridNode* to) const {
    const int dx = std::abs(to->GetX() - from->GetX());
    const int dy = std::abs(to->GetY() - from->GetY());
    if (dx == 0) return static_cast<uint32_t>(dy);
    if (dy == 0) return static_cast<uint32_t>(dx);
    return static_cast<uint32_t>(dx) + static_cast<uint32_t>(dy) + static_cast<uint32_t>(m_TurnPenalty);
}

bool PathFinderAStar::IsForbidden(const GridNode* node, int mask) const {
    if ((node->GetFlags() & static_cast<uint32_t>(mask)) != 0) return true;
    // The lowest mask bit also rules out cells with a block lock, even when their flags do not
    // match the mask.
    return (mask & 1) != 0 && node->GetBlockLockCount() > 0;
}

void PathFinderAStar::MakeArrays(int32_t count) {
    const size_t n = static_cast<size_t>(count);
    m_Cost.assign(n, 0);
    m_Estimate.assign(n, 0);
    m_Total.assign(n, 0);
    m_Parent.assign(n, -1);
    m_HeapPos.assign(n, 0);
    m_OpenMark.assign(n, 0);
    m_ClosedMark.assign(n, 0);
    // Heap positions start at 1, so that the parent of a position is half of it. Slot 0 stays
    // unused and accounts for the extra element.
    m_Heap.assign(n + 1, 0);
    m_HeapSize = 0;
    // Marks of 0 match neither generation, so each cell starts out as unseen.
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
        std::fill(m_OpenMark.begin(), m_OpenMark.end(), 0);
        std::fill(m_ClosedMark.begin(), m_ClosedMark.end(), 0);
    }
}

// Every heap write goes through here so that m_HeapPos stays in step with m_Heap. Search relies on
// it to find a cell whose total has changed.
void PathFinderAStar::Place(uint32_t position, int32_t cell) {
    m_Heap[position] = cell;
    m_HeapPos[static_cast<size_t>(cell)] = position;
}

// The cell's total must be set before the call, because Rise compares it. A cell is pushed at most
// once per search, so the heap cannot outgrow its array.
void PathFinderAStar::Push(int32_t cell) {
    ++m_HeapSize;
    Place(m_HeapSize, cell);
    m_OpenMark[static_cast<size_t>(cell)] = m_OpenGeneration;
    Rise(m_HeapSize);
}

// A new or improved cell rises above cells of equal total.
void PathFinderAStar::Rise(uint32_t position) {
    while (position > 1) {
        const uint32_t parent = position / 2;
        const int32_t cell = m_Heap[position];
        const int32_t above = m_Heap[parent];
        if (m_Total[static_cast<size_t>(cell)] > m_Total[static_cast<size_t>(above)]) break;
        Place(parent, cell);
        Place(position, above);
        position = parent;
    }
}

// Moves a cell down until both children have larger totals. Ties go to a child, and to the right
// one if both are equal: with 5 in all three places the cell changes places with the right child.
void PathFinderAStar::Sink(uint32_t position) {
    for (;;) {
        const uint32_t left = position * 2;
        const uint32_t right = left + 1;
        if (left > m_HeapSize) return;
        const int32_t cell = m_Heap[position];
        const uint32_t own = m_Total[static_cast<size_t>(cell)];
        const uint32_t leftTotal = m_Total[static_cast<size_t>(m_Heap[left])];
        uint32_t choice;
        if (right <= m_HeapSize) {
            const uint32_t smaller = own < leftTotal ? position : left;
            const uint32_t smallerTotal = own < leftTotal ? own : leftTotal;
            choice = smallerTotal < m_Total[static_cast<size_t>(m_Heap[right])] ? smaller : right;
        } else {
            choice = leftTotal <= own ? left : position;
        }
        if (choice == position) return;
        const int32_t below = m_Heap[choice];
        Place(choice, cell);
        Place(position, below);
        position = choice;
    }
}

// Needs a heap that is not empty. The last cell fills the gap at the top and sinks to its place;
// when only one cell was left, it is rewritten in place and the size drops to 0.
int32_t PathFinderAStar::Pop() {
    const int32_t top = m_Heap[1];
    Place(1, m_Heap[m_HeapSize]);
    --m_HeapSize;
    if (m_HeapSize > 0) Sink(1);
    return top;
}

void PathFinderAStar::WriteRoute(Path& path) const {
    const int estimated = static_cast<int>(std::min<uint32_t>(Estimate(m_Start, m_End), 1u << 20));
    if (path.Capacity() < estimated) path.Reserve(estimated);
    // The parent links run from end to start, so each cell centre is inserted at the front. The
    // start's parent of -1 ends the loop.
    for (int32_t cell = m_End->GetIndex(); cell >= 0; cell = m_Parent[static_cast<size_t>(cell)])
        path.Insert(path.begin(), m_Grid->GetCellCentre(m_Grid->GetNodeByIndex(cell)));
}

bool PathFinderAStar::Search(Level* level, GridNode* start, GridNode* end, Path& path, int mask) {
    // The start cell is never tested: a walker may always leave where it stands.
    if (!level || !start || !end || start == end || IsForbidden(end, mask)) return false;
    Grid* grid = level->GetGrid();
    if (!grid) return false;
    m_Level = level;
    m_Start = start;
    m_End = end;
    m_Grid = grid;
    const int32_t count = grid->GetCount();
    // The arrays only grow; a smaller grid uses the front part of them.
    if (count > m_Capacity) MakeArrays(count);

    // Drawn once per search, this shifts the order in which neighbours are tried, and with it the
    // choice between routes of equal cost. A rotation of 6 starts at index 2: left, right, up,
    // down.
    const uint32_t rotation =
        static_cast<uint32_t>(KX::IntModulo(static_cast<int>(KX::Random::Get().NextBits(32)), kRotationRange));

    const int32_t startIndex = start->GetIndex();
    const int32_t endIndex = end->GetIndex();
    const size_t s = static_cast<size_t>(startIndex);
    m_Cost[s] = 0;
    m_Estimate[s] = Estimate(start, end);
    m_Total[s] = m_Estimate[s];
    m_Parent[s] = -1;
    m_HeapSize = 0;
    Push(startIndex);

    bool found = false;
    while (m_HeapSize > 0) {
        const int32_t c = Pop();
        const size_t ci = static_cast<size_t>(c);
        m_OpenMark[ci] = 0;
        if (c == endIndex) {
            WriteRoute(path);
            found = true;
            break;
        }
        m_ClosedMark[ci] = m_ClosedGeneration;
        GridNode* node = grid->GetNodeByIndex(c);
        // The step into the cell, as an index difference. With parent 12 and cell 13 it is 1, so
        // neighbour 14 counts as straight on. The start has no incoming step, so its neighbours
        // all pay the turn penalty alike, which favours none of them.
        const int32_t incoming = m_Parent[ci] < 0 ? 0 : c - m_Parent[ci];
        const bool forbidsTurns = c != startIndex && (node->GetFlags() & CellFlag::NoTurn) != 0;

        GridNode* neighbours[4];
        for (int i = 0; i < 4; ++i) neighbours[i] = node->GetNeighbour(kNeighbourOffsets[i][0], kNeighbourOffsets[i][1]);
        for (uint32_t t = 0; t < 4; ++t) {
            GridNode* v = neighbours[(t + rotation) % 4];
            if (!v || IsForbidden(v, mask)) continue;
            const int32_t vIndex = v->GetIndex();
            const size_t vi = static_cast<size_t>(vIndex);
            // A closed cell keeps its cost and parent for the rest of the search.
            if (m_ClosedMark[vi] == m_ClosedGeneration) continue;
            const bool straight = vIndex - c == incoming;
            if (!straight && forbidsTurns) continue;
            // With a cost of 5 so far and a penalty of 3, going straight on costs 6 and turning
            // costs 9.
            const uint32_t cost = m_Cost[ci] + 1u + (straight ? 0u : static_cast<uint32_t>(m_TurnPenalty));
            if (m_OpenMark[vi] == m_OpenGeneration) {
                // After an improvement both costs are equal, so the next test lets improvements
                // and ties through alike.
                if (cost < m_Cost[vi]) m_Cost[vi] = cost;
                // A route of equal cost found later takes over the cell.
                if (cost <= m_Cost[vi]) {
                    m_Total[vi] = m_Estimate[vi] + m_Cost[vi];
                    m_Parent[vi] = c;
                    // The total has not grown, so the cell can only have to move up, never down.
                    Rise(m_HeapPos[vi]);
                }
            } else {
                m_Cost[vi] = cost;
                m_Estimate[vi] = Estimate(v, end);
                m_Total[vi] = m_Estimate[vi] + cost;
                m_Parent[vi] = c;
                Push(vIndex);
            }
        }
    }
    // Cells left in the heap keep a stale open mark; the next generation
    // makes them count as unseen.
    NextGenerations();
    return found && !path.IsEmpty();
}
