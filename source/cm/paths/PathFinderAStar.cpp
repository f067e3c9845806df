#include "source/cm/paths/PathFinderAStar.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "source/cm/paths/Grid.h"
#include "source/cm/paths/GridNode.h"
#include "source/cm/level/Level.h"
#include "source/cm/paths/Path.h"

namespace {

constexpr int kRotationRange = 9999;

std::atomic<uint64_t> g_LastSerial{0};

// A blocking lock counts as bit 0 of the cell's flags: a mask that holds bit
// 0 then forbids the cell, and one that does not never looks at locks.
uint32_t WalkFlags(const GridNode& node) {
    return node.GetFlags() | (node.GetBlockLockCount() > 0 ? 1u : 0u);
}

uint32_t Estimate(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, uint32_t penalty) {
    const uint32_t dx = static_cast<uint32_t>(std::abs(toX - fromX));
    const uint32_t dy = static_cast<uint32_t>(std::abs(toY - fromY));
    // A mask rather than a choice, which the compiler would make a branch.
    return dx + dy + (penalty & (0u - static_cast<uint32_t>((dx != 0) & (dy != 0))));
}

// The heap's entries carry their cell's total, so that keeping the heap in
// order reads nothing but the heap. Both halves share one word, which moves
// as one.
struct HeapEntry {
    static HeapEntry Of(uint32_t total, int32_t cell) {
        return HeapEntry{static_cast<uint64_t>(static_cast<uint32_t>(cell)) << 32 | total};
    }
    uint32_t Total() const { return static_cast<uint32_t>(bits); }  // cost + estimate
    int32_t Cell() const { return static_cast<int32_t>(bits >> 32); }

    uint64_t bits;
};

// The sides of a cell in the order of the neighbour list: up, down, left,
// right.
constexpr int32_t kStepX[4] = {0, 0, -1, 1};
constexpr int32_t kStepY[4] = {-1, 1, 0, 0};

// What the search reads of a cell when it judges it as a neighbour.
struct CellState {
    // The open generation while the cell is in the heap, the closed
    // generation once it was expanded, or when this search may not enter it
    // (off the grid, or forbidden by the mask): both are passed over alike.
    int32_t mark;
    uint32_t cost;  // from the start, as found so far
};

// What it needs of a cell less often, kept apart so that judging
// neighbours reads denser memory.
struct CellLink {
    int32_t parent;    // the cell it was reached from; the start's is itself
    uint32_t heapPos;  // its position in the heap while it is open
};

}  // namespace

// The search's arrays, by cell of the frame: a copy of the grid with a frame
// of barred cells round it, so that a step never needs a bounds check. The
// cell of column x and row y is (y + 1) * (width + 2) + x + 1.
//
// Callers make a finder for every search, and arrays made for each finder
// cost more than the search itself: their memory goes back to the system
// with the finder and is faulted in again for the next. So the arrays outlive
// the finders, one set per thread, as large as the largest grid searched on
// it. A finder other than the one that used them last starts from cleared
// marks, as it would with arrays of its own.
struct PathFinderAStar::Arrays {
    std::unique_ptr<CellState[]> cells;
    std::unique_ptr<CellLink[]> links;
    // For this search: whether the cell may only be passed straight through.
    std::unique_ptr<uint8_t[]> noTurn;
    // The open list's binary min-heap, positions 1 .. size (position 0
    // holds nothing), with room past the end for the way down to read.
    std::unique_ptr<HeapEntry[]> heap;
    int32_t capacity = 0;
    uint64_t user = 0;  // the serial of the finder whose marks they hold

    void Fit(int32_t count) {
        if (count <= capacity) return;
        const size_t n = static_cast<size_t>(count);
        // Zeroed once: a judge reads the cost of cells it then passes over,
        // and the way down the heap reads past its end.
        cells.reset(new CellState[n]());
        links.reset(new CellLink[n]());
        noTurn.reset(new uint8_t[n]());
        heap.reset(new HeapEntry[2 * n + 4]());
        capacity = count;
    }

    void ClearMarks() {
        for (int32_t i = 0; i < capacity; ++i) cells[i].mark = 0;
    }

