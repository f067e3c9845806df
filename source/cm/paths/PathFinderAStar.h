#pragma once
// PathFinderAStar: an A* search over the walk grid's cells with four
// neighbours, a cost for every change of direction and a random rotation of
// the neighbour order per search, so that among equally good routes a
// different one may come out each time. Costs are unsigned. The per-cell
// arrays are kept between searches; generation marks stand in for clearing
// them.

#include <cstdint>
#include <vector>

#include "source/cm/paths/PathFinder.h"

class PathFinderAStar : public PathFinder {
public:
    explicit PathFinderAStar(int turnPenalty);
    ~PathFinderAStar() override;

    bool Search(Level* level, GridNode* start, GridNode* end, Path& path, int mask) override;

    int32_t GetOpenGeneration() const { return m_OpenGeneration; }
    int32_t GetClosedGeneration() const { return m_ClosedGeneration; }
    // Lets a test bring the generations to the end of their range.
    void SetGenerations(int32_t open, int32_t closed) {
        m_OpenGeneration = open;
        m_ClosedGeneration = closed;
    }

private:
    uint32_t Estimate(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) const;
    bool IsForbidden(const GridNode* node, int mask) const;
    void MakeArrays(int32_t count);
    void NextGenerations();
    void Push(int32_t cell);
    int32_t Pop();
    void Rise(uint32_t position);
    void Sink(uint32_t position);
    void Place(uint32_t position, int32_t cell);
    void WriteRoute(Path& path) const;

    // What the search knows of one cell, kept together so that a cell's
    // visit touches one place in memory.
    struct Cell {
        uint32_t cost = 0;       // from the start, as found so far
        uint32_t estimate = 0;   // to the end
        uint32_t total = 0;      // cost + estimate: the heap's key
        int32_t parent = -1;     // the cell it was reached from; -1 for the start
        uint32_t heapPos = 0;    // its position in the heap
        int32_t openMark = 0;    // the open generation while it is in the heap
        int32_t closedMark = 0;  // the closed generation once it was expanded
    };

    std::vector<Cell> m_Cells;
    std::vector<int32_t> m_Heap;  // positions 1 .. size; position 0 holds nothing
    uint32_t m_HeapSize = 0;
    int32_t m_OpenGeneration = 1;
    int32_t m_ClosedGeneration = 2;
    int32_t m_Capacity = 0;
    int32_t m_TurnPenalty;
    GridNode* m_Start = nullptr;
    GridNode* m_End = nullptr;
    Grid* m_Grid = nullptr;
    Level* m_Level = nullptr;
};
