// The shift's possible products. Products come with a later part of the
// game; until then a shift offers none.

#include "source/game/mazlevel/MazLevel.h"

void MazLevel::DeterminePossibleProducts() {}
