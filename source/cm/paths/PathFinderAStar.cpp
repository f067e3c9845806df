#include "source/cm/paths/PathFinderAStar.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <type_traits>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "source/cm/level/Level.h"
#include "source/cm/paths/Grid.h"
#include "source/cm/paths/GridNode.h"
#include "source/cm/paths/Path.h"

namespace {

constexpr int kRotationRange = 9999;

uint32_t Estimate(uint32_t dx, uint32_t dy, uint32_t penalty) {
    // A mask rather than a choice, which the compiler would make a branch.
    return dx + dy + (penalty & (0u - static_cast<uint32_t>((dx != 0) & (dy != 0))));
}

uint32_t Distance(int32_t from, int32_t to) { return static_cast<uint32_t>(std::abs(to - from)); }

// A cell's way in, the low bits of its state: the step that entered it (0 to
// 3: up, down, left, right, the order of the neighbour list; kNoSide for the
// start), and kNoTurn when it may only be passed straight through.
constexpr uint32_t kNoSide = 4;
constexpr uint32_t kSideBits = 7;
constexpr uint32_t kNoTurn = 8;
constexpr int kWayBits = 4;

// A cell's state is one word: the kind in the two high bits, below them the
// cost from the start while the cell is open, or its estimate to the end
// while it is unseen, and below that its way in. The kinds are ordered so
// that one unsigned comparison of a step's key (open, new cost, no way)
// against the word tells whether the step may enter the cell: never a
// closed one, an open one only for a cost no higher than its own, an unseen
// one always. Cells this search may not enter (off the grid, or forbidden by
// the mask) are closed from the start. A closed cell keeps its way in, which
// the route is read back by.
//
// Costs are 32-bit and wrap, and a script may set a penalty large enough
// that they do; such a search keeps its costs in 64-bit words, which hold
// them whole, and follows the heap's rules step by step. Every other search
// proves its costs stay below 2^26, so that no total wraps, and keeps them
// in 32-bit words, half the memory to walk.
template <typename Word>
struct StateOf {
    static constexpr int kCostBits = sizeof(Word) == 8 ? 32 : 26;
    static constexpr Word kClosed = 0;
    static constexpr Word kOpen = Word{1} << (kCostBits + kWayBits);
    static constexpr Word kUnseen = Word{2} << (kCostBits + kWayBits);
    // Above every state: the key of a step that may enter nothing.
    static constexpr Word kBarred = ~Word{0};

    static uint32_t Cost(Word state) {
        return static_cast<uint32_t>((state >> kWayBits) & ((Word{1} << kCostBits) - 1));
    }
    // The kind (open or unseen) with a cost or estimate and no way in.
    static Word Make(Word kind, uint32_t cost) { return kind | static_cast<Word>(cost) << kWayBits; }
};

// Whether no cost of a search can reach 2^26: a cost is that of a route
// without a repeated cell, at most 1 + penalty a step, and an estimate is
// below that of the longest such route.
bool CostsFitNarrowWords(int32_t frameCells, uint32_t penalty) {
    constexpr uint64_t kLimit = uint64_t{1} << StateOf<uint32_t>::kCostBits;
    return static_cast<uint64_t>(frameCells) * (uint64_t{1} + penalty) < kLimit;
}

// a when the condition holds, else b, by mask: a choice that would fail
// about as often as it held as a branch, which the compiler would otherwise
// make of it.
template <typename T>
T Pick(bool condition, T a, T b) {
    const T mask = T{0} - static_cast<T>(condition);
    return b ^ ((a ^ b) & mask);
}

// What a heap position past the size holds: above every word of a search
// whose totals cannot wrap, as no total then reaches 2^32 - 1.
constexpr uint64_t kEmptySlot = ~uint64_t{0};

}  // namespace

