/*
 * Keeps the WM_STATE property of one X window up to date over a display connection of its own. The
 * constructor resolves the Xlib functions, opens the display and asks for substructure events on
 * the root window; from then on events pile up on that connection until Pump drains them. Whether
 * the display pointer is set decides everything later: Pump, IsRunning and the destructor all test
 * it.
 */
#include "GameWindowTestDesktop.h"

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

namespace KX {
namespace test {

// Xlib is reached through the symbols GLFW already loaded, so the tests link
// no X library of their own.
struct IconicStateKeeper::Connection {
    decltype(&XOpenDisplay) openDisplay = nullptr;
    decltype(&XCloseDisplay) closeDisplay = nullptr;
    decltype(&XDefaultRootWindow) defaultRootWindow = nullptr;
    decltype(&XSelectInput) selectInput = nullptr;
    decltype(&XPending) pending = nullptr;
    decltype(&XNextEvent) nextEvent = nullptr;
    decltype(&XInternAtom) internAtom = nullptr;
    decltype(&XChangeProperty) changeProperty = nullptr;
    decltype(&XUnmapWindow) unmapWindow = nullptr;
    decltype(&XFlush) flush = nullptr;

    Display* display = nullptr;
    Atom wmState = 0;
    Atom wmChangeState = 0;

    template <class F>
    bool Find(F& function, const char* name) {
        // RTLD_NOLOAD yields a handle only if the library is already in the process, so Find fails
        // instead of loading it. The dlclose gives back just the reference taken here; the symbol
        // stays valid as long as another holder keeps the library loaded.
        void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
        void* symbol = library ? dlsym(library, name) : nullptr;
        if (library) dlclose(library);
        function = reinterpret_cast<F>(symbol);
        return function != nullptr;
    }

    bool Load() {
        return Find(openDisplay, "XOpenDisplay") && Find(closeDisplay, "XCloseDisplay") &&
               Find(defaultRootWindow, "XDefaultRootWindow") && Find(selectInput, "XSelectInput") &&
               Find(pending, "XPending") && Find(nextEvent, "XNextEvent") && Find(internAtom, "XInternAtom") &&
               Find(changeProperty, "XChangeProperty") && Find(unmapWindow, "XUnmapWindow") && Find(flush, "XFlush");
    }

    void SetState(Window window, long state) {
        // Xlib takes format 32 property data as an array of long, even where long has 64 bits. The
        // two elements are the state and the icon window, 0 meaning none.
        long data[2] = {state, 0};
        changeProperty(display, window, wmState, wmState, 32, PropModeReplace, reinterpret_cast<unsigned char*>(data),
                       2);
        flush(display);
    }
};

IconicStateKeeper::IconicStateKeeper(unsigned long window)
    : m_connection(std::make_unique<Connection>()), m_window(window) {
    Connection& c = *m_connection;
    // If a symbol or the display is missing, display stays null and the object is inert: IsRunning
    // returns false and Pump does nothing.
    if (!c.Load() || !(c.display = c.openDisplay(nullptr))) return;
    c.wmState = c.internAtom(c.display, "WM_STATE", False);
    c.wmChangeState = c.internAtom(c.display, "WM_CHANGE_STATE", False);
    // Iconify requests go to the root window; map notices come from it too.
    c.selectInput(c.display, c.defaultRootWindow(c.display), SubstructureNotifyMask);
    c.flush(c.display);
}

IconicStateKeeper::~IconicStateKeeper() {
    // A display can only be open if Load succeeded, so closeDisplay is set here.
    if (m_connection->display) m_connection->closeDisplay(m_connection->display);
}

bool IconicStateKeeper::IsRunning() const { return m_connection->display != nullptr; }

void IconicStateKeeper::Pump() {
    Connection& c = *m_connection;
    if (!c.display) return;
    // XNextEvent blocks on an empty queue, so it is called only while XPending reports events.
    while (c.pending(c.display) > 0) {
        XEvent event;
        c.nextEvent(c.display, &event);
        if (event.type == ClientMessage && event.xclient.window == m_window &&
            event.xclient.message_type == c.wmChangeState && event.xclient.data.l[0] == IconicState) {
            // The unmap request needs no flush of its own, as SetState flushes the same connection
            // right after.
            c.unmapWindow(c.display, m_window);
            c.SetState(m_window, IconicState);
        } else if (event.type == MapNotify && event.xmap.window == m_window) {
            c.SetState(m_window, NormalState);
        }
    }
}

}  // namespace test
}  // namespace KX
