#pragma once
// PathFinderAStar: an A* search over the walk grid's cells with four
// neighbours, a cost for every change of direction and a random rotation of
// the neighbour order per search, so that among equally good routes a
// different one may come out each time. Costs are unsigned. The per-cell
// arrays are kept between searches; generation marks stand in for clearing
// them.

#include <cstdint>
#include <memory>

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
    // The heap's entries carry their cell's total, so that keeping the heap
    // in order reads nothing but the heap.
    struct HeapEntry {
        uint32_t total;  // cost + estimate
        int32_t cell;
    };

    // What the search knows of one cell, kept together so that a cell's
    // visit touches one place in memory.
    struct Cell {
        // The open generation while the cell is in the heap; the closed
        // generation once it was expanded, or once this search found it
        // forbidden (both are passed over alike).
        int32_t mark;
        uint32_t cost;    // from the start, as found so far
        int32_t parent;   // the cell it was reached from; -1 for the start
        uint32_t heapPos; // its position in the heap while it is open
    };

    class OpenList;

    static uint32_t Estimate(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, uint32_t penalty);
    void MakeArrays(int32_t count);
    void NextGenerations();
    void WriteRoute(Path& path) const;

    std::unique_ptr<Cell[]> m_Cells;
    // The open list's binary min-heap, positions 1 .. size (position 0
    // holds nothing); a search's list starts empty.
    std::unique_ptr<HeapEntry[]> m_Heap;
    int32_t m_OpenGeneration = 1;
    int32_t m_ClosedGeneration = 2;
    int32_t m_Capacity = 0;
    int32_t m_TurnPenalty;
    GridNode* m_Start = nullptr;
    GridNode* m_End = nullptr;
    Grid* m_Grid = nullptr;
    Level* m_Level = nullptr;
};