// The search's arrays, by cell of the frame: a copy of the grid with a frame
// of closed cells round it, so that a step never needs a bounds check. The
// cell of column x and row y is (y + 1) * (width + 2) + x + 1.
//
// Callers make a finder for every search, and arrays made for each finder
// cost more than the search itself: their memory goes back to the system
// with the finder and is faulted in again for the next. So the arrays outlive
// the finders, one set per thread, as large as the largest grid searched on
// it. Every search reads the whole grid into them first, so nothing a
// search leaves behind is seen by the next.
struct PathFinderAStar::Arrays {
    std::unique_ptr<uint32_t[]> narrowStates;
    std::unique_ptr<uint64_t[]> wideStates;  // made when a search first needs them
    std::unique_ptr<uint32_t[]> heapPos;     // where an open cell stands in the heap
    // The open list's binary min-heap, positions 1 .. size: each
    // position's total (cost + estimate) in the high half of a word and its
    // cell in the low half, so that a move is one read and one store.
    // Position 0 holds 0, below every word, so that a cell rising back
    // stops at the top without a test of its position; every position past
    // the size holds kEmptySlot, above every word, so that the way down
    // reads a missing child without a test.
    std::unique_ptr<uint64_t[]> heap;
    size_t heapLeft = 0;  // the size the last search left the heap at
    int32_t capacity = 0;

    void Fit(int32_t count) {
        if (count <= capacity) return;
        const size_t n = static_cast<size_t>(count);
        narrowStates.reset(new uint32_t[n]());
        wideStates.reset();
        heapPos.reset(new uint32_t[n]());
        heap.reset(new uint64_t[2 * n + 4]);
        heap[0] = 0;
        std::fill(heap.get() + 1, heap.get() + 2 * n + 4, kEmptySlot);
        heapLeft = 0;
        capacity = count;
    }

    template <typename Word>
    Word* States();

    // What the last search left in the heap becomes empty slots again.
    void EmptyHeap() {
        std::fill(heap.get() + 1, heap.get() + 1 + heapLeft, kEmptySlot);
        heapLeft = 0;
    }

    // Flags and locks do not change during a search, so each cell is judged
    // once, in grid order, rather than when the search first reaches it; its
    // estimate to the end comes with it.
    template <typename Word>
    void ReadGrid(Grid& grid, uint32_t mask, const GridNode& end, uint32_t penalty) {
        using State = StateOf<Word>;
        const int32_t width = grid.GetGridWidth();
        const int32_t height = grid.GetGridHeight();
        const int32_t frameWidth = width + 2;
        // Locals: the stores into the states could otherwise be taken to
        // change the end cell's coordinates, read again for every cell.
        const int32_t endX = end.GetX();
        const int32_t endY = end.GetY();
        Word* const frame = States<Word>();
        for (int32_t i = 0; i <= frameWidth; ++i) frame[i] = State::kClosed;
        const uint32_t* cellFlags = grid.GetWalkFlags();
        for (int32_t y = 0; y < height; ++y) {
            const int32_t row = (y + 1) * frameWidth + 1;
            const uint32_t dy = Distance(y, endY);
            for (int32_t x = 0; x < width; ++x, ++cellFlags) {
                const uint32_t flags = *cellFlags;
                // Blended by mask: a branch here would fail for every third
                // cell or so.
                const Word open = static_cast<Word>((flags & mask) == 0);
                const Word noTurn = (flags & CellFlag::NoTurn) != 0 ? kNoTurn : 0;
                const Word unseen = State::Make(State::kUnseen, Estimate(Distance(x, endX), dy, penalty));
                frame[row + x] = (unseen & (0 - open)) | noTurn;
            }
            // The right edge of this row and the left edge of the next.
            frame[row + width] = State::kClosed;
            frame[row + width + 1] = State::kClosed;
        }
        for (int32_t i = (height + 1) * frameWidth; i < (height + 2) * frameWidth; ++i) frame[i] = State::kClosed;
    }
};

template <>
uint32_t* PathFinderAStar::Arrays::States<uint32_t>() {
    return narrowStates.get();
}