    // Flags and locks do not change during a search, so each cell is judged
    // once, in grid order, rather than when the search first reaches it.
    void ReadWalkable(Grid& grid, uint32_t mask, int32_t closedMark) {
        const int32_t width = grid.GetGridWidth();
        const int32_t height = grid.GetGridHeight();
        const int32_t frameWidth = width + 2;
        CellState* const frame = cells.get();
        for (int32_t i = 0; i <= frameWidth; ++i) frame[i].mark = closedMark;
        const GridNode* node = grid.GetNodeByIndex(0);
        for (int32_t y = 0; y < height; ++y) {
            const int32_t row = (y + 1) * frameWidth + 1;
            for (int32_t x = 0; x < width; ++x, ++node) {
                const uint32_t flags = WalkFlags(*node);
                // Blended by mask: a branch here would fail for every third
                // cell or so.
                const int32_t barred = -static_cast<int32_t>((flags & mask) != 0);
                frame[row + x].mark = (frame[row + x].mark & ~barred) | (closedMark & barred);
                noTurn[static_cast<size_t>(row + x)] = (flags & CellFlag::NoTurn) != 0 ? 1 : 0;
            }
            // The right edge of this row and the left edge of the next.
            frame[row + width].mark = closedMark;
            frame[row + width + 1].mark = closedMark;
        }
        for (int32_t i = (height + 1) * frameWidth; i < (height + 2) * frameWidth; ++i) frame[i].mark = closedMark;
    }
};

// One search's fixed facts, in cells of the frame.
struct PathFinderAStar::Query {
    Arrays& arrays;
    int32_t width;  // of the frame
    int32_t start;
    int32_t end;
    int32_t endX;
    int32_t endY;
    int32_t openMark;
    int32_t closedMark;
    uint32_t penalty;
};

// The open list works on local copies of the arrays and the size: stores
// into the arrays could otherwise be taken to change the list's own fields,
// which the compiler would then read again after every move.
class PathFinderAStar::OpenList {
public:
    OpenList(HeapEntry* heap, CellLink* links) : m_Heap(heap), m_Links(links) {}

    size_t Size() const { return m_Size; }

    // A new last position for an entry that rises from there.
    size_t Grow() { return ++m_Size; }
    size_t PositionOf(int32_t cell) const { return m_Links[cell].heapPos; }

    int32_t Pop() {
        const int32_t top = m_Heap[1].Cell();
        const HeapEntry last = m_Heap[m_Size];
        if (--m_Size > 0) Sink(last);
        return top;
    }

    // A new or improved cell rises above cells of equal total.
    void Rise(size_t position, HeapEntry entry) {
        while (position > 1) {
            const HeapEntry above = m_Heap[position / 2];
            if (above.Total() < entry.Total()) break;
            Place(position, above);
            position /= 2;
        }
        Place(position, entry);
    }

private:
    // The entry taken from the end sinks from the top towards the smaller
    // child, the right one when both are equal, while that child's total is
    // not above its own. The children chosen on the way down do not depend
    // on the entry, and their totals never fall, so the hole goes down that
    // way to the bottom first and the entry then rises back past the cells
    // above its own total: the same places, with one test a level instead
    // of three.
    //
    // Each level waits on the one above, so the way down is as slow as its
    // chain of steps: the children of both candidates are read before the
    // choice between them is made, and the choice picks their totals by
    // mask (as a branch it would fail half the time), which keeps reads off
    // the chain. The children of a missing child are read but never used.
    void Sink(HeapEntry entry) {
        const size_t size = m_Size;
        size_t position = 1;
        size_t child = 2;
        if (child < size) {
            uint32_t left = m_Heap[2].Total();
            uint32_t right = m_Heap[3].Total();
            for (;;) {
                const HeapEntry* const below = m_Heap + 2 * child;
                const uint32_t leftOfLeft = below[0].Total();
                const uint32_t rightOfLeft = below[1].Total();
                const uint32_t leftOfRight = below[2].Total();
                const uint32_t rightOfRight = below[3].Total();
                const bool takeRight = right <= left;
                child += takeRight ? 1u : 0u;
                Place(position, m_Heap[child]);
                position = child;
                child *= 2;
                if (child >= size) break;
                const uint32_t mask = 0u - (takeRight ? 1u : 0u);
                left = leftOfLeft ^ ((leftOfLeft ^ leftOfRight) & mask);
                right = rightOfLeft ^ ((rightOfLeft ^ rightOfRight) & mask);
            }
        }
        if (child == size) {
            Place(position, m_Heap[child]);
            position = child;
        }
        while (position > 1) {
            const HeapEntry above = m_Heap[position / 2];
            if (above.Total() <= entry.Total()) break;
            Place(position, above);
            position /= 2;
        }
        Place(position, entry);
    }

