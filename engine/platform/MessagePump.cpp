#include "engine/platform/MessagePump.h"

#include "engine/platform/PlatformWindow.h"

#include <GLFW/glfw3.h>

namespace KX {

namespace {

// Set and called on the main thread only, like GLFW itself.
MessagePumpHook g_Hook;

}  // namespace

bool PumpMessages() {
    if (g_Hook)
        g_Hook();
    else if (IsGlfwInitialized())
        glfwPollEvents();
    return false;
}

MessagePumpHook SetMessagePumpHook(MessagePumpHook hook) {
    MessagePumpHook previous = std::move(g_Hook);
    g_Hook = std::move(hook);
    return previous;
}

}  // namespace KX