template <>
uint64_t* PathFinderAStar::Arrays::States<uint64_t>() {
    if (!wideStates) wideStates.reset(new uint64_t[static_cast<size_t>(capacity)]());
    return wideStates.get();
}

// One search's fixed facts, in cells of the frame.
struct PathFinderAStar::Query {
    Arrays& arrays;
    int32_t width;  // of the frame
    int32_t start;
    int32_t end;
    uint32_t startTotal;
    uint32_t penalty;
};

// The heap's words and each open cell's place in it, as both open lists
// keep them; a list leaves the heap's empty slots as the next search expects
// them. The lists work on local copies of the arrays and the size: stores
// into the arrays could otherwise be taken to change the list's own fields,
// which the compiler would then read again after every move.
class PathFinderAStar::HeapWords {
public:
    HeapWords(const HeapWords&) = delete;
    HeapWords& operator=(const HeapWords&) = delete;

    bool IsEmpty() const { return m_Size == 0; }
    int32_t Top() const { return CellOf(m_Heap[1]); }
    uint32_t TotalOf(int32_t cell) const { return TotalAt(m_Pos[cell]); }

protected:
    explicit HeapWords(Arrays& arrays) : m_Arrays(arrays), m_Heap(arrays.heap.get()), m_Pos(arrays.heapPos.get()) {
        arrays.EmptyHeap();
    }
    ~HeapWords() { m_Arrays.heapLeft = m_Size; }

    static int32_t CellOf(uint64_t entry) { return static_cast<int32_t>(static_cast<uint32_t>(entry)); }
    uint32_t TotalAt(size_t position) const { return static_cast<uint32_t>(m_Heap[position] >> 32); }

    void Place(size_t position, uint64_t entry) {
        m_Heap[position] = entry;
        m_Pos[static_cast<uint32_t>(entry)] = static_cast<uint32_t>(position);
    }

    Arrays& m_Arrays;
    uint64_t* const m_Heap;
    uint32_t* const m_Pos;
    size_t m_Size = 0;
};

class PathFinderAStar::OpenList : public HeapWords {
public:
    explicit OpenList(Arrays& arrays) : HeapWords(arrays) {}

    // An unseen cell goes in at the end; an open cell's total fell or
    // stayed, and it rises from where it stands.
    void Enter(bool unseen, uint32_t total, int32_t cell) {
        const size_t position = Pick<size_t>(unseen, m_Size + 1, m_Pos[cell]);
        m_Size += unseen ? 1 : 0;
        Rise(position, total, cell);
    }

    // Takes the top cell off. The cell taken from the end sinks from the top
    // towards the smaller child, the right one when both are equal, while
    // that child's total is not above its own. The children chosen on the
    // way down do not depend on the sinking cell, and their totals never
    // fall, so the hole goes down that way to the bottom first and the cell
    // then rises back past the cells above its own total: the same places,
    // with one test a level instead of three.
    //
    // The hole goes down the same number of levels for every size from one
    // power of two to the next, so that the loop's end is foreseen: all but
    // the last level below it have two children for sure, and the last
    // level's children are chosen like any other, an empty slot losing to
    // every cell. Each level waits on the one above, so the way down is as
    // slow as its chain of steps: the children of both candidates are read
    // before the choice between them is made, so that the choice waits on
    // no read.
    void Pop() {
        const uint64_t last = m_Heap[m_Size];
        m_Heap[m_Size] = kEmptySlot;
        const size_t size = --m_Size;
        if (size == 0) return;
        size_t position = 1;
        size_t child = 2;
        uint64_t left = m_Heap[2];
        uint64_t right = m_Heap[3];
        uint64_t aboveHole = m_Heap[0];
        // Where the candidates' children start, four times the hole's
        // position: found from the hole in one step, so that their reads
        // wait on one step less than from the doubled child.
        size_t childrenBelow = 4;
        for (int level = FloorLog2((size >> 1) | 1); level > 0; --level) {
            const uint64_t* const below = m_Heap + childrenBelow;
            uint64_t nextLeft = below[0];
            uint64_t nextRight = below[1];
            TakeRightIfNotAbove(left, right, below[2], below[3], nextLeft, nextRight, child);
            Place(position, left);
            aboveHole = left;
            position = child;
            child *= 2;
            childrenBelow = 4 * position;
            left = nextLeft;
            right = nextRight;
        }
        // The last level and the first step back up, where most cells stop,
        // are chosen by conditional moves: the cell goes into the last
        // level below a child not above it; else it stays in the hole below
        // a parent not above it; else the parent comes down into the hole
        // and the cell rises on from the parent's place. An empty slot
        // loses to every cell.
        TakeRightIfNotAbove(left, right, child);
        const uint64_t above = last | kCellBits;
        const bool stays = left > above;
        const bool rises = aboveHole > above;
        Place(position, Pick(stays, Pick(rises, aboveHole, last), left));
        position = Pick(stays, Pick(rises, position / 2, position), child);
        // Past the parents whose total is above the last cell's.
        for (; m_Heap[position / 2] > above; position /= 2) Place(position, m_Heap[position / 2]);
        Place(position, last);
    }

private:
    // A heap word's cell; with it set, a word compares above every word
    // of the same total.
    static constexpr uint64_t kCellBits = 0xffffffffu;

