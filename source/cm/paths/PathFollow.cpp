/*
 * Turns a distance travelled along a path into a place, and a move into a facing. PointAt hands
 * back the segment it reached, which FacingAfterMove needs for a mover that stands still. Cell
 * flags halve the step and restrict the facing. Nothing is kept between calls, and only
 * CellFlagsAt looks at the current level.
 */
#include "source/cm/paths/PathFollow.h"

#include <algorithm>
#include <cmath>

#include "source/cm/actors/Character.h"
#include "source/cm/level/Level.h"
#include "source/cm/paths/Grid.h"
#include "source/cm/paths/GridNode.h"

namespace {

float Length(const KX::Pointf& a, const KX::Pointf& b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

namespace PathFollow {

KX::Pointf PointAt(const Path& path, float distance, const KX::Pointf& targetPoint, int32_t& segment) {
    const int32_t count = path.Count();
    segment = 0;
    if (count == 0) return targetPoint;
    if (distance <= 0.0f) return path[0];
    float remaining = distance;
    for (segment = 0; segment + 1 < count; ++segment) {
        const KX::Pointf& from = path[segment];
        const KX::Pointf& to = path[segment + 1];
        const float length = Length(from, to);
        // On (0,0), (10,0), (10,10) a distance of 14 uses up the first segment, and the remaining
        // 4 land at (10,4) in segment 1.
        if (length >= remaining) {
            const float fraction = length > 0.0f ? remaining / length : 0.0f;
            // The end of a segment is its next point exactly, so that arrival,
            // an exact comparison, is met on the step that reaches it.
            if (fraction >= 1.0f) {
                ++segment;
                break;
            }
            return KX::Pointf(from.x + (to.x - from.x) * fraction, from.y + (to.y - from.y) * fraction);
        }
        remaining -= length;
    }
    // Reaching the last point ends at targetPoint, which need not equal it; segment is then count
    // - 1.
    if (segment >= count - 1) return targetPoint;
    return path[segment];
}

uint32_t CellFlagsAt(const KX::Pointf& point) {
    Level* level = GetCurrentLevel();
    Grid* grid = level ? level->GetGrid() : nullptr;
    const GridNode* cell = grid ? grid->GetNodeAt(point) : nullptr;
    return cell ? cell->GetFlags() : 0;
}

float StepFactor(uint32_t cellFlags) { return (cellFlags & (CellFlag::NoTurn | CellFlag::Slow)) ? 0.5f : 1.0f; }

bool FacingAfterMove(const Path& path, int32_t segment, uint32_t cellFlags, float dx, float dy, int32_t& direction) {
    // Standing still faces along the segment reached (or the last one).
    if (dx == 0.0f && dy == 0.0f && path.Count() >= 2) {
        // PointAt may return the last point's index, which starts no segment.
        const int32_t from = std::min(segment, path.Count() - 2);
        dx = path[from + 1].x - path[from].x;
        dy = path[from + 1].y - path[from].y;
    }
    bool turns = true;
    // Slow leaves only left and right, NoTurn only up and down; with both, the facing is kept.
    if (cellFlags & CellFlag::Slow) {
        dy = 0.0f;
        turns = dx != 0.0f;
    }
    if (cellFlags & CellFlag::NoTurn) {
        dx = 0.0f;
        turns = turns && dy != 0.0f;
    }
    if (!turns) return false;
    // A zero component counts as positive.
    if (std::fabs(dx) > std::fabs(dy)) {
        direction = dx < 0.0f ? Character::DirectionLeft : Character::DirectionRight;
    } else {
        direction = dy < 0.0f ? Character::DirectionUp : Character::DirectionDown;
    }
    return true;
}

}  // namespace PathFollow
