#pragma once
// What the platform functions know of GLFW. The game window reports here when
// GLFW is initialised or terminated and which window it shows; the clipboard,
// key state, work area and message pump use GLFW only while it is up, so that
// they are safe to call before the window exists and in tests without a
// display. The screen's size reads the display itself (the log's machine
// line is usually written before the window exists).

#include <functional>

struct GLFWwindow;

namespace KX {

void SetGlfwInitialized(bool initialized);
bool IsGlfwInitialized();

// The window whose keys, clipboard and full-screen state the platform
// functions consult; null when there is none.
void SetPlatformWindow(GLFWwindow* window);
GLFWwindow* GetPlatformWindow();

}  // namespace KX