    // Chooses the right sibling when its total is at most the left one's:
    // then left becomes right, the next pair becomes the right one's
    // children, and child moves one to the right. As a branch the choice
    // would fail half the time, and the compiler makes a branch of it, so
    // it is made by conditional moves where they can be asked for.
    static void TakeRightIfNotAbove(uint64_t& left, uint64_t right, uint64_t rightsLeft, uint64_t rightsRight,
                                    uint64_t& nextLeft, uint64_t& nextRight, size_t& child) {
#if defined(__x86_64__) && defined(__GNUC__)
        const uint64_t leftBound = left | kCellBits;
        asm("cmpq %[right], %[bound]\n\t"
            "cmovaeq %[right], %[left]\n\t"
            "cmovaeq %[rightsLeft], %[nextLeft]\n\t"
            "cmovaeq %[rightsRight], %[nextRight]\n\t"
            "sbbq $-1, %[child]"
            : [left] "+r"(left), [nextLeft] "+r"(nextLeft), [nextRight] "+r"(nextRight), [child] "+r"(child)
            : [right] "r"(right), [bound] "r"(leftBound), [rightsLeft] "r"(rightsLeft), [rightsRight] "r"(rightsRight)
            : "cc");
#else
        const bool takeRight = right <= (left | kCellBits);
        left = takeRight ? right : left;
        nextLeft = takeRight ? rightsLeft : nextLeft;
        nextRight = takeRight ? rightsRight : nextRight;
        child += takeRight ? 1 : 0;
#endif
    }

    static void TakeRightIfNotAbove(uint64_t& left, uint64_t right, size_t& child) {
        uint64_t unused = 0;
        TakeRightIfNotAbove(left, right, 0, 0, unused, unused, child);
    }

    static int FloorLog2(size_t n) { return 63 - __builtin_clzll(n); }

