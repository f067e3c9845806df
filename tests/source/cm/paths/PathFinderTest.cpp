// The grid path search: seeded routes, the start cell never tested, masks,
// locks and no-turn cells, optimal costs against a plain Dijkstra, routes
// against a literal reading of the rules and against recorded ones, and the
// generations at the end of their range.

#include "source/cm/paths/PathFinderAStar.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <queue>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "source/cm/level/Level.h"
#include "source/cm/paths/Grid.h"
#include "source/cm/paths/GridNode.h"
#include "source/cm/paths/Path.h"
#include "source/cm/paths/Target.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

constexpr int kCell = 10;
constexpr int kPenalty = 10;

class PathFinderTest : public ::testing::Test {
protected:
    PathFinderTest() : level(world.MakeLevel()) {}
    ~PathFinderTest() override { ReleaseLevel(level); }

    Grid* MakeGrid(int width, int height) {
        KX::LuaVar description =
            world.Run("return { class = 'Grid', cellWidth = " + std::to_string(kCell) +
                      ", cellHeight = " + std::to_string(kCell) + ", gridWidth = " + std::to_string(width) +
                      ", gridHeight = " + std::to_string(height) + " }");
        level->CreateGrid(description);
        return level->GetGrid();
    }

    static KX::Pointf Centre(int x, int y) { return {x * kCell + kCell * 0.5f, y * kCell + kCell * 0.5f}; }

    // Moves and direction segments of a route of cell centres.
    static std::pair<int, int> MovesAndSegments(const Path& path) {
        int moves = 0, segments = 0;
        float lastDx = 0, lastDy = 0;
        for (int i = 1; i < path.Count(); ++i) {
            const float dx = path[i].x - path[i - 1].x, dy = path[i].y - path[i - 1].y;
            ++moves;
            if (i == 1 || dx != lastDx || dy != lastDy) ++segments;
            lastDx = dx;
            lastDy = dy;
        }
        return {moves, segments};
    }

    LevelTest::LevelWorld world;
    KX::SmartPtr<Level> level;
};

TEST_F(PathFinderTest, AnOpenGridGivesNineCellsWithOneTurnInBothOrientations) {
    MakeGrid(8, 6);
    std::set<bool> rowFirst;
    for (uint64_t seed = 1; seed <= 16; ++seed) {
        KX::Random::Seed(seed);
        PathFinderAStar finder(kPenalty);
        Path path;
        ASSERT_TRUE(finder.FindPath(level.Get(), Target(KX::Pointf{3.0f, 2.0f}), Target(Centre(5, 3)), path, 1));
        ASSERT_EQ(path.Count(), 9);
        EXPECT_EQ(path[0].x, 3.0f);  // the exact start, not its cell's centre
        EXPECT_EQ(path[0].y, 2.0f);
        path[0] = Centre(0, 0);
        EXPECT_EQ(MovesAndSegments(path).second, 2);  // one turn
        rowFirst.insert(path[1].y == Centre(0, 0).y);
    }
    EXPECT_EQ(rowFirst.size(), 2u);
}

TEST_F(PathFinderTest, TargetsCellsMasksAndLocks) {
    Grid* grid = MakeGrid(6, 3);
    KX::Random::Seed(7);
    PathFinderAStar finder(kPenalty);
    auto find = [&](KX::Pointf from, KX::Pointf to, int mask) {
        Path path;
        return finder.FindPath(level.Get(), Target(from), Target(to), path, mask);
    };
    // Two points of one cell: no route.
    EXPECT_FALSE(find({1, 1}, {8, 8}, 1));
    // A blocked end cell stops a walker that minds blocking, not one that does not.
    grid->GetNode(5, 1)->AddFlags(CellFlag::Blocked);
    EXPECT_FALSE(find(Centre(0, 1), Centre(5, 1), 1));
    EXPECT_TRUE(find(Centre(0, 1), Centre(5, 1), 0));
    // A blocked start cell can always be left.
    EXPECT_TRUE(find(Centre(5, 1), Centre(0, 1), 1));
    // A wall of blocking locks across the grid: no way round for the walker.
    for (int y = 0; y < 3; ++y) grid->GetNode(2, y)->AddLock(0, 1);
    EXPECT_FALSE(find(Centre(0, 1), Centre(4, 1), 1));
    EXPECT_TRUE(find(Centre(0, 1), Centre(4, 1), 0));
    // Reserving locks never matter.
    for (int y = 0; y < 3; ++y) grid->GetNode(2, y)->AddLock(0, -1);
    grid->GetNode(2, 1)->AddLock(2, 1);
    Path straight;
    ASSERT_TRUE(finder.FindPath(level.Get(), Target(Centre(0, 1)), Target(KX::Pointf{42.5f, 13.5f}), straight, 1));
    EXPECT_EQ(straight.Count(), 5);
    EXPECT_EQ(straight[4].x, 42.0f);  // the end's rounded point, halves to even
    EXPECT_EQ(straight[4].y, 14.0f);
}

