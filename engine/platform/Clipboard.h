#pragma once
// The system clipboard through GLFW while it is up. Without GLFW (before the
// window opens, and in tests) the text is kept inside the process, so that
// copy and paste between the game's own text fields still work.

#include <string>

namespace KX {

class GameWindowAbstract;

// The clipboard's text; empty when it holds none.
std::string ReadClipboardText(GameWindowAbstract* window);

// Puts the text on the clipboard.
void WriteClipboardText(GameWindowAbstract* window, const std::string& text);

}  // namespace KX
