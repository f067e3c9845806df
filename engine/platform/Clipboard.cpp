#include "engine/platform/Clipboard.h"

#include "engine/platform/PlatformWindow.h"

#include <GLFW/glfw3.h>

#include <mutex>

namespace KX {

namespace {

std::mutex g_Lock;
std::string g_InProcess;

}  // namespace

std::string ReadClipboardText(GameWindowAbstract*)
{
    if (IsGlfwInitialized()) {
        const char* text = glfwGetClipboardString(GetPlatformWindow());
        return text ? std::string(text) : std::string();
    }
    std::lock_guard<std::mutex> lock(g_Lock);
    return g_InProcess;
}

void WriteClipboardText(GameWindowAbstract*, const std::string& text)
{
    if (IsGlfwInitialized()) {
        glfwSetClipboardString(GetPlatformWindow(), text.c_str());
        return;
    }
    std::lock_guard<std::mutex> lock(g_Lock);
    g_InProcess = text;
}

}  // namespace KX
