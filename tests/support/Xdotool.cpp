/*
 * Runs xdotool through the shell and finds the X window id such a run can be aimed at.
 */
#include "tests/support/Xdotool.h"

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>

#include <cstdio>
#include <cstdlib>

namespace KX {
namespace test {

unsigned long X11WindowOf(GLFWwindow* window) { return window ? glfwGetX11Window(window) : 0; }

bool RunXdotool(const std::string& arguments, std::string* output) {
    const std::string command = "timeout 10 xdotool " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    std::string text;
    char buffer[256];
    while (size_t count = fread(buffer, 1, sizeof(buffer), pipe)) text.append(buffer, count);
    // The status is non-zero alike when timeout ends the run, when xdotool is not found and when
    // it fails itself.
    const int status = pclose(pipe);
    if (output) *output = text;
    return status == 0;
}

bool HasXdotool() { return std::system("command -v xdotool >/dev/null 2>&1") == 0; }

}  // namespace test
}  // namespace KX
