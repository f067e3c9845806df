#pragma once
// The pointer's position as the game sees it.

#include "engine/math/Point_t.h"

namespace KX {

class GameWindowAbstract;

// The pointer in the window's unit coordinates; (0, 0) without a window.
Pointf GetMousePosition(GameWindowAbstract* window);

}  // namespace KX
