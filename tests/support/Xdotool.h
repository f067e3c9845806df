#pragma once
// Real X input for the tests that drive the virtual display: xdotool runs
// with a time limit, and the X window id behind a GLFW window to aim them at.

#include <string>

struct GLFWwindow;

namespace KX {
namespace test {

// The X window behind a GLFW window.
unsigned long X11WindowOf(GLFWwindow* window);

// Runs xdotool with the arguments (at most 10 seconds); its output when
// output is given. False when it failed or is not installed.
bool RunXdotool(const std::string& arguments, std::string* output = nullptr);
bool HasXdotool();

}  // namespace test
}  // namespace KX
