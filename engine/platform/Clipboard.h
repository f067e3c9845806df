#pragma once
// The system clipboard through GLFW while it is up. Without GLFW (before the
// window opens, and in tests) the text is kept inside the process, so that
// copy and paste between the game's own text fields still work.

#include "engine/core/utf8string.h"

namespace KX {

class GameWindowAbstract;

// The clipboard's text; empty when it holds none.
utf8string ReadClipboardText(GameWindowAbstract* window);

// Puts the text on the clipboard.
void WriteClipboardText(GameWindowAbstract* window, const utf8string& text);

}  // namespace KX