    // A new or improved cell rises above cells of equal total. Where it
    // stops is close to a coin toss (most stay where they are put or go to
    // the top), and a loop that ended there would fail as often: so every
    // level up to the top is walked and chosen by conditional moves. No
    // parent's total is above its child's, so once a parent stays where it
    // is, every one above it does too: carried is what goes where the walk
    // stands if its parent stays, the cell while it still rises, else the
    // word already there, written back unchanged.
    void Rise(size_t position, uint32_t total, int32_t cell) {
        // Past the parents whose total is at least this one's.
        const uint64_t least = static_cast<uint64_t>(total) << 32;
        uint64_t carried = least | static_cast<uint32_t>(cell);
#if defined(__x86_64__) && defined(__GNUC__)
        // Two levels a turn, after one alone when their count is odd: a
        // level then needs neither its own end test nor a copy of the
        // position, and the count of levels follows the size, so the test
        // of it is foreseen. (Going on past the top to position 0 instead
        // would be right too, as its 0 never comes down, but the next Pop
        // would then wait on that store.)
        if ((FloorLog2(position) & 1) != 0) RiseOneLevel(position, carried, least);
        if (position > 1) {
            size_t parent;
            uint64_t word;
            uint64_t here;
            uint64_t cellOfHere;
            asm("1:\n\t"
                "movq %[position], %[parent]\n\t"
                "shrq %[parent]\n\t"
                "movq (%[heap],%[parent],8), %[word]\n\t"
                "movq %[carried], %[here]\n\t"
                "cmpq %[least], %[word]\n\t"
                "cmovaeq %[word], %[here]\n\t"
                "cmovbq %[word], %[carried]\n\t"
                "movq %[here], (%[heap],%[position],8)\n\t"
                "movl %k[here], %k[cellOfHere]\n\t"
                "movl %k[position], (%[pos],%[cellOfHere],4)\n\t"
                "shrq $2, %[position]\n\t"
                "movq (%[heap],%[position],8), %[word]\n\t"
                "movq %[carried], %[here]\n\t"
                "cmpq %[least], %[word]\n\t"
                "cmovaeq %[word], %[here]\n\t"
                "cmovbq %[word], %[carried]\n\t"
                "movq %[here], (%[heap],%[parent],8)\n\t"
                "movl %k[here], %k[cellOfHere]\n\t"
                "movl %k[parent], (%[pos],%[cellOfHere],4)\n\t"
                "cmpq $1, %[position]\n\t"
                "ja 1b"
                : [position] "+r"(position), [carried] "+r"(carried), [parent] "=&r"(parent), [word] "=&r"(word),
                  [here] "=&r"(here), [cellOfHere] "=&r"(cellOfHere)
                : [heap] "r"(m_Heap), [pos] "r"(m_Pos), [least] "r"(least)
                : "cc", "memory");
        }
#else
        while (position > 1) RiseOneLevel(position, carried, least);
#endif
        Place(position, carried);
    }

    // One level of Rise, with carried as there: the odd level before the
    // two-level turns, and every level where those are not built.
    void RiseOneLevel(size_t& position, uint64_t& carried, uint64_t least) {
        const size_t above = position / 2;
        const uint64_t parent = m_Heap[above];
        uint64_t here = carried;
#if defined(__x86_64__) && defined(__GNUC__)
        asm("cmpq %[least], %[parent]\n\t"
            "cmovaeq %[parent], %[here]\n\t"
            "cmovbq %[parent], %[carried]"
            : [here] "+r"(here), [carried] "+r"(carried)
            : [parent] "r"(parent), [least] "r"(least)
            : "cc");
#else
        const bool moves = parent >= least;
        here = moves ? parent : here;
        carried = moves ? carried : parent;
#endif
        Place(position, here);
        position = above;
    }
};

// The open list for searches whose totals may wrap past 2^32. A total that
// wraps can grow when a cell's cost falls, and the cell only rises, so a
// parent may then stand above its child: the shortcuts of OpenList, which
// rest on no parent ever doing so, would place cells elsewhere. So this one
// follows the rules step by step, which hold whatever the totals.
class PathFinderAStar::WrappingOpenList : public HeapWords {
public:
    explicit WrappingOpenList(Arrays& arrays) : HeapWords(arrays) {}

    void Enter(bool unseen, uint32_t total, int32_t cell) { Rise(unseen ? ++m_Size : m_Pos[cell], total, cell); }

