#pragma once

#include <functional>
#include <limits>
#include <map>
#include <memory>

#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/Message.h"

struct GLFWwindow;
struct GLFWcursor;
struct GLFWmonitor;

namespace KX {

// What the window asks of the application that owns it.
struct GameWindowHooks {
    // One whole frame step of the application's timed task manager
    // (TaskManagerTimed::Step), run while the window is being resized.
    std::function<void()> stepFrame;
    // Clears the application's running flag (an uncancelled close request).
    std::function<void()> stopRunning;
};

// The game window over GLFW: one native window with its OpenGL context. GLFW's
// window and input events become engine messages for the window's sender
// (mouse moves, buttons and the close request at once, everything else
// queued); full screen is switched by replacing the native window with one
// that shares the context.
//
// GLFW reaches the window through the process's current window (the one whose
// Create last succeeded). Nothing that would destroy the native window runs
// inside a GLFW callback: a full-screen switch asked for there (maximising,
// or a listener reacting to a message sent at once) is applied once event
// polling has returned. Events are polled by Present, PollEvents and the
// platform's message pump, never from inside the window's own callbacks.
class GameWindowGLFW : public GameWindowAbstract {
public:
    // Cursor ids of the standard cursors.
    // The application's start-up request asks for 5, which has no shape of
    // its own: the arrow. 8 ("none") is a cursor that shows nothing, for
    // objects that draw their own pointer while the mouse is over them.
    enum : int {
        kCursorArrow = 0,
        kCursorHand = 1,
        kCursorHandAlt = 2,
        kCursorText = 3,
        kCursorStartup = 5,
        kCursorNone = 8
    };

    // GLFW must be initialised (InitializeGlfw) before Create. Installs the
    // GLFW error callback and takes over the platform's message pump.
    explicit GameWindowGLFW(MessageSender* sender);
    // Terminates GLFW (and tells the platform functions so).
    ~GameWindowGLFW() override;

    // glfwInit, and tells the platform functions that GLFW is up.
    static bool InitializeGlfw();

    bool Create() override;
    void Destroy() override;
    bool IsPaused() const override { return m_paused; }
    void SetPaused(bool paused) override { m_paused = paused; }
    void OnCreated() override {}
    void Close() override;
    void SetMinimized(bool minimized) override;
    void SetFullscreen(bool fullscreen) override;
    void SetActive(bool active) override { m_active = active; }
    bool IsFullscreen() const override { return m_fullscreen; }
    bool IsMinimized() const override { return m_minimized; }
    bool IsActive() const override { return m_active; }
    void CenterOnScreen() override;
    void SetSize(int width, int height) override;
    void SetUnitSize(float width, float height) override;
    void SetBuiltForSize(int width, int height) override;
    void SetPosition(int x, int y) override;
    void SetAspectRatioLimits(float minimum, float maximum) override;
    int GetX() const override { return m_x; }
    int GetY() const override { return m_y; }
    int GetWidth() const override { return m_width; }
    int GetHeight() const override { return m_height; }
    int QueryFramebufferWidth() override;
    int QueryFramebufferHeight() override;
    int GetFramebufferWidth() const override { return m_framebufferWidth; }
    int GetFramebufferHeight() const override { return m_framebufferHeight; }
    float GetUnitWidth() const override { return m_unitWidth; }
    float GetUnitHeight() const override { return m_unitHeight; }
    int GetBuiltForWidth() const override { return m_builtForWidth; }
    int GetBuiltForHeight() const override { return m_builtForHeight; }
    float GetMinAspectRatio() const override { return m_minAspectRatio; }
    float GetMaxAspectRatio() const override { return m_maxAspectRatio; }
    void SetCursor(int id) override;
    void HideCursor() override;
    void ShowCursor() override;
    int GetCursor() const override { return m_cursorId; }
    Pointf GetMousePosition() override;
    float GetPixelRatio() const override { return 1.0f; }
    float GetScaleFactor() const override;
    const utf8string& GetTitle() const override { return m_title; }
    void SetTitle(const utf8string& title) override;
    void Present() override;
    void PollEvents() override;

