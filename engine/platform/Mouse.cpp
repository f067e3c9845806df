/*
 * Forwards the question to the window and answers the origin without one.
 */
#include "engine/platform/Mouse.h"

#include "engine/framework/GameWindowAbstract.h"

namespace KX {

Pointf GetMousePosition(GameWindowAbstract* window) { return window ? window->GetMousePosition() : Pointf(0.0f, 0.0f); }

}  // namespace KX
