#pragma once
// PathFinderAStar: an A* search over the walk grid's cells with four
// neighbours, a cost for every change of direction and a random rotation of
// the neighbour order per search, so that among equally good routes a
// different one may come out each time. Costs are unsigned. The finder counts
// its searches in two generations, the open one odd and the closed one even.

#include <cstdint>

#include "source/cm/paths/PathFinder.h"

class PathFinderAStar : public PathFinder {
public:
    explicit PathFinderAStar(int turnPenalty);
    ~PathFinderAStar() override;
    // Each caller makes a finder of its own for its search.
    PathFinderAStar(const PathFinderAStar&) = delete;
    PathFinderAStar& operator=(const PathFinderAStar&) = delete;

    bool Search(Level* level, GridNode* start, GridNode* end, Path& path, int mask) override;
    // Makes the calling thread's working memory as large as a search of a
    // grid of that size needs, so that the first search does not fault it in
    // during a frame; a grid calls it when it is set up.
    static void PrepareFor(int32_t gridWidth, int32_t gridHeight);

    int32_t GetOpenGeneration() const { return m_OpenGeneration; }
    int32_t GetClosedGeneration() const { return m_ClosedGeneration; }
    // Lets a test bring the generations to the end of their range.
    void SetGenerations(int32_t open, int32_t closed) {
        m_OpenGeneration = open;
        m_ClosedGeneration = closed;
    }

private:
    struct Arrays;
    struct Query;
    static Arrays& ThreadArrays();
    class HeapWords;
    class OpenList;
    class WrappingOpenList;

    // Reads the grid into states of that word, runs the search for the
    // rotation and writes the route it found in front of the path's points.
    template <typename Word>
    bool SearchWords(const Query& query, uint32_t rotation, uint32_t mask, Path& path);
    template <typename Word, int Rotation>
    static bool Run(const Query& query);
    void NextGenerations();
    template <typename Word>
    void WriteRoute(Path& path, const Query& query) const;

    int32_t m_OpenGeneration = 1;
    int32_t m_ClosedGeneration = 2;
    int32_t m_Capacity = 0;  // the most cells this finder has searched
    int32_t m_TurnPenalty;
    GridNode* m_Start = nullptr;
    GridNode* m_End = nullptr;
    Grid* m_Grid = nullptr;
    Level* m_Level = nullptr;
};
