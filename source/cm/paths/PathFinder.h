#pragma once
// PathFinder: finds a walkable route between two targets over the level's
// walk grid, and smooths a found route for walking. A caller makes a finder
// for one search, asks FindPath once and drops it.

#include "engine/core/BaseObject.h"
#include "engine/script/LuaVar.h"

class Grid;
class GridNode;
class Level;
class Path;
class Target;

class PathFinder : public KX::Interface {
public:
    ~PathFinder() override = default;

    // The grid search between two cells; the path receives the cell centres
    // from start to end. A mask bit forbids cells carrying that flag; bit 0
    // also forbids cells held by a blocking lock.
    virtual bool Search(Level* level, GridNode* start, GridNode* end, Path& path, int mask) = 0;

    // The whole request: both targets must be valid and lie on the level's
    // grid. On success the first point is the start target's exact position
    // and the last the end target's rounded position; on failure the path is
    // left untouched.
    bool FindPath(Level* level, const Target& start, const Target& end, Path& path, int mask);

    // Smooths a found path in place: drops the middle points of straight
    // runs, turns shallow stair steps into one slanted segment and rounds
    // every corner into an arc. The settings come from the walker's table,
    // then from the global "pathSettings", then the defaults.
    static void SmoothPath(Path& path, const KX::LuaVar& walker);
};
