// Neutral bodies of other helpers' operations, until their branches merge.

#include "source/game/mazlevel/MazLevel.h"

void MazLevel::UpdateMetadifficultyAfterShift() {}