TEST_F(PathFinderTest, NoTurnCellsArePassedStraightOnly) {
    // A corridor of no-turn cells along row 1; the end lies below its middle.
    Grid* grid = MakeGrid(7, 3);
    for (int x = 1; x <= 5; ++x) grid->GetNode(x, 1)->AddFlags(CellFlag::NoTurn);
    for (int x = 0; x < 7; ++x) {
        grid->GetNode(x, 0)->AddFlags(CellFlag::Blocked);
        if (x != 3) grid->GetNode(x, 2)->AddFlags(CellFlag::Blocked);
    }
    KX::Random::Seed(3);
    PathFinderAStar finder(kPenalty);
    Path path;
    EXPECT_FALSE(finder.Search(level.Get(), grid->GetNode(0, 1), grid->GetNode(3, 2), path, 1));
    EXPECT_TRUE(finder.Search(level.Get(), grid->GetNode(0, 1), grid->GetNode(6, 1), path, 1));
    // A walker standing on a no-turn cell may leave it in any direction.
    Path down;
    ASSERT_TRUE(finder.Search(level.Get(), grid->GetNode(3, 1), grid->GetNode(3, 2), down, 1));
    EXPECT_EQ(down.Count(), 2);
}

// The cheapest cost under the search's rules, by a plain Dijkstra over
// (cell, direction it was entered by) states.
uint32_t CheapestCost(Grid* grid, GridNode* start, GridNode* end, int mask, int penalty) {
    auto forbidden = [&](GridNode* n) {
        return (n->GetFlags() & static_cast<uint32_t>(mask)) != 0 || ((mask & 1) && n->GetBlockLockCount() > 0);
    };
    if (start == end || forbidden(end)) return UINT_MAX;
    const int dirs[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    const int n = grid->GetCount();
    std::vector<std::array<uint32_t, 5>> best(static_cast<size_t>(n));
    for (auto& b : best) b.fill(UINT_MAX);
    using Item = std::tuple<uint32_t, int, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    best[static_cast<size_t>(start->GetIndex())][4] = 0;
    open.push({0, start->GetIndex(), 4});
    while (!open.empty()) {
        auto [cost, cell, in] = open.top();
        open.pop();
        if (cost != best[static_cast<size_t>(cell)][static_cast<size_t>(in)]) continue;
        GridNode* node = grid->GetNodeByIndex(cell);
        if (node == end) return cost;
        const bool noTurn = node != start && (node->GetFlags() & CellFlag::NoTurn);
        for (int d = 0; d < 4; ++d) {
            GridNode* v = node->GetNeighbour(dirs[d][0], dirs[d][1]);
            if (!v || forbidden(v)) continue;
            const bool straight = d == in;
            if (!straight && noTurn) continue;
            const uint32_t next = cost + 1 + (straight ? 0 : static_cast<uint32_t>(penalty));
            uint32_t& slot = best[static_cast<size_t>(v->GetIndex())][static_cast<size_t>(d)];
            if (next < slot) {
                slot = next;
                open.push({next, v->GetIndex(), d});
            }
        }
    }
    return UINT_MAX;
}

uint32_t RouteCost(Grid* grid, const Path& path, int penalty) {
    uint32_t cost = 0;
    int lastDx = 2, lastDy = 2;
    for (int i = 1; i < path.Count(); ++i) {
        const int dx = grid->GetNodeAt(path[i])->GetX() - grid->GetNodeAt(path[i - 1])->GetX();
        const int dy = grid->GetNodeAt(path[i])->GetY() - grid->GetNodeAt(path[i - 1])->GetY();
        cost += 1 + ((dx != lastDx || dy != lastDy) ? static_cast<uint32_t>(penalty) : 0u);
        lastDx = dx;
        lastDy = dy;
    }
    return cost;
}

// Every step goes to a neighbour and enters no forbidden cell.
bool IsWalkable(Grid* grid, const Path& path, int mask) {
    for (int i = 1; i < path.Count(); ++i) {
        GridNode* from = grid->GetNodeAt(path[i - 1]);
        GridNode* to = grid->GetNodeAt(path[i]);
        if (std::abs(to->GetX() - from->GetX()) + std::abs(to->GetY() - from->GetY()) != 1) return false;
        if ((to->GetFlags() & static_cast<uint32_t>(mask)) || ((mask & 1) && to->GetBlockLockCount() > 0)) return false;
    }
    return true;
}

// Random 20 x 20 grids with blocked and hero-barred cells, blocking locks and
// several masks, searched by one finder so that its arrays are reused.
// Without a turn penalty the search must find the cheapest route exactly.
// With one it closes each cell once, by the direction it was first settled
// from, so a route may cost more than the cheapest; it must still find a
// route exactly when there is one, walk it legally and never cost less.
TEST_F(PathFinderTest, RoutesAgainstAPlainDijkstraOnRandomGrids) {
    KX::Random::Seed(2024);
    KX::Rand maze(99);
    const int masks[] = {0, 1, 3, 1 | 8, 1 | 16};
    for (int penalty : {0, kPenalty}) {
        SCOPED_TRACE(penalty);
        PathFinderAStar finder(penalty);
        int compared = 0;
        for (int round = 0; round < 500; ++round) {
            Grid* grid = MakeGrid(20, 20);  // fresh cells for every round
            for (int i = 0; i < grid->GetCount(); ++i) {
                GridNode* node = grid->GetNodeByIndex(i);
                const uint32_t roll = maze.NextBits(8);
                if (roll < 60)
                    node->AddFlags(CellFlag::Blocked);
                else if (roll < 75)
                    node->AddFlags(CellFlag::NoHero);
                else if (roll < 85)
                    node->AddLock(0, 1);
            }
            GridNode* start = grid->GetNodeByIndex(static_cast<int>(maze.NextBits(16) % 400));
            GridNode* end = grid->GetNodeByIndex(static_cast<int>(maze.NextBits(16) % 400));
            const int mask = masks[maze.NextBits(8) % 5];
            Path path;
            const bool found = finder.Search(level.Get(), start, end, path, mask);
            const uint32_t cheapest = CheapestCost(grid, start, end, mask, penalty);
            ASSERT_EQ(found, cheapest != UINT_MAX) << "round " << round;
            if (!found) continue;
            ++compared;
            ASSERT_TRUE(IsWalkable(grid, path, mask)) << "round " << round;
            const uint32_t cost = RouteCost(grid, path, penalty);
            if (penalty == 0) {
                ASSERT_EQ(cost, cheapest) << "round " << round;
            } else {
                ASSERT_GE(cost, cheapest) << "round " << round;
            }
        }
        EXPECT_GT(compared, 200);
    }
}

// The search's rules read literally, one array per quantity and nothing
// kept between searches: what the finder must give, route for route.
class LiteralSearch {
public:
    explicit LiteralSearch(int penalty) : m_Penalty(static_cast<uint32_t>(penalty)) {}

    bool Search(Grid* grid, GridNode* start, GridNode* end, Path& path, int mask) {
        if (start == end || Forbidden(end, mask)) return false;
        const size_t n = static_cast<size_t>(grid->GetCount());
        m_Cost.assign(n, 0);
        m_Estimate.assign(n, 0);
        m_Total.assign(n, 0);
        m_Parent.assign(n, -1);
        m_HeapPos.assign(n, 0);
        m_Heap.assign(n + 1, 0);
        m_Open.assign(n, false);
        m_Closed.assign(n, false);
        m_Size = 0;
        const uint32_t r = static_cast<uint32_t>(KX::IntModulo(static_cast<int>(KX::Random::Get().NextBits(32)), 9999));
        const int s = start->GetIndex();
        m_Estimate[s] = m_Total[s] = Estimate(start, end);
        Push(s);
        const int offsets[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
        bool first = true;
        while (m_Size > 0) {
            const int c = Pop();
            m_Open[c] = false;
            GridNode* node = grid->GetNodeByIndex(c);
            if (node == end) {
                for (int cell = c; cell >= 0; cell = m_Parent[cell])
                    path.Insert(path.begin(), grid->GetCellCentre(grid->GetNodeByIndex(cell)));
                return true;
            }
            m_Closed[c] = true;
            const int incoming = m_Parent[c] < 0 ? 0 : c - m_Parent[c];
            const bool noTurn = !first && (node->GetFlags() & CellFlag::NoTurn);
            first = false;
            for (uint32_t t = 0; t < 4; ++t) {
                const int* offset = offsets[(t + r) % 4];
                GridNode* next = node->GetNeighbour(offset[0], offset[1]);
                if (!next || Forbidden(next, mask) || m_Closed[next->GetIndex()]) continue;
                const int v = next->GetIndex();
                const bool straight = v - c == incoming;
                if (!straight && noTurn) continue;
                const uint32_t cost = m_Cost[c] + 1 + (straight ? 0 : m_Penalty);
                if (m_Open[v]) {
                    if (cost < m_Cost[v]) m_Cost[v] = cost;
                    if (cost <= m_Cost[v]) {
                        m_Total[v] = m_Estimate[v] + m_Cost[v];
                        m_Parent[v] = c;
                        Rise(m_HeapPos[v]);
                    }
                } else {
                    m_Cost[v] = cost;
                    m_Estimate[v] = Estimate(next, end);
                    m_Total[v] = m_Estimate[v] + cost;
                    m_Parent[v] = c;
                    Push(v);
                }
            }
        }
        return false;
    }

private:
    static bool Forbidden(GridNode* n, int mask) {
        return (n->GetFlags() & static_cast<uint32_t>(mask)) != 0 || ((mask & 1) && n->GetBlockLockCount() > 0);
    }
    uint32_t Estimate(GridNode* a, GridNode* b) const {
        const uint32_t dx = static_cast<uint32_t>(std::abs(a->GetX() - b->GetX()));
        const uint32_t dy = static_cast<uint32_t>(std::abs(a->GetY() - b->GetY()));
        return dx == 0 ? dy : dy == 0 ? dx : dx + dy + m_Penalty;
    }
    void Swap(size_t a, size_t b) {
        std::swap(m_Heap[a], m_Heap[b]);
        m_HeapPos[m_Heap[a]] = a;
        m_HeapPos[m_Heap[b]] = b;
    }
    void Push(int cell) {
        m_Open[cell] = true;
        m_Heap[++m_Size] = cell;
        m_HeapPos[cell] = m_Size;
        Rise(m_Size);
    }
    void Rise(size_t p) {
        while (p > 1 && !(m_Total[m_Heap[p / 2]] < m_Total[m_Heap[p]])) {
            Swap(p, p / 2);
            p /= 2;
        }
    }
    int Pop() {
        const int top = m_Heap[1];
        m_Heap[1] = m_Heap[m_Size];
        m_HeapPos[m_Heap[1]] = 1;
        --m_Size;
        for (size_t p = 1;;) {
            const size_t l = 2 * p, rt = 2 * p + 1;
            size_t to = p;
            if (rt <= m_Size) {
                const size_t m = m_Total[m_Heap[p]] < m_Total[m_Heap[l]] ? p : l;
                to = m_Total[m_Heap[m]] < m_Total[m_Heap[rt]] ? m : rt;
            } else if (l <= m_Size && m_Total[m_Heap[l]] <= m_Total[m_Heap[p]]) {
                to = l;
            }
            if (to == p) break;
            Swap(p, to);
            p = to;
        }
        return top;
    }

    uint32_t m_Penalty;
    std::vector<uint32_t> m_Cost, m_Estimate, m_Total;
    std::vector<int> m_Parent, m_Heap;
    std::vector<size_t> m_HeapPos;
    std::vector<bool> m_Open, m_Closed;
    size_t m_Size = 0;
};

::testing::AssertionResult SameRoute(const Path& path, const Path& expected) {
    if (path.Count() != expected.Count())
        return ::testing::AssertionFailure() << path.Count() << " points where " << expected.Count() << " were due";
    for (int i = 0; i < path.Count(); ++i) {
        if (path[i].x != expected[i].x || path[i].y != expected[i].y)
            return ::testing::AssertionFailure()
                   << "point " << i << " is (" << path[i].x << ", " << path[i].y << ") where (" << expected[i].x << ", "
                   << expected[i].y << ") was due";
    }
    return ::testing::AssertionSuccess();
}

// Random grids of every shape up to 60 x 60 (one column, one row, large
// enough for deep heaps) with blocked, barred and no-turn cells and both
// kinds of lock, searched with every mask the callers use and penalties
// from none to one that dwarfs the moves. One finder serves each penalty,
// so its arrays and generations carry over from search to search; both
// searches draw the same rotation.
TEST_F(PathFinderTest, RoutesMatchALiteralReadingOfTheRulesOnRandomGrids) {
    KX::Rand maze(4242);
    const int masks[] = {0, 1, 3, 1 | 8, 1 | 16, 1 | 32};
    for (int penalty : {0, 1, kPenalty, 1000}) {
        SCOPED_TRACE(penalty);
        PathFinderAStar finder(penalty);
        LiteralSearch literal(penalty);
        for (int round = 0; round < 300; ++round) {
            const int width = 1 + static_cast<int>(maze.NextBits(16) % (round % 10 == 0 ? 60 : 24));
            const int height = 1 + static_cast<int>(maze.NextBits(16) % (round % 10 == 0 ? 60 : 24));
            Grid* grid = MakeGrid(width, height);
            for (int i = 0; i < grid->GetCount(); ++i) {
                GridNode* node = grid->GetNodeByIndex(i);
                const uint32_t roll = maze.NextBits(8);
                if (roll < 50)
                    node->AddFlags(CellFlag::Blocked);
                else if (roll < 75)
                    node->AddFlags(CellFlag::NoTurn);
                else if (roll < 85)
                    node->AddFlags(CellFlag::NoHero | CellFlag::NoCorra);
                else if (roll < 95)
                    node->AddLock(0, 1);
                else if (roll < 105)
                    node->AddLock(2, 1);
            }
            const int count = grid->GetCount();
            GridNode* start = grid->GetNodeByIndex(static_cast<int>(maze.NextBits(16) % count));
            GridNode* end = grid->GetNodeByIndex(static_cast<int>(maze.NextBits(16) % count));
            const int mask = masks[maze.NextBits(8) % 6];
            const uint64_t seed = maze.NextBits(32);
            KX::Random::Seed(seed);
            Path expected;
            const bool expectFound = literal.Search(grid, start, end, expected, mask);
            KX::Random::Seed(seed);
            Path path;
            ASSERT_EQ(finder.Search(level.Get(), start, end, path, mask), expectFound) << "round " << round;
            ASSERT_TRUE(SameRoute(path, expected)) << "round " << round;
        }
    }
}

// Penalties a script may set so large that costs pass what a 32-bit state
// holds or wrap past 2^32, where the costs are compared as they wrap; and
// ones whose searches keep 32-bit states on small grids but not on large
// ones, up to the limit that proves the costs fit, where a route of a few
// turns already costs more than a 32-bit state holds.
TEST_F(PathFinderTest, RoutesWithHugePenaltiesMatchTheLiteralReading) {
    KX::Rand maze(515);
    for (int penalty : {300000, 1 << 21, 1 << 23, 3 << 23, 1 << 25, 1 << 28, -1, 0x7fffffff}) {
        SCOPED_TRACE(penalty);
        PathFinderAStar finder(penalty);
        LiteralSearch literal(penalty);
        for (int round = 0; round < 100; ++round) {
            const int width = 1 + static_cast<int>(maze.NextBits(16) % (round % 4 == 0 ? 60 : 20));
            const int height = 1 + static_cast<int>(maze.NextBits(16) % (round % 4 == 0 ? 60 : 20));
            Grid* grid = MakeGrid(width, height);
            for (int i = 0; i < grid->GetCount(); ++i) {
                const uint32_t roll = maze.NextBits(8);
                if (roll < 50)
                    grid->GetNodeByIndex(i)->AddFlags(CellFlag::Blocked);
                else if (roll < 75)
                    grid->GetNodeByIndex(i)->AddFlags(CellFlag::NoTurn);
            }
            const int count = grid->GetCount();
            GridNode* start = grid->GetNodeByIndex(static_cast<int>(maze.NextBits(16) % count));
            GridNode* end = grid->GetNodeByIndex(static_cast<int>(maze.NextBits(16) % count));
            const uint64_t seed = maze.NextBits(32);
            KX::Random::Seed(seed);
            Path expected;
            const bool expectFound = literal.Search(grid, start, end, expected, 1);
            KX::Random::Seed(seed);
            Path path;
            ASSERT_EQ(finder.Search(level.Get(), start, end, path, 1), expectFound) << "round " << round;
            ASSERT_TRUE(SameRoute(path, expected)) << "round " << round;
        }
    }
}

// The benchmark's size of grid, 256 x 192 with about a third of its cells
// blocked and a few barring turns or locked, searched corner to corner and
// between random cells. The finders take turns: a new one for each search as
// the callers make them, and one kept throughout, so each search starts from
// arrays another finder has just used.
TEST_F(PathFinderTest, RoutesOnALargeGridMatchTheLiteralReadingWhicheverFinderSearches) {
    Grid* grid = MakeGrid(256, 192);
    KX::Rand maze(1234);
    const int last = grid->GetCount() - 1;
    for (int i = 1; i < last; ++i) {  // the two corners stay open
        GridNode* node = grid->GetNodeByIndex(i);
        const uint32_t roll = maze.NextBits(8);
        if (roll < 72)
            node->AddFlags(CellFlag::Blocked);
        else if (roll < 80)
            node->AddFlags(CellFlag::NoTurn);
        else if (roll < 84)
            node->AddLock(0, 1);
    }
    GridNode* corners[2] = {grid->GetNodeByIndex(0), grid->GetNodeByIndex(last)};
    PathFinderAStar kept(kPenalty);
    LiteralSearch literal(kPenalty);
    int found = 0;
    for (int round = 0; round < 16; ++round) {
        GridNode* start = grid->GetNodeByIndex(static_cast<int>(maze.NextBits(16) % (last + 1)));
        GridNode* end = grid->GetNodeByIndex(static_cast<int>(maze.NextBits(16) % (last + 1)));
        if (round < 4) {
            start = corners[round % 2];
            end = corners[1 - round % 2];
        }
        const int mask = round % 4 == 3 ? 0 : 1;
        const uint64_t seed = maze.NextBits(32);
        KX::Random::Seed(seed);
        Path expected;
        const bool expectFound = literal.Search(grid, start, end, expected, mask);
        found += expectFound ? 1 : 0;
        KX::Random::Seed(seed);
        PathFinderAStar fresh(kPenalty);
        PathFinderAStar& finder = round % 2 == 0 ? fresh : kept;
        Path path;
        ASSERT_EQ(finder.Search(level.Get(), start, end, path, mask), expectFound) << "round " << round;
        ASSERT_TRUE(SameRoute(path, expected)) << "round " << round;
    }
    EXPECT_GT(found, 8);
}

// The cells of a route as one number: a 64-bit FNV-1a over the cell indices
// in walking order.
uint64_t RouteDigest(Grid* grid, const Path& path) {
    uint64_t digest = 14695981039346656037ull;
    for (int i = 0; i < path.Count(); ++i) {
        digest ^= static_cast<uint64_t>(grid->GetNodeAt(path[i])->GetIndex());
        digest *= 1099511628211ull;
    }
    return digest;
}

// One recorded search: the finder's penalty, the walker's mask, the seed that
// draws the neighbour order, the two cells, and the route's length and digest
// (both 0 for no route).
struct RecordedRoute {
    int penalty;
    int mask;
    uint64_t rotationSeed;
    int start;
    int end;
    int points;
    uint64_t digest;
};

// Routes the finder gave before its open list was rebuilt for speed, recorded
// as a digest of their cells. Among equally good routes the heap's order of
// ties picks one, so a finder that breaks a tie differently gives other cells
// here.
class RecordedRoutesTest : public PathFinderTest {
protected:
    template <size_t N>
    void Replay(Grid* grid, const RecordedRoute (&routes)[N]) {
        for (const RecordedRoute& r : routes) {
            SCOPED_TRACE(testing::Message() << "penalty " << r.penalty << ", mask " << r.mask << ", seed "
                                            << r.rotationSeed << ", cells " << r.start << " to " << r.end);
            KX::Random::Seed(r.rotationSeed);
            PathFinderAStar finder(r.penalty);
            Path path;
            const bool found =
                finder.Search(level.Get(), grid->GetNodeByIndex(r.start), grid->GetNodeByIndex(r.end), path, r.mask);
            EXPECT_EQ(found ? path.Count() : 0, r.points);
            EXPECT_EQ(found ? RouteDigest(grid, path) : 0u, r.digest);
        }
    }
};

// The benchmark's grid, a third of its cells blocked: corner to corner, as
// the benchmark searches, and between open cells across it.
TEST_F(RecordedRoutesTest, OnTheBenchmarkGrid) {
    Grid* grid = MakeGrid(256, 192);
    KX::Rand maze(1234);
    const int last = grid->GetCount() - 1;
    for (int i = 1; i < last; ++i)
        if (maze.NextFloat() < 0.3f) grid->GetNodeByIndex(i)->AddFlags(CellFlag::Blocked);
    const RecordedRoute routes[] = {
        {kPenalty, 1, 1, 0, 49151, 473, 0xc921f16a50f2acb3ull},
        {kPenalty, 1, 2, 0, 49151, 473, 0xc921f16a50f2acb3ull},
        {kPenalty, 1, 3, 40096, 32040, 170, 0x034d13e1ee8edd66ull},
        {kPenalty, 1, 4, 30266, 29399, 216, 0x684b5faa667534cfull},
        {kPenalty, 1, 5, 28020, 45725, 0, 0},
        {kPenalty, 1, 6, 168, 18203, 243, 0x761e693e6ad3445bull},
        {kPenalty, 1, 7, 22658, 652, 113, 0x52825697fb8e32b3ull},
        {kPenalty, 1, 8, 30305, 47941, 116, 0x52e86335d6281f51ull},
        {kPenalty, 1, 9, 8916, 20845, 183, 0x7cd9a9a9eaf0e9a3ull},
        {kPenalty, 1, 10, 21285, 8773, 144, 0x14a7e37d23de1f4cull},
    };
    Replay(grid, routes);
}

// Few obstacles, so many routes cost the same and the order of ties decides
// almost every step.
TEST_F(RecordedRoutesTest, OnAnOpenGrid) {
    Grid* grid = MakeGrid(40, 30);
    KX::Rand maze(9);
    for (int i = 0; i < grid->GetCount(); ++i)
        if (maze.NextBits(8) < 26) grid->GetNodeByIndex(i)->AddFlags(CellFlag::Blocked);
    const RecordedRoute routes[] = {
        {0, 1, 1, 43, 702, 36, 0xf06de88c47b08373ull},
        {0, 1, 2, 695, 1068, 23, 0x987fee2f14150d38ull},
        {0, 1, 3, 43, 844, 24, 0xf23888dd20088bf7ull},
        {0, 1, 4, 42, 1057, 0, 0},
        {0, 1, 5, 818, 511, 22, 0xe77dc1d1b25ae417ull},
        {0, 1, 6, 1075, 803, 0, 0},
        {kPenalty, 1, 1, 433, 13, 31, 0xfac272ce9eba6b3aull},
        {kPenalty, 1, 2, 51, 78, 0, 0},
        {kPenalty, 1, 3, 825, 701, 8, 0x013ea45fe529a151ull},
        {kPenalty, 1, 4, 856, 836, 24, 0x9e8cf246a20e13b5ull},
        {kPenalty, 1, 5, 1059, 665, 0, 0},
        {kPenalty, 1, 6, 917, 830, 10, 0x6daf6f439cfa614full},
    };
    Replay(grid, routes);
}

// Blocked, no-turn and barred cells and both kinds of lock, with the masks
// the callers use and penalties from none to one that dwarfs the moves.
TEST_F(RecordedRoutesTest, OnAGridWithEveryKindOfCell) {
    Grid* grid = MakeGrid(48, 32);
    KX::Rand maze(77);
    for (int i = 0; i < grid->GetCount(); ++i) {
        GridNode* node = grid->GetNodeByIndex(i);
        const uint32_t roll = maze.NextBits(8);
        if (roll < 38)
            node->AddFlags(CellFlag::Blocked);
        else if (roll < 58)
            node->AddFlags(CellFlag::NoTurn);
        else if (roll < 68)
            node->AddFlags(CellFlag::NoHero);
        else if (roll < 78)
            node->AddLock(0, 1);
        else if (roll < 88)
            node->AddLock(2, 1);
    }
    const RecordedRoute routes[] = {
        {0, 0, 1, 45, 231, 11, 0x2e6450ebbe2166ddull},
        {0, 0, 2, 108, 1493, 37, 0xfbd4c11cc1f5d404ull},
        {0, 1, 1, 614, 987, 20, 0x2f79ce03122cdd11ull},
        {0, 1, 2, 166, 133, 21, 0x8158a6b241e75cd0ull},
        {0, 9, 1, 936, 790, 6, 0x5586337873ebcb42ull},
        {0, 9, 2, 158, 305, 13, 0x9ca8a0e7befe53f6ull},
        {1, 0, 1, 377, 855, 13, 0x0e2480e667cfe3afull},
        {1, 0, 2, 1394, 1114, 15, 0x68d05d889eaea5a5ull},
        {1, 1, 1, 453, 1333, 37, 0xb6543ac8989f8cd6ull},
        {1, 1, 2, 1017, 1383, 0, 0},
        {1, 9, 1, 1140, 1124, 0, 0},
        {1, 9, 2, 934, 1037, 10, 0x4d527e4365eaa224ull},
        {10, 0, 1, 69, 1488, 52, 0xba524516871f9dd2ull},
        {10, 0, 2, 1255, 1252, 4, 0x46aab0dfc91da841ull},
        {10, 1, 1, 230, 653, 21, 0x9040411fa2398eb6ull},
        {10, 1, 2, 1149, 1357, 44, 0x291b608bdbf513f1ull},
        {10, 9, 1, 1504, 1071, 15, 0xedc10c63bbbae32dull},
        {10, 9, 2, 86, 369, 14, 0x486c82f6298d7db3ull},
        {1000, 0, 1, 574, 974, 42, 0x67cd2e4a04bf91fdull},
        {1000, 0, 2, 1247, 770, 55, 0x47f7296107259437ull},
        {1000, 1, 1, 281, 250, 0, 0},
        {1000, 1, 2, 1458, 188, 54, 0xe10f3099a5b45224ull},
        {1000, 9, 1, 183, 1224, 38, 0xaf98fe1a6cc07e35ull},
        {1000, 9, 2, 601, 453, 10, 0xf9183c227f98e190ull},
    };
    Replay(grid, routes);
}

TEST_F(PathFinderTest, GenerationsResetCleanlyAtTheEndOfTheirRange) {
    Grid* grid = MakeGrid(10, 1);  // one way only: a stale mark would close it
    KX::Random::Seed(5);
    PathFinderAStar finder(kPenalty);
    Path first;
    // Marks of generation 2 from this first search stay in the arrays.
    ASSERT_TRUE(finder.Search(level.Get(), grid->GetNode(0, 0), grid->GetNode(9, 0), first, 1));
    EXPECT_EQ(finder.GetOpenGeneration(), 3);
    EXPECT_EQ(finder.GetClosedGeneration(), 4);
    // The state after 2^31 - 2 searches: the next one brings the closed generation to 0.
    finder.SetGenerations(-3, -2);
    // A shorter search: the cells beyond its end keep the first search's marks.
    Path last;
    ASSERT_TRUE(finder.Search(level.Get(), grid->GetNode(0, 0), grid->GetNode(3, 0), last, 1));
    EXPECT_EQ(finder.GetOpenGeneration(), 1);
    EXPECT_EQ(finder.GetClosedGeneration(), 2);
    // Back at generation 2, stale marks would close cells this search never saw.
    Path again;
    ASSERT_TRUE(finder.Search(level.Get(), grid->GetNode(0, 0), grid->GetNode(9, 0), again, 1));
    EXPECT_EQ(again.Count(), 10);
}

}  // namespace
