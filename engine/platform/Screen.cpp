/*
 * Reads the screen's size and depth from the X display and the work area from GLFW once that is
 * up. Each size or depth getter opens and closes its own display connection, so GetWorkArea makes
 * two. ComputeWorkArea is plain arithmetic and, given no taskbar, also builds the whole-screen
 * fallback.
 */
#include "engine/platform/Screen.h"

#include "engine/platform/PlatformWindow.h"

#include <GLFW/glfw3.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace KX {

namespace {

struct ScreenMode {
    int width = 0;
    int height = 0;
    int depth = 0;
};

// The X display's primary monitor, asked over a connection of its own so
// that the answer needs no window (the log's machine line comes first): the
// monitor RandR marks primary (else its first), else the whole screen. All 0
// without a display.
ScreenMode ReadPrimaryScreen() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return ScreenMode();
    const int screen = DefaultScreen(display);
    // These whole-screen values stand unless a monitor replaces the size below; the depth is taken
    // from here in either case.
    ScreenMode mode{DisplayWidth(display, screen), DisplayHeight(display, screen), DefaultDepth(display, screen)};
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    // XRRGetMonitors needs RandR 1.5, so 1.4 is turned down and 2.0 accepted. The extension query
    // must come first, as the version can only be asked of a display that has it.
    const bool hasMonitors = XRRQueryExtension(display, &eventBase, &errorBase) &&
                             XRRQueryVersion(display, &major, &minor) && (major > 1 || (major == 1 && minor >= 5));
    int count = 0;
    XRRMonitorInfo* monitors =
        hasMonitors ? XRRGetMonitors(display, RootWindow(display, screen), True, &count) : nullptr;
    if (monitors && count > 0) {
        const XRRMonitorInfo* chosen = &monitors[0];
        for (int i = 0; i < count; ++i) {
            if (monitors[i].primary) chosen = &monitors[i];
        }
        if (chosen->width > 0 && chosen->height > 0) {
            mode.width = chosen->width;
            mode.height = chosen->height;
        }
    }
    // chosen points into this array, so its size is copied out before the array is freed.
    if (monitors) XRRFreeMonitors(monitors);
    XCloseDisplay(display);
    return mode;
}

}  // namespace

int GetScreenWidth() { return ReadPrimaryScreen().width; }

int GetScreenHeight() { return ReadPrimaryScreen().height; }

int GetScreenColorDepth() { return ReadPrimaryScreen().depth; }

WorkArea GetWorkArea() {
    const WorkArea screen = ComputeWorkArea(GetScreenWidth(), GetScreenHeight(), nullptr);
    if (!IsGlfwInitialized()) return screen;
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    if (!monitor) return screen;
    WorkArea area;
    glfwGetMonitorWorkarea(monitor, &area.x, &area.y, &area.width, &area.height);
    // An empty area counts as none reported.
    return (area.width > 0 && area.height > 0) ? area : screen;
}

WorkArea ComputeWorkArea(int screenWidth, int screenHeight, const TaskbarRect* taskbar) {
    WorkArea area{0, 0, screenWidth, screenHeight};
    if (!taskbar) return area;
    const int width = taskbar->right - taskbar->left;
    const int height = taskbar->bottom - taskbar->top;
    // On a 1920x1080 screen, a bar from (0, 1040) to (1920, 1080) is 40 tall and leaves 1920x1040
    // at y 0. One from (0, 0) to (60, 1080) is 60 wide and leaves 1860x1080 at x 60.
    if (width < height) {
        area.width -= width;
        if (taskbar->left <= 0) area.x += width;
    } else {
        area.height -= height;
        if (taskbar->top <= 0) area.y += height;
    }
    return area;
}

}  // namespace KX
