// Neutral bodies of the level controller's replaced and added operations
// whose own jobs are not built yet: each behaves as the plain level does.
// Building one moves it into the file of its job.

#include "source/game/mazlevel/MazLevel.h"

// --- tutorial hints ---

// The per-object mouse tip is not built yet: objects tick without one.
void MazLevel::ShowMouseTip(Object*, int) {}