    // The cell taken from the end sinks from the top: with two children,
    // towards the left one when the cell's total is not below it, then
    // towards the right one when that total is not below the right's; with
    // one child, towards it when its total is not above the cell's.
    void Pop() {
        const uint64_t last = m_Heap[m_Size];
        m_Heap[m_Size] = kEmptySlot;
        const size_t size = --m_Size;
        if (size == 0) return;
        const uint32_t total = static_cast<uint32_t>(last >> 32);
        size_t position = 1;
        for (;;) {
            const size_t left = 2 * position;
            size_t to = position;
            if (left + 1 <= size) {
                to = total < TotalAt(left) ? position : left;
                const uint32_t toTotal = to == position ? total : TotalAt(left);
                if (!(toTotal < TotalAt(left + 1))) to = left + 1;
            } else if (left <= size && TotalAt(left) <= total) {
                to = left;
            }
            if (to == position) break;
            Place(position, m_Heap[to]);
            position = to;
        }
        Place(position, last);
    }

private:
    // Above cells of equal total, and no further than the first parent whose
    // total is below its own.
    void Rise(size_t position, uint32_t total, int32_t cell) {
        for (; position > 1 && !(TotalAt(position / 2) < total); position /= 2) Place(position, m_Heap[position / 2]);
        Place(position, static_cast<uint64_t>(total) << 32 | static_cast<uint32_t>(cell));
    }
};

PathFinderAStar::PathFinderAStar(int turnPenalty) : m_TurnPenalty(turnPenalty) {}

PathFinderAStar::~PathFinderAStar() = default;

void PathFinderAStar::NextGenerations() {
    // Unsigned steps: the closed generation runs through the negative range
    // and reaches 0 after 2^31 - 1 searches.
    m_OpenGeneration = static_cast<int32_t>(static_cast<uint32_t>(m_OpenGeneration) + 2u);
    m_ClosedGeneration = static_cast<int32_t>(static_cast<uint32_t>(m_ClosedGeneration) + 2u);
    if (m_OpenGeneration != 0 && m_ClosedGeneration != 0) return;
    m_OpenGeneration = 1;
    m_ClosedGeneration = 2;
}

#if defined(__x86_64__)
namespace {

// Judges a cell's four neighbours at once, for narrow words: keys gets the
// step keys by side (turnKey, but straightKey on the side the cell was
// entered by), and the neighbours taken come back as bits in the rotated
// order of the list. Judged one by one, each key would be read back from
// memory and each result shifted into place, all of it ahead of the Pop.
// SSE2 compares signed only: with the top bits flipped, a signed
// comparison orders the words as an unsigned one would.
template <int Rotation>
uint32_t JudgeFour(const uint32_t* around, int32_t width, uint32_t* keys, uint32_t turnKey, uint32_t straightKey,
                   uint32_t side) {
    const __m128i flip = _mm_set1_epi32(INT32_MIN);
    const __m128i upDown = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(around[-width])),
                                              _mm_cvtsi32_si128(static_cast<int>(around[width])));
    // The left neighbour, the cell and the right neighbour lie side by side;
    // the fourth word read, two to the right, is still in the frame, and
    // goes unused.
    const __m128i row = _mm_loadu_si128(reinterpret_cast<const __m128i*>(around - 1));
    const __m128i leftRight = _mm_shuffle_epi32(row, _MM_SHUFFLE(3, 1, 2, 0));
    const __m128i there = _mm_xor_si128(_mm_unpacklo_epi64(upDown, leftRight), flip);
    const __m128i turns = _mm_set1_epi32(static_cast<int>(turnKey));
    const __m128i isStraight = _mm_cmpeq_epi32(_mm_set1_epi32(static_cast<int>(side)), _mm_setr_epi32(0, 1, 2, 3));
    const __m128i straightOnly = _mm_xor_si128(turns, _mm_set1_epi32(static_cast<int>(straightKey)));
    const __m128i key = _mm_xor_si128(turns, _mm_and_si128(straightOnly, isStraight));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(keys), key);
    const __m128i keyAbove = _mm_cmpgt_epi32(_mm_xor_si128(key, flip), there);
    const uint32_t bySide = ~static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(keyAbove))) & 0xfu;
    return ((bySide >> Rotation) | (bySide << ((4 - Rotation) & 3))) & 0xfu;
}

}  // namespace
#endif