    void Place(size_t position, HeapEntry entry) {
        m_Heap[position] = entry;
        m_Links[entry.Cell()].heapPos = static_cast<uint32_t>(position);
    }

    HeapEntry* const m_Heap;
    CellLink* const m_Links;
    size_t m_Size = 0;
};

PathFinderAStar::PathFinderAStar(int turnPenalty) : m_TurnPenalty(turnPenalty), m_Serial(++g_LastSerial) {}

PathFinderAStar::~PathFinderAStar() = default;

bool PathFinderAStar::NextGenerations() {
    // Unsigned steps: the closed generation runs through the negative range
    // and reaches 0 after 2^31 - 1 searches.
    m_OpenGeneration = static_cast<int32_t>(static_cast<uint32_t>(m_OpenGeneration) + 2u);
    m_ClosedGeneration = static_cast<int32_t>(static_cast<uint32_t>(m_ClosedGeneration) + 2u);
    if (m_OpenGeneration != 0 && m_ClosedGeneration != 0) return false;
    m_OpenGeneration = 1;
    m_ClosedGeneration = 2;
    return true;
}

// The search proper, for one order of the neighbours: Rotation is the first
// side taken of up, down, left, right. Gives whether the end was reached.
template <int Rotation>
bool PathFinderAStar::Run(const Query& q) {
    CellState* const cells = q.arrays.cells.get();
    CellLink* const links = q.arrays.links.get();
    const int32_t width = q.width;
    const uint32_t penalty = q.penalty;
    const int32_t openMark = q.openMark;
    const int32_t closedMark = q.closedMark;
    const int32_t end = q.end;
    OpenList open(q.arrays.heap.get(), links);

    cells[q.start].mark = openMark;
    cells[q.start].cost = 0;
    links[q.start].parent = q.start;
    open.Rise(open.Grow(),
              HeapEntry::Of(Estimate(q.start % width, q.start / width, q.endX, q.endY, penalty), q.start));

    while (open.Size() > 0) {
        const int32_t c = open.Pop();
        CellState& current = cells[c];
        if (c == end) {
            current.mark = 0;
            return true;
        }
        current.mark = closedMark;
        const int32_t incoming = c - links[c].parent;
        const bool turnsAllowed = q.arrays.noTurn[static_cast<size_t>(c)] == 0;
        const uint32_t straightCost = current.cost + 1u;

        // The neighbours are judged without a branch, and those taken are
        // then entered in their order: whether a neighbour is taken is close
        // to a coin toss, so a branch on each would often fail.
        int32_t taken[4];
        size_t count = 0;
        const auto judge = [&](auto side) {
            constexpr int kSide = decltype(side)::value;
            const int32_t step = kStepY[kSide] * width + kStepX[kSide];
            const CellState& next = cells[c + step];
            const bool straight = step == incoming;
            const uint32_t cost = straightCost + (straight ? 0u : penalty);
            // A route of equal cost found later takes over an open cell.
            const bool take = (next.mark != closedMark) & (straight | turnsAllowed) &
                              ((next.mark != openMark) | (cost <= next.cost));
            taken[count] = kSide;
            count += take ? 1 : 0;
        };
        judge(std::integral_constant<int, Rotation & 3>());
        judge(std::integral_constant<int, (Rotation + 1) & 3>());
        judge(std::integral_constant<int, (Rotation + 2) & 3>());
        judge(std::integral_constant<int, (Rotation + 3) & 3>());
        if (count == 0) continue;
        const int32_t y = c / width;
        const int32_t x = c - y * width;
        for (size_t i = 0; i < count; ++i) {
            const int32_t side = taken[i];
            const int32_t step = kStepY[side] * width + kStepX[side];
            const int32_t v = c + step;
            CellState& next = cells[v];
            const uint32_t cost = straightCost + (step == incoming ? 0u : penalty);
            size_t position;
            if (next.mark == openMark) {
                position = links[v].heapPos;
            } else {
                position = open.Grow();
                next.mark = openMark;
            }
            next.cost = cost;
            links[v].parent = c;
            const uint32_t estimate = Estimate(x + kStepX[side], y + kStepY[side], q.endX, q.endY, penalty);
            open.Rise(position, HeapEntry::Of(estimate + cost, v));
        }
    }
    return false;
}