    void SetApplicationHooks(GameWindowHooks hooks) { m_hooks = std::move(hooks); }
    GLFWwindow* GetNativeWindow() const { return m_window; }
    bool IsBuiltForEnabled() const { return m_builtForEnabled; }
    // A full-screen switch asked for inside a callback and not applied yet.
    bool HasPendingFullscreenSwitch() const { return m_pendingFullscreen >= 0; }
    // The aspect-ratio lock of a native window size: its reduced ratio, held
    // between 4:3 and 16:9. False for an empty size.
    static bool ComputeAspectRatioLock(int width, int height, int& numerator, int& denominator);

    // True only while the window-size callback runs a frame; the input
    // handler skips its update then.
    static bool IsInsideSizeCallback();
    // The window GLFW's callbacks reach; null when none.
    static GameWindowGLFW* GetCurrent();

    // The GLFW events, as GLFW reports them (callable directly by tests).
    void OnWindowSize(int width, int height);
    void OnWindowPos(int x, int y);
    void OnIconify(bool iconified);
    void OnFocus(bool focused);
    void OnCursorPos(double x, double y);
    void OnMouseButton(int button, int action, int mods);
    void OnScroll(double xOffset, double yOffset);
    void OnCloseRequest();
    void OnKey(int key, int scancode, int action, int mods);
    void OnChar(unsigned int codePoint);

private:
    void ApplyWindowHints();
    void CreateWindowContext();
    void InstallCallbacks();
    // The program's icon, when it has one, on the current native window.
    void ShowProgramIcon();
    void CreateStandardCursors();
    void ReadFramebufferSize();
    void FitUnitSizeToWindow();
    GLFWmonitor* FindNearestMonitor() const;
    void SendMouseMessage(int type);
    void SetModifierFlags(int mods);
    void Post(int type, std::shared_ptr<Interface> data = nullptr);
    void ApplyPendingFullscreenSwitch();

    static void KeyCallback(GLFWwindow* window, int key, int scancode, int action, int mods);

    GLFWwindow* m_window = nullptr;
    utf8string m_title{"<not set>"};
    bool m_ready = false;
    int m_x = 0;
    int m_y = 0;
    int m_width = 1024;
    int m_height = 768;
    int m_framebufferWidth = 0;
    int m_framebufferHeight = 0;
    int m_windowedX = 0;
    int m_windowedY = 0;
    int m_windowedWidth = 1024;
    int m_windowedHeight = 768;
    float m_unitWidth = 2048.0f;
    float m_unitHeight = 1536.0f;
    int m_builtForWidth = 2048;
    int m_builtForHeight = 1536;
    // No limit until the application sets them.
    float m_minAspectRatio = 0.0f;
    float m_maxAspectRatio = std::numeric_limits<float>::max();
    bool m_builtForEnabled = false;
    bool m_paused = false;
    bool m_fullscreen = false;
    bool m_minimized = false;
    bool m_active = true;
    int m_cursorId = 0;
    double m_mouseX = 0.0;
    double m_mouseY = 0.0;
    int m_mouseFlags = 0;
    std::map<int, GLFWcursor*> m_cursors;

    GameWindowHooks m_hooks;
    // -1 none; else the full-screen mode asked for inside a callback.
    int m_pendingFullscreen = -1;
};

// Makes the application's window: title (with the build identifier when the
// scripts set one), unit, built-for and window sizes, the native window,
// full screen when asked, centred on its monitor. None when the native
// window cannot be made. GLFW must be initialised.
std::shared_ptr<GameWindowGLFW> CreateGameWindow(MessageSender* sender, const utf8string& title, int width, int height,
                                                 int unitWidth, int unitHeight, int builtForWidth, int builtForHeight,
                                                 bool fullscreen);

}  // namespace KX
