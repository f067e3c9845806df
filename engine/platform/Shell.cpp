#include "engine/platform/Shell.h"

#include "engine/core/Log.h"
#include "engine/platform/PlatformWindow.h"

#include <GLFW/glfw3.h>

#include <spawn.h>
#include <sys/wait.h>
#include <cctype>
#include <thread>
#include <vector>

extern char** environ;

namespace KX {

namespace {

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

void MinimiseFullscreenWindow(GameWindowAbstract* window) {
    if (!window) return;
    GLFWwindow* native = GetPlatformWindow();
    if (native && glfwGetWindowMonitor(native)) glfwIconifyWindow(native);
}

}  // namespace

bool IsOpenableWebAddress(const utf8string& text) {
    const std::string& address = text.Bytes();
    size_t hostStart = 0;
    if (StartsWithNoCase(address, "https://"))
        hostStart = 8;
    else if (StartsWithNoCase(address, "http://"))
        hostStart = 7;
    else
        return false;
    if (hostStart >= address.size()) return false;
    const unsigned char first = static_cast<unsigned char>(address[hostStart]);
    if (first == '/' || first == ' ' || first == '-') return false;
    for (const char c : address) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

int ShellOpen(GameWindowAbstract* window, const utf8string& file, const utf8string&, const utf8string&) {
    if (!IsOpenableWebAddress(file)) {
        KX_LOG_WARNING("Refused to open '%s': only http and https addresses are opened", file.c_str());
        return ShellResult::Refused;
    }
    std::vector<char> program = {'x', 'd', 'g', '-', 'o', 'p', 'e', 'n', '\0'};
    std::vector<char> argument(file.Bytes().begin(), file.Bytes().end());
    argument.push_back('\0');
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int error = posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ);
    if (error != 0) {
        KX_LOG_ERROR("Could not start xdg-open for '%s' (error %d)", file.c_str(), error);
        return ShellResult::FileNotFound;
    }
    // Only once something will open does the game make way for it: a
    // full-screen game minimised for nothing would leave the player on the desktop.
    MinimiseFullscreenWindow(window);
    // The opener may run as long as the browser does; reap it in the
    // background so that the game neither waits nor leaves a zombie.
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return ShellResult::Started;
}

void* GetAppInstance() { return nullptr; }

}  // namespace KX
