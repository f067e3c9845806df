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

bool IsForbidden(const GridNode& node, uint32_t mask) {
    if ((node.GetFlags() & mask) != 0) return true;
    return (mask & 1u) != 0 && node.GetBlockLockCount() > 0;
}

}  // namespace

PathFinderAStar::PathFinderAStar(int turnPenalty) : m_TurnPenalty(turnPenalty) {}

PathFinderAStar::~PathFinderAStar() = default;

uint32_t PathFinderAStar::Estimate(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, uint32_t penalty) {
    const uint32_t dx = static_cast<uint32_t>(std::abs(toX - fromX));
    const uint32_t dy = static_cast<uint32_t>(std::abs(toY - fromY));
    if (dx == 0) return dy;
    if (dy == 0) return dx;
    return dx + dy + penalty;
}

void PathFinderAStar::MakeArrays(int32_t count) {
    // Only the marks need a value: every other field is written before it is read.
    m_Cells.reset(new Cell[static_cast<size_t>(count)]);
    for (int32_t i = 0; i < count; ++i) m_Cells[i].mark = 0;
    m_Heap.reset(new HeapEntry[static_cast<size_t>(count) + 1]);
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
        for (int32_t i = 0; i < m_Capacity; ++i) m_Cells[i].mark = 0;
    }
}

// The open list works on local copies of the arrays and the size: stores
// into the arrays could otherwise be taken to change the finder's own fields,
// which the compiler would then read again after every move.
class PathFinderAStar::OpenList {
public:
    OpenList(HeapEntry* heap, Cell* cells) : m_Heap(heap), m_Cells(cells) {}

    uint32_t Size() const { return m_Size; }

    void Push(HeapEntry entry) { Rise(++m_Size, entry); }

    int32_t Pop() {
        const int32_t top = m_Heap[1].cell;
        const HeapEntry last = m_Heap[m_Size];
        if (--m_Size > 0) Sink(last);
        return top;
    }

    // A new or improved cell rises above cells of equal total.
    void Rise(uint32_t position, HeapEntry entry) {
        while (position > 1) {
            const uint32_t parent = position / 2;
            const HeapEntry above = m_Heap[parent];
            if (above.total < entry.total) break;
            Place(position, above);
            position = parent;
        }
        Place(position, entry);
    }

private:
    // The entry taken from the end sinks from the top towards the smaller
    // child, the right one when both are equal, while that child's total is
    // not above its own. (This is the rule "the cell itself when below the
    // left child, else the left child; then that one when below the right
    // child, else the right child" with the cases folded together.)
    void Sink(HeapEntry entry) {
        uint32_t position = 1;
        for (;;) {
            const uint32_t left = position * 2;
            if (left > m_Size) break;
            const uint32_t child = left + (left < m_Size && !(m_Heap[left].total < m_Heap[left + 1].total) ? 1u : 0u);
            const HeapEntry below = m_Heap[child];
            if (below.total > entry.total) break;
            Place(position, below);
            position = child;
        }
        Place(position, entry);
    }

    void Place(uint32_t position, const HeapEntry& entry) {
        m_Heap[position] = entry;
        m_Cells[entry.cell].heapPos = position;
    }

    HeapEntry* const m_Heap;
    Cell* const m_Cells;
    uint32_t m_Size = 0;
};

void PathFinderAStar::WriteRoute(Path& path) const {
    const uint32_t estimate = Estimate(m_Start->GetX(), m_Start->GetY(), m_End->GetX(), m_End->GetY(),
                                       static_cast<uint32_t>(m_TurnPenalty));
    const int estimated = static_cast<int>(std::min<uint32_t>(estimate, 1u << 20));
    if (path.Capacity() < estimated) path.Reserve(estimated);
    for (int32_t cell = m_End->GetIndex(); cell >= 0; cell = m_Cells[cell].parent)
        path.Insert(path.begin(), m_Grid->GetCellCentre(m_Grid->GetNodeByIndex(cell)));
}

