/*
 * Keeps the GLFW state in two atomics, so threads can read it without a lock.
 */
#include "engine/platform/PlatformWindow.h"

#include <atomic>

namespace KX {

namespace {

std::atomic<bool> g_GlfwInitialized{false};
std::atomic<GLFWwindow*> g_Window{nullptr};

}  // namespace

void SetGlfwInitialized(bool initialized) {
    g_GlfwInitialized.store(initialized);
    // Forgets the window too, so a later initialisation cannot bring back its old pointer.
    if (!initialized) g_Window.store(nullptr);
}

bool IsGlfwInitialized() { return g_GlfwInitialized.load(); }

void SetPlatformWindow(GLFWwindow* window) { g_Window.store(window); }

GLFWwindow* GetPlatformWindow() { return g_GlfwInitialized.load() ? g_Window.load() : nullptr; }

}  // namespace KX
