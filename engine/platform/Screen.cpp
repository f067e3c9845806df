#include "engine/platform/Screen.h"

#include "engine/platform/PlatformWindow.h"

#include <GLFW/glfw3.h>

namespace KX {

namespace {

const GLFWvidmode* PrimaryMode()
{
    if (!IsGlfwInitialized())
        return nullptr;
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    return monitor ? glfwGetVideoMode(monitor) : nullptr;
}

}  // namespace

int GetScreenWidth()
{
    const GLFWvidmode* mode = PrimaryMode();
    return mode ? mode->width : 0;
}

int GetScreenHeight()
{
    const GLFWvidmode* mode = PrimaryMode();
    return mode ? mode->height : 0;
}

int GetScreenColorDepth()
{
    const GLFWvidmode* mode = PrimaryMode();
    return mode ? mode->redBits + mode->greenBits + mode->blueBits : 0;
}

WorkArea GetWorkArea()
{
    const WorkArea screen = ComputeWorkArea(GetScreenWidth(), GetScreenHeight(), nullptr);
    if (!IsGlfwInitialized())
        return screen;
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    if (!monitor)
        return screen;
    WorkArea area;
    glfwGetMonitorWorkarea(monitor, &area.x, &area.y, &area.width, &area.height);
    return (area.width > 0 && area.height > 0) ? area : screen;
}

WorkArea ComputeWorkArea(int screenWidth, int screenHeight, const TaskbarRect* taskbar)
{
    WorkArea area{0, 0, screenWidth, screenHeight};
    if (!taskbar)
        return area;
    const int width = taskbar->right - taskbar->left;
    const int height = taskbar->bottom - taskbar->top;
    if (width < height) {
        area.width -= width;
        if (taskbar->left <= 0)
            area.x += width;
    } else {
        area.height -= height;
        if (taskbar->top <= 0)
            area.y += height;
    }
    return area;
}

}  // namespace KX
