#pragma once
// What the display tests need of the X server beyond GLFW and xdotool: the
// iconic-state keeping of a window manager.

#include <memory>

#include "tests/support/Xdotool.h"

namespace KX {
namespace test {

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

}  // namespace test
}  // namespace KX
