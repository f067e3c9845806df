#pragma once
// What the display tests need of the X server beyond GLFW: the X window id of
// a GLFW window, xdotool runs with a time limit, and the iconic-state keeping
// of a window manager.

#include <memory>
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

// The virtual display has no window manager, so nothing answers a request to
// iconify a window and nobody sets its ICCCM state. This keeps that state for
// one window the way a window manager does: an iconify request (what
// xdotool windowminimize and glfwIconifyWindow send) unmaps the window and
// marks it iconic; mapping it again (xdotool windowmap) marks it normal. It
// must be pumped, like a window manager's own event loop.
class IconicStateKeeper {
public:
    explicit IconicStateKeeper(unsigned long window);
    ~IconicStateKeeper();
    IconicStateKeeper(const IconicStateKeeper&) = delete;
    IconicStateKeeper& operator=(const IconicStateKeeper&) = delete;

    bool IsRunning() const;
    void Pump();

private:
    struct Connection;
    std::unique_ptr<Connection> m_connection;
    unsigned long m_window;
};

} // namespace test
} // namespace KX