void PathFinderAStar::WriteRoute(Path& path, const Query& q) const {
    const CellLink* const links = q.arrays.links.get();
    int32_t length = 1;
    for (int32_t cell = q.end; cell != q.start; cell = links[cell].parent) ++length;
    // The route goes in front of whatever the path held.
    const int32_t kept = path.Count();
    path.Resize(kept + length);
    for (int32_t i = kept - 1; i >= 0; --i) path[i + length] = path[i];
    int32_t cell = q.end;
    for (int32_t i = length - 1; i >= 0; --i, cell = links[cell].parent)
        path[i] = m_Grid->GetCellCentre(m_Grid->GetNode(cell % q.width - 1, cell / q.width - 1));
}

bool PathFinderAStar::Search(Level* level, GridNode* start, GridNode* end, Path& path, int mask) {
    const uint32_t forbidden = static_cast<uint32_t>(mask);
    // The start cell is never tested: a walker may always leave where it stands.
    if (!level || !start || !end || start == end || (WalkFlags(*end) & forbidden) != 0) return false;
    Grid* grid = level->GetGrid();
    if (!grid || grid->GetCount() <= 0) return false;
    const int32_t count = grid->GetCount();
    const int64_t frameCells =
        (static_cast<int64_t>(grid->GetGridWidth()) + 2) * (static_cast<int64_t>(grid->GetGridHeight()) + 2);
    if (frameCells >= INT32_MAX) {
        KX_LOG_ERROR("A walk grid of %d x %d cells is too large for the path search; no route is found",
                     grid->GetGridWidth(), grid->GetGridHeight());
        return false;
    }
    m_Level = level;
    m_Start = start;
    m_End = end;
    m_Grid = grid;

    thread_local Arrays arrays;
    arrays.Fit(static_cast<int32_t>(frameCells));
    if (count > m_Capacity) {
        // As with arrays made anew for this grid.
        m_Capacity = count;
        m_OpenGeneration = 1;
        m_ClosedGeneration = 2;
        arrays.user = 0;
    }
    if (arrays.user != m_Serial) {
        arrays.ClearMarks();
        arrays.user = m_Serial;
    }

    // Only the rotation's remainder by 4 picks the neighbour order.
    const uint32_t rotation =
        static_cast<uint32_t>(KX::IntModulo(static_cast<int>(KX::Random::Get().NextBits(32)), kRotationRange)) % 4u;

    const int32_t width = grid->GetGridWidth() + 2;
    const auto frameCell = [width](const GridNode* node) { return (node->GetY() + 1) * width + node->GetX() + 1; };
    const Query query{arrays,          width,           frameCell(start),   frameCell(end),
                      end->GetX() + 1, end->GetY() + 1, m_OpenGeneration, m_ClosedGeneration,
                      static_cast<uint32_t>(m_TurnPenalty)};
    arrays.ReadWalkable(*grid, forbidden, m_ClosedGeneration);
    // The start never bars turns, whatever its flags.
    arrays.noTurn[static_cast<size_t>(query.start)] = 0;
    bool found = false;
    switch (rotation) {
        case 0: found = Run<0>(query); break;
        case 1: found = Run<1>(query); break;
        case 2: found = Run<2>(query); break;
        default: found = Run<3>(query); break;
    }
    if (found) WriteRoute(path, query);
    // Cells left in the heap keep a stale open mark; the next generation
    // makes them count as unseen.
    if (NextGenerations()) arrays.ClearMarks();
    return found && !path.IsEmpty();
}