// The search proper, for one order of the neighbours: Rotation is the first
// side taken of up, down, left, right. Gives whether the end was reached.
template <typename Word, int Rotation>
bool PathFinderAStar::Run(const Query& q) {
    using State = StateOf<Word>;
    Word* const states = q.arrays.States<Word>();
    const int32_t width = q.width;
    const uint32_t penalty = q.penalty;
    const ptrdiff_t steps[4] = {-width, width, -1, 1};
    // Only wide words may hold totals that wrap.
    using List = std::conditional_t<std::is_same<Word, uint32_t>::value, OpenList, WrappingOpenList>;
    List open(q.arrays);

    // At cost 0, whatever its flags; every step out of it turns, and it bars none.
    states[q.start] = State::kOpen | kNoSide;
    open.Enter(true, q.startTotal, q.start);

    while (!open.IsEmpty()) {
        const int32_t c = open.Top();
        const Word here = states[c];
        const uint32_t way = static_cast<uint32_t>(here) & (kSideBits | kNoTurn);
        const uint32_t side = way & kSideBits;
        // What a step's state becomes, by side: (open, its cost), and a cell
        // is entered when that is no higher than the cell's state. A turn
        // out of a cell that bars turns can enter nothing. Position 4 is the
        // start's own side, which no step takes.
        const uint32_t straightCost = State::Cost(here) + 1u;
        const Word turnKey = (way & kNoTurn) == 0 ? State::Make(State::kOpen, straightCost + penalty) : State::kBarred;
        const Word straightKey = State::Make(State::kOpen, straightCost);

        // The neighbours are judged before the top is taken off and without
        // a branch, as whether one is taken is close to a coin toss: the
        // branches that enter them then wait on nothing but the judgement,
        // and the slow way down the heap runs meanwhile. A route of equal
        // cost found later takes over an open cell.
        const Word* const around = states + c;
        Word keys[5];
        uint32_t taken = 0;
#if defined(__x86_64__)
        if constexpr (std::is_same<Word, uint32_t>::value) {
            taken = JudgeFour<Rotation>(around, width, keys, turnKey, straightKey, side);
        } else
#endif
        {
            keys[0] = keys[1] = keys[2] = keys[3] = turnKey;
            keys[side] = straightKey;
            const auto judge = [&](auto order) {
                constexpr int kSide = (Rotation + decltype(order)::value) & 3;
                taken |= (keys[kSide] <= around[steps[kSide]] ? 1u : 0u) << decltype(order)::value;
            };
            judge(std::integral_constant<int, 0>());
            judge(std::integral_constant<int, 1>());
            judge(std::integral_constant<int, 2>());
            judge(std::integral_constant<int, 3>());
        }

        open.Pop();
        if (c == q.end) return true;
        states[c] = State::kClosed | way;

        // The neighbours taken, in the list's order. Whether a step turns is
        // chosen without a branch: either way would fail about as often as
        // it held. Nine cells in ten a step enters are unseen, so that one
        // is a branch: chosen by mask, every entry would wait on the reads
        // of an open cell's place and total in the heap.
        for (; taken != 0; taken &= taken - 1) {
            const uint32_t t = static_cast<uint32_t>(__builtin_ctz(taken));
            const uint32_t kSide = (Rotation + t) & 3;
            const int32_t v = c + static_cast<int32_t>(steps[kSide]);
            const Word state = states[v];
            const Word key = keys[kSide];
            // The cost bits hold an unseen cell's estimate and an open cell's
            // cost: its total follows from either. For an unseen cell both
            // kinds are known, so taking them off the words' sum leaves the
            // 32-bit total above the way in (which a key lacks, so nothing
            // carries out of it) in fewer steps than taking each cost out.
            if (__builtin_expect(state >= State::kUnseen, 1)) {
                const Word sum = state + key - (State::kUnseen + State::kOpen);
                open.Enter(true, static_cast<uint32_t>(sum >> kWayBits), v);
            } else {
                open.Enter(false, open.TotalOf(v) - State::Cost(state) + State::Cost(key), v);
            }
            states[v] = key | (state & kNoTurn) | kSide;
        }
    }
    return false;
}