bool PathFinderAStar::Search(Level* level, GridNode* start, GridNode* end, Path& path, int mask) {
    const uint32_t forbidden = static_cast<uint32_t>(mask);
    // The start cell is never tested: a walker may always leave where it stands.
    if (!level || !start || !end || start == end || IsForbidden(*end, forbidden)) return false;
    Grid* grid = level->GetGrid();
    if (!grid || grid->GetCount() <= 0) return false;
    m_Level = level;
    m_Start = start;
    m_End = end;
    m_Grid = grid;
    const int32_t count = grid->GetCount();
    if (count > m_Capacity) MakeArrays(count);

    // Only the rotation's remainder by 4 picks the neighbour order.
    const uint32_t rotation =
        static_cast<uint32_t>(KX::IntModulo(static_cast<int>(KX::Random::Get().NextBits(32)), kRotationRange)) % 4u;

    const int32_t width = grid->GetGridWidth();
    const int32_t height = grid->GetGridHeight();
    const int32_t endX = end->GetX();
    const int32_t endY = end->GetY();
    const GridNode* const nodes = grid->GetNodeByIndex(0);
    const int32_t startIndex = start->GetIndex();
    const int32_t endIndex = end->GetIndex();
    const int32_t openMark = m_OpenGeneration;
    const int32_t closedMark = m_ClosedGeneration;
    const uint32_t penalty = static_cast<uint32_t>(m_TurnPenalty);
    const auto estimate = [penalty, endX, endY](int32_t x, int32_t y) { return Estimate(x, y, endX, endY, penalty); };
    Cell* const cells = m_Cells.get();
    OpenList open(m_Heap.get(), cells);
    Cell& first = cells[startIndex];
    first.cost = 0;
    first.parent = -1;
    first.mark = openMark;
    open.Push(HeapEntry{estimate(start->GetX(), start->GetY()), startIndex});

    // The neighbours in list order: up, down, left, right.
    const int32_t stepX[4] = {0, 0, -1, 1};
    const int32_t stepY[4] = {-1, 1, 0, 0};
    bool found = false;
    while (open.Size() > 0) {
        const int32_t c = open.Pop();
        Cell& current = cells[c];
        if (c == endIndex) {
            current.mark = 0;
            WriteRoute(path);
            found = true;
            break;
        }
        current.mark = closedMark;
        const int32_t x = c % width;
        const int32_t y = c / width;
        const int32_t incoming = current.parent < 0 ? 0 : c - current.parent;
        const bool forbidsTurns = c != startIndex && (nodes[c].GetFlags() & CellFlag::NoTurn) != 0;
        const uint32_t currentCost = current.cost;

        for (uint32_t t = 0; t < 4; ++t) {
            const uint32_t side = (t + rotation) & 3u;
            const int32_t vx = x + stepX[side];
            const int32_t vy = y + stepY[side];
            if (static_cast<uint32_t>(vx) >= static_cast<uint32_t>(width) ||
                static_cast<uint32_t>(vy) >= static_cast<uint32_t>(height))
                continue;
            const int32_t v = c + stepY[side] * width + stepX[side];
            Cell& next = cells[v];
            const int32_t mark = next.mark;
            if (mark == closedMark) continue;
            const bool isOpen = mark == openMark;
            // Flags and locks do not change during a search: a cell found
            // forbidden once counts as closed for the rest of it.
            if (!isOpen && IsForbidden(nodes[v], forbidden)) {
                next.mark = closedMark;
                continue;
            }
            const bool straight = v - c == incoming;
            if (!straight && forbidsTurns) continue;
            const uint32_t cost = currentCost + 1u + (straight ? 0u : penalty);
            if (isOpen) {
                if (cost < next.cost) next.cost = cost;
                // A route of equal cost found later takes over the cell.
                if (cost <= next.cost) {
                    next.parent = c;
                    open.Rise(next.heapPos, HeapEntry{estimate(vx, vy) + next.cost, v});
                }
            } else {
                next.cost = cost;
                next.parent = c;
                next.mark = openMark;
                open.Push(HeapEntry{estimate(vx, vy) + cost, v});
            }
        }
    }
    // Cells left in the heap keep a stale open mark; the next generation
    // makes them count as unseen.
    NextGenerations();
    return found && !path.IsEmpty();
}
