#pragma once
// Moving along a path a step at a time, as the walk and the plain mover do:
// where a distance travelled along the path lands, how a cell's flags slow
// the step, and which way the mover then faces.

#include <cstdint>

#include "engine/math/Point_t.h"
#include "source/cm/paths/Path.h"

namespace PathFollow {

// The point at the distance along the path; past its end, the target point.
// segment receives the index of the segment reached.
KX::Pointf PointAt(const Path& path, float distance, const KX::Pointf& targetPoint, int32_t& segment);

// The flags of the current level's grid cell under the point; 0 without one.
uint32_t CellFlagsAt(const KX::Pointf& point);

// What a step is multiplied by on a cell with these flags.
float StepFactor(uint32_t cellFlags);

// The direction (0 up, 1 down, 2 left, 3 right) to face after moving by
// (dx, dy) from the segment reached, on a cell with these flags; false when
// the mover keeps its facing.
bool FacingAfterMove(const Path& path, int32_t segment, uint32_t cellFlags, float dx, float dy, int32_t& direction);

}  // namespace PathFollow