template <typename Word>
bool PathFinderAStar::SearchWords(const Query& q, uint32_t rotation, uint32_t mask, Path& path) {
    q.arrays.ReadGrid<Word>(*m_Grid, mask, *m_End, q.penalty);
    bool found = false;
    switch (rotation) {
        case 0: found = Run<Word, 0>(q); break;
        case 1: found = Run<Word, 1>(q); break;
        case 2: found = Run<Word, 2>(q); break;
        default: found = Run<Word, 3>(q); break;
    }
    if (found) WriteRoute<Word>(path, q);
    return found;
}

template <typename Word>
void PathFinderAStar::WriteRoute(Path& path, const Query& q) const {
    const Word* const states = q.arrays.States<Word>();
    const int32_t steps[4] = {-q.width, q.width, -1, 1};
    const auto parent = [&](int32_t cell) { return cell - steps[states[cell] & kSideBits]; };
    int32_t length = 1;
    for (int32_t cell = q.end; cell != q.start; cell = parent(cell)) ++length;
    // The route goes in front of whatever the path held.
    const int32_t kept = path.Count();
    path.Resize(kept + length);
    for (int32_t i = kept - 1; i >= 0; --i) path[i + length] = path[i];
    int32_t cell = q.end;
    for (int32_t i = length - 1;; --i) {
        path[i] = m_Grid->GetCellCentre(m_Grid->GetNode(cell % q.width - 1, cell / q.width - 1));
        if (i == 0) break;
        cell = parent(cell);
    }
}

PathFinderAStar::Arrays& PathFinderAStar::ThreadArrays() {
    thread_local Arrays arrays;
    return arrays;
}

void PathFinderAStar::PrepareFor(int32_t gridWidth, int32_t gridHeight) {
    const int64_t frameCells = (static_cast<int64_t>(gridWidth) + 2) * (static_cast<int64_t>(gridHeight) + 2);
    if (gridWidth < 1 || gridHeight < 1 || frameCells >= INT32_MAX) return;
    ThreadArrays().Fit(static_cast<int32_t>(frameCells));
}

bool PathFinderAStar::Search(Level* level, GridNode* start, GridNode* end, Path& path, int mask) {
    const uint32_t forbidden = static_cast<uint32_t>(mask);
    // The start cell is never tested: a walker may always leave where it stands.
    if (!level || !start || !end || start == end || (end->GetWalkFlags() & forbidden) != 0) return false;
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

    Arrays& arrays = ThreadArrays();
    arrays.Fit(static_cast<int32_t>(frameCells));
    if (count > m_Capacity) {
        // As with arrays made anew for this grid.
        m_Capacity = count;
        m_OpenGeneration = 1;
        m_ClosedGeneration = 2;
    }

    // Only the rotation's remainder by 4 picks the neighbour order.
    const uint32_t rotation =
        static_cast<uint32_t>(KX::IntModulo(static_cast<int>(KX::Random::Get().NextBits(32)), kRotationRange)) % 4u;

    const uint32_t penalty = static_cast<uint32_t>(m_TurnPenalty);
    const int32_t width = grid->GetGridWidth() + 2;
    const auto frameCell = [width](const GridNode* node) { return (node->GetY() + 1) * width + node->GetX() + 1; };
    const Query query{arrays,
                      width,
                      frameCell(start),
                      frameCell(end),
                      Estimate(Distance(start->GetX(), end->GetX()), Distance(start->GetY(), end->GetY()), penalty),
                      penalty};
    const bool found = CostsFitNarrowWords(static_cast<int32_t>(frameCells), penalty)
                           ? SearchWords<uint32_t>(query, rotation, forbidden, path)
                           : SearchWords<uint64_t>(query, rotation, forbidden, path);
    NextGenerations();
    return found && !path.IsEmpty();
}
