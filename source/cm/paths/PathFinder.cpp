/*
 * Wraps the virtual cell search with checks of both targets and puts their own positions at the
 * route's ends.
 */
#include "source/cm/paths/PathFinder.h"

#include "source/cm/paths/Path.h"
#include "source/cm/paths/Target.h"

bool PathFinder::FindPath(Level* level, const Target& start, const Target& end, Path& path, int mask) {
    if (!level || !start.IsValid() || !end.IsValid()) return false;
    GridNode* startNode = start.GetGridNode();
    GridNode* endNode = end.GetGridNode();
    if (!startNode || !endNode) return false;
    if (!Search(level, startNode, endNode, path, mask) || path.IsEmpty()) return false;
    // Both writes need the non-empty path checked above; with a single point, the end position
    // wins.
    path[0] = start.GetPosition();
    path[path.Count() - 1] = end.GetRoundedPosition();
    return true;
}
