/*
 * Chooses between GLFW and a mutex-guarded string on each call, so text stored in the process
 * before GLFW is up is not carried over to the system clipboard.
 */
#include "engine/platform/Clipboard.h"

#include "engine/platform/PlatformWindow.h"

#include <GLFW/glfw3.h>

#include <mutex>

namespace KX {

namespace {

std::mutex g_Lock;
utf8string g_InProcess;

}  // namespace

utf8string ReadClipboardText(GameWindowAbstract*) {
    if (IsGlfwInitialized()) {
        const char* text = glfwGetClipboardString(GetPlatformWindow());
        // GLFW owns the returned string, so it is copied here.
        return text ? utf8string(text) : utf8string();
    }
    std::lock_guard<std::mutex> lock(g_Lock);
    return g_InProcess;
}

void WriteClipboardText(GameWindowAbstract*, const utf8string& text) {
    if (IsGlfwInitialized()) {
        glfwSetClipboardString(GetPlatformWindow(), text.c_str());
        return;
    }
    std::lock_guard<std::mutex> lock(g_Lock);
    g_InProcess = text;
}

}  // namespace KX
