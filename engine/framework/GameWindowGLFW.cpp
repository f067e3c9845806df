/*
 * Implements the engine's window on GLFW: it opens the native window and its OpenGL context, turns
 * GLFW events into engine messages, and converts between window, framebuffer and unit sizes.
 * InitializeGlfw has to succeed first; CreateGameWindow then sets title and sizes and calls
 * Create. GLFW's callbacks find the object through g_current and call its On... handlers, which
 * update the fields and Post messages. While a handler runs, g_callbackDepth is above zero:
 * polling is refused and a full-screen switch is only noted, to be applied by PollEvents.
 */
#include "engine/framework/GameWindowGLFW.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/LocalizedText.h"
#include "engine/core/Log.h"
#include "engine/framework/CancelMessage.h"
#include "engine/framework/GlfwKeys.h"
#include "engine/framework/KeyboardMessageData.h"
#include "engine/framework/MessageSender.h"
#include "engine/framework/MessageTypes.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/framework/ProgramIcon.h"
#include "engine/framework/ScrollMessageData.h"
#include "engine/framework/TemplateMessageData.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/MessagePump.h"
#include "engine/platform/PlatformWindow.h"
#include "engine/platform/Screen.h"

namespace KX {

namespace {

// The window GLFW's callbacks reach (not GLFW's user pointer).
GameWindowGLFW* g_current = nullptr;
// Set while the window-size callback runs a whole frame.
bool g_insideSizeCallback = false;
// How many of the window's event handlers are running (they may nest: a
// handler sends a message at once, a listener reacts).
int g_callbackDepth = 0;
// The message pump the window took over, given back when it goes.
MessagePumpHook g_previousPumpHook;

// The last error is kept so that Create can show the reason in its message box.
int g_lastErrorCode = 0;
std::string g_lastErrorText;

void g_errorCallback(int code, const char* description) {
    g_lastErrorCode = code;
    g_lastErrorText = description ? description : "";
    KX_LOG_ERROR("GLFW error #%d: %s", code, g_lastErrorText.c_str());
}

// Counts down in the destructor, so handlers that return early also leave the depth right.
struct CallbackScope {
    CallbackScope() { ++g_callbackDepth; }
    ~CallbackScope() { --g_callbackDepth; }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;
};

// An event of a native window that the current object does not hold finds no target and is
// dropped.
GameWindowGLFW* Target(GLFWwindow* window) {
    return g_current && g_current->GetNativeWindow() == window ? g_current : nullptr;
}

void WindowSizeCallback(GLFWwindow* window, int width, int height) {
    if (GameWindowGLFW* target = Target(window)) target->OnWindowSize(width, height);
}
void WindowPosCallback(GLFWwindow* window, int x, int y) {
    if (GameWindowGLFW* target = Target(window)) target->OnWindowPos(x, y);
}
void IconifyCallback(GLFWwindow* window, int iconified) {
    if (GameWindowGLFW* target = Target(window)) target->OnIconify(iconified == GLFW_TRUE);
}
void FocusCallback(GLFWwindow* window, int focused) {
    if (GameWindowGLFW* target = Target(window)) target->OnFocus(focused == GLFW_TRUE);
}
void CursorPosCallback(GLFWwindow* window, double x, double y) {
    if (GameWindowGLFW* target = Target(window)) target->OnCursorPos(x, y);
}
void MouseButtonCallback(GLFWwindow* window, int button, int action, int mods) {
    if (GameWindowGLFW* target = Target(window)) target->OnMouseButton(button, action, mods);
}
void ScrollCallback(GLFWwindow* window, double xOffset, double yOffset) {
    if (GameWindowGLFW* target = Target(window)) target->OnScroll(xOffset, yOffset);
}
void CloseCallback(GLFWwindow* window) {
    if (GameWindowGLFW* target = Target(window)) target->OnCloseRequest();
}
void CharCallback(GLFWwindow* window, unsigned int codePoint) {
    if (GameWindowGLFW* target = Target(window)) target->OnChar(codePoint);
}

// Installed as the message pump hook. With a window it goes through PollEvents, so the rules
// against nested polling and the pending full-screen switch apply here too; without one it polls
// GLFW directly under the same conditions.
void PumpWindowEvents() {
    if (g_current)
        g_current->PollEvents();
    else if (IsGlfwInitialized() && g_callbackDepth == 0)
        glfwPollEvents();
}

const char* GLText(GLenum name) {
    // glGetString returns null when it fails, and a null must not reach the %s of the log line.
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "(none)";
}

}  // namespace

// --- lifetime ---

GameWindowGLFW::GameWindowGLFW(MessageSender* sender) : GameWindowAbstract(sender) {
    glfwSetErrorCallback(g_errorCallback);
    // From here on this object is the one that ends GLFW, in its destructor.
    m_ready = true;
    g_previousPumpHook = SetMessagePumpHook(PumpWindowEvents);
}

GameWindowGLFW::~GameWindowGLFW() {
    // Cleared first, so that callbacks and the message pump no longer reach an object that is
    // being destroyed.
    if (g_current == this) g_current = nullptr;
    SetMessagePumpHook(std::move(g_previousPumpHook));
    // A moved-from hook may be left holding anything, so it is emptied explicitly.
    g_previousPumpHook = nullptr;
    if (m_ready) {
        // The platform functions stop using GLFW before it goes.
        SetGlfwInitialized(false);
        // Also destroys the windows and cursors that remain, which is why neither is destroyed
        // separately here.
        glfwTerminate();
        m_ready = false;
    }
    m_window = nullptr;
}

bool GameWindowGLFW::InitializeGlfw() {
    // GLFW allows this before glfwInit, so errors of the initialisation itself are logged too.
    glfwSetErrorCallback(g_errorCallback);
    const bool initialized = glfwInit() == GLFW_TRUE;
    SetGlfwInitialized(initialized);
    return initialized;
}

bool GameWindowGLFW::IsInsideSizeCallback() { return g_insideSizeCallback; }

GameWindowGLFW* GameWindowGLFW::GetCurrent() { return g_current; }

bool GameWindowGLFW::Create() {
    if (!m_ready) {
        KX_LOG_ERROR("Error: Unable to create GLFW window before GLFW has been initialized!");
        return false;
    }
    ApplyWindowHints();
    // A window asked for full screen before it exists opens so at once, in
    // the monitor's own mode: opened windowed and switched, the program would
    // make a second window and GL context at start-up, and the switch's
    // message would have the scripts loaded again. The size asked for stays
    // the windowed one.
    GLFWmonitor* monitor = m_fullscreen ? glfwGetPrimaryMonitor() : nullptr;
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    // Without a video mode the full-screen size is unknown, so the window opens windowed, and
    // m_fullscreen then records what was really chosen.
    if (monitor && !mode) monitor = nullptr;
    m_fullscreen = monitor != nullptr;
    const int windowedWidth = m_width;
    const int windowedHeight = m_height;
    if (mode) {
        m_width = mode->width;
        m_height = mode->height;
    }
    GLFWwindow* window = glfwCreateWindow(m_width, m_height, m_title.c_str(), monitor, nullptr);
    if (!window) {
        const std::string text =
            "Unable to initialize OpenGL. Please (re)install the latest graphics drivers and try again. If the "
            "problem persists, please contact support.\n\nError code: CS-1842\nVersion: " +
            GetEngineVersion().Bytes() + "\nOpenGL Window Error: " + std::to_string(g_lastErrorCode) +
            "\nError message: " + g_lastErrorText + "\n";
        ShowMessageBox(utf8string(text), utf8string("Graphics drivers error"), MessageBoxKinds::Ok);
        return false;
    }
    m_window = window;
    // Has to be set before the callbacks are installed and the window is moved or resized, because
    // Target drops events while it is unset.
    g_current = this;
    SetPlatformWindow(window);
    CreateWindowContext();
    if (m_fullscreen) {
        // The size SetFullscreen goes back to when full screen is switched off.
        m_windowedWidth = windowedWidth;
        m_windowedHeight = windowedHeight;
        SetPosition(0, 0);
        SetSize(m_width, m_height);
        return true;
    }
    // Position (0, 0) stands for none chosen: the place and size the system gave the window are
    // adopted, and remembered as the windowed ones.
    if (m_x == 0 && m_y == 0) {
        glfwGetWindowPos(m_window, &m_x, &m_y);
        m_windowedX = m_x;
        m_windowedY = m_y;
        glfwGetWindowSize(m_window, &m_width, &m_height);
        m_windowedWidth = m_width;
        m_windowedHeight = m_height;
    }
    SetPosition(m_x, m_y);
    return true;
}

void GameWindowGLFW::Destroy() {
    if (!m_window) return;
    // The platform layer is told before the handle dies, and only if it still holds this window.
    if (GetPlatformWindow() == m_window) SetPlatformWindow(nullptr);
    glfwDestroyWindow(m_window);
    m_window = nullptr;
}

void GameWindowGLFW::ApplyWindowHints() {
    // Start from GLFW's defaults: hints are process-wide and anyone may have
    // left some behind.
    glfwDefaultWindowHints();
    GLFWmonitor* primary = glfwGetPrimaryMonitor();
    // Asking for the desktop's own colour depth and refresh rate lets a full-screen window open
    // without changing the monitor's mode.
    if (const GLFWvidmode* mode = primary ? glfwGetVideoMode(primary) : nullptr) {
        glfwWindowHint(GLFW_RED_BITS, mode->redBits);
        glfwWindowHint(GLFW_GREEN_BITS, mode->greenBits);
        glfwWindowHint(GLFW_BLUE_BITS, mode->blueBits);
        glfwWindowHint(GLFW_REFRESH_RATE, mode->refreshRate);
    }
    glfwWindowHint(GLFW_AUTO_ICONIFY, GLFW_TRUE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    // OpenGL 2.0 is the least version accepted. GLFW permits a specific profile only from 3.2 on,
    // so the profile below has to be "any".
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_FALSE);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_ANY_PROFILE);
}

// Runs for every native window made, by Create and again by SetFullscreen, because the callbacks,
// icon and aspect lock belong to the native window and do not carry over to a new one.
void GameWindowGLFW::CreateWindowContext() {
    // Must come first: the glGetString calls below need a current context.
    glfwMakeContextCurrent(m_window);
    KX_LOG_INFO("OpenGL Renderer: %s", GLText(GL_RENDERER));
    KX_LOG_INFO("OpenGL Version: %s", GLText(GL_VERSION));

    int width = 0;
    int height = 0;
    glfwGetWindowSize(m_window, &width, &height);
    int numerator = 0;
    int denominator = 0;
    if (ComputeAspectRatioLock(width, height, numerator, denominator))
        glfwSetWindowAspectRatio(m_window, numerator, denominator);

    InstallCallbacks();
    ShowProgramIcon();
    CreateStandardCursors();
}

void GameWindowGLFW::ShowProgramIcon() {
    const std::vector<ProgramIconPicture>& pictures = GetProgramIcon();
    if (pictures.empty()) return;
    // The images only point at the pictures' pixels. GLFW copies them during the call and does not
    // write to them, so the const_cast and the local vector are enough.
    std::vector<GLFWimage> images;
    for (const ProgramIconPicture& picture : pictures)
        images.push_back(GLFWimage{picture.width, picture.height, const_cast<unsigned char*>(picture.rgba.data())});
    glfwSetWindowIcon(m_window, int(images.size()), images.data());
}

// Reduces the size to its smallest whole-number ratio and holds it between 4:3 and 16:9. 1440 by
// 900 has the divisor 180 and gives 8:5, which stays; 1280 by 1024 gives 5:4 and becomes 4:3; 2560
// by 1080 gives 64:27 and becomes 16:9.
bool GameWindowGLFW::ComputeAspectRatioLock(int width, int height, int& numerator, int& denominator) {
    // A zero size would make the divisor or the denominator zero.
    if (width <= 0 || height <= 0) return false;
    const int divisor = std::gcd(width, height);
    numerator = width / divisor;
    denominator = height / divisor;
    const float ratio = static_cast<float>(numerator) / static_cast<float>(denominator);
    if (ratio < 1.333333f) {
        numerator = 4;
        denominator = 3;
    } else if (ratio > 1.777777f) {
        numerator = 16;
        denominator = 9;
    }
    return true;
}

void GameWindowGLFW::InstallCallbacks() {
    glfwSetWindowSizeCallback(m_window, WindowSizeCallback);
    glfwSetWindowPosCallback(m_window, WindowPosCallback);
    glfwSetWindowIconifyCallback(m_window, IconifyCallback);
    glfwSetWindowFocusCallback(m_window, FocusCallback);
    glfwSetCursorPosCallback(m_window, CursorPosCallback);
    glfwSetMouseButtonCallback(m_window, MouseButtonCallback);
    glfwSetScrollCallback(m_window, ScrollCallback);
    glfwSetWindowCloseCallback(m_window, CloseCallback);
    glfwSetKeyCallback(m_window, KeyCallback);
    glfwSetCharCallback(m_window, CharCallback);
}

void GameWindowGLFW::CreateStandardCursors() {
    // Ids that share a shape still get a cursor object each, so every slot can be destroyed on its
    // own.
    static const struct {
        int id;
        int shape;
    } kCursors[] = {
        {kCursorArrow, GLFW_ARROW_CURSOR}, {kCursorHand, GLFW_HAND_CURSOR},     {kCursorHandAlt, GLFW_HAND_CURSOR},
        {kCursorText, GLFW_IBEAM_CURSOR},  {kCursorStartup, GLFW_ARROW_CURSOR},
    };
    for (const auto& cursor : kCursors) {
        GLFWcursor*& slot = m_cursors[cursor.id];
        // A full-screen switch runs this again, so the cursors of the earlier round are destroyed
        // before their slots are refilled.
        if (slot) glfwDestroyCursor(slot);
        slot = glfwCreateStandardCursor(cursor.shape);
    }
    // A cursor image of one clear pixel, not the hidden input mode: the
    // window keeps its own hide and show for the whole window, and any other
    // id brings the pointer back.
    GLFWcursor*& none = m_cursors[kCursorNone];
    if (none) glfwDestroyCursor(none);
    unsigned char clear[4] = {0, 0, 0, 0};
    const GLFWimage image{1, 1, clear};
    none = glfwCreateCursor(&image, 0, 0);
}

// --- state ---

void GameWindowGLFW::Close() {
    if (m_window) glfwHideWindow(m_window);
}

// The field changes at once, without a message; OnIconify posts that when the system reports the
// change. Before the native window exists only the field is set.
void GameWindowGLFW::SetMinimized(bool minimized) {
    if (minimized == m_minimized) return;
    if (m_window) {
        if (minimized)
            glfwIconifyWindow(m_window);
        else
            glfwRestoreWindow(m_window);
    }
    m_minimized = minimized;
}

// Switching makes a second native window, moves over to it and destroys the first. On failure the
// old window and its sizes stay in use.
void GameWindowGLFW::SetFullscreen(bool fullscreen) {
    if (g_callbackDepth > 0) {
        // Replacing the native window here would destroy the window whose
        // event is being handled: the switch waits until polling returns.
        m_pendingFullscreen = fullscreen ? 1 : 0;
        return;
    }
    // Tested after the callback case above, so a handler that asks for full screen and then takes
    // it back leaves the later request pending, even if it matches the present state.
    if (fullscreen == m_fullscreen) return;
    GLFWwindow* old = m_window;
    if (!old) {
        // Create makes the window on the primary monitor.
        m_fullscreen = fullscreen;
        return;
    }
    // Window hints act on the next glfwCreateWindow, so they have to be set before either branch
    // below.
    ApplyWindowHints();
    GLFWwindow* window = nullptr;
    const int oldWidth = m_width;
    const int oldHeight = m_height;
    if (fullscreen) {
        GLFWmonitor* monitor = FindNearestMonitor();
        if (!monitor) monitor = glfwGetPrimaryMonitor();
        const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
        if (mode) {
            m_width = mode->width;
            m_height = mode->height;
            // Passing the old window shares its OpenGL objects with the new context, so textures
            // and buffers outlive the switch. That needs the old window to exist until the new one
            // is made.
            window = glfwCreateWindow(m_width, m_height, m_title.c_str(), monitor, old);
            if (window) glfwSetWindowMonitor(window, monitor, 0, 0, m_width, m_height, mode->refreshRate);
        }
    } else {
        window = glfwCreateWindow(m_windowedWidth, m_windowedHeight, m_title.c_str(), nullptr, old);
    }
    if (!window) {
        // Keep the window there is rather than end up with none.
        KX_LOG_ERROR("Unable to switch full screen %s; the window stays as it was", fullscreen ? "on" : "off");
        m_width = oldWidth;
        m_height = oldHeight;
        glfwMakeContextCurrent(old);
        return;
    }
    m_fullscreen = fullscreen;
    glfwDestroyWindow(old);
    m_window = window;
    SetPlatformWindow(window);
    CreateWindowContext();

    // The new native window is not minimised, so the field and the listeners are brought in line
    // with it.
    if (m_minimized) {
        m_minimized = false;
        Post(eMsgMinimizedChanged, std::make_shared<TemplateMessageData<bool>>(false));
    }
    if (fullscreen) {
        SetPosition(0, 0);
        SetSize(m_width, m_height);
    } else {
        glfwFocusWindow(m_window);
        m_active = true;
        // Keeps the window at least 10 from the left and 60 from the top, so a remembered position
        // of (0, 0) becomes (10, 60).
        SetPosition(std::max(m_windowedX, 10), std::max(m_windowedY, 60));
        SetSize(m_windowedWidth, m_windowedHeight);
    }
    FitUnitSizeToWindow();
    // Posted once size, position and units are settled, so a listener that asks the window reads
    // the new values.
    Post(eMsgWindowResized);
    Post(eMsgFullscreenChanged, std::make_shared<TemplateMessageData<bool>>(m_fullscreen));
}

void GameWindowGLFW::ApplyPendingFullscreenSwitch() {
    // A negative value means no switch is pending.
    if (m_pendingFullscreen < 0 || g_callbackDepth > 0) return;
    const bool fullscreen = m_pendingFullscreen == 1;
    // Cleared before the switch, because events handled during it may note a new request that must
    // not be wiped.
    m_pendingFullscreen = -1;
    SetFullscreen(fullscreen);
}

// Compares centres by horizontal plus vertical distance. An 800 by 600 window at (2000, 100) has
// its centre at (2400, 400); a 1920 by 1080 monitor at (0, 0) is 1440 + 140 = 1580 away, one at
// (1920, 0) only 480 + 140 = 620, so the second is chosen.
GLFWmonitor* GameWindowGLFW::FindNearestMonitor() const {
    if (!m_window) return nullptr;
    int x = 0, y = 0, width = 0, height = 0;
    glfwGetWindowPos(m_window, &x, &y);
    glfwGetWindowSize(m_window, &width, &height);
    const long centerX = x + std::lround(width * 0.5);
    const long centerY = y + std::lround(height * 0.5);
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    GLFWmonitor* nearest = nullptr;
    long best = 9999999;
    for (int i = 0; i < count; ++i) {
        const GLFWvidmode* mode = glfwGetVideoMode(monitors[i]);
        // A monitor without a video mode has no known centre. If none has one, the result stays
        // null and callers need their own fallback.
        if (!mode) continue;
        int mx = 0, my = 0;
        glfwGetMonitorPos(monitors[i], &mx, &my);
        const long distance = std::labs(mx + std::lround(mode->width * 0.5) - centerX) +
                              std::labs(my + std::lround(mode->height * 0.5) - centerY);
        if (distance < best) {
            best = distance;
            nearest = monitors[i];
        }
    }
    return nearest;
}

void GameWindowGLFW::CenterOnScreen() {
    GLFWmonitor* monitor = FindNearestMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    if (!mode) {
        SetPosition(std::max(m_x, 0), std::max(m_y, 0));
        return;
    }
    int mx = 0, my = 0;
    glfwGetMonitorPos(monitor, &mx, &my);
    // Half the spare width goes to the left: a 1280 wide window on a 1920 wide monitor starts 320
    // from its edge. A window larger than the monitor would start outside it, so it is held at the
    // monitor's left and top edges.
    const float x = std::max(static_cast<float>(mx), mx + (mode->width - m_width) * 0.5f);
    const float y = std::max(static_cast<float>(my), my + (mode->height - m_height) * 0.5f);
    SetPosition(static_cast<int>(x), static_cast<int>(y));
}

// --- sizes and units ---

void GameWindowGLFW::SetSize(int width, int height) {
    // Stored even without a native window, since Create opens it with these values.
    m_width = width;
    m_height = height;
    if (m_window) {
        // On some platforms GLFW runs the size callback inside this call, so OnWindowSize and a
        // whole frame may run before it returns.
        glfwSetWindowSize(m_window, width, height);
        // Read back from GLFW, because on high-density screens the framebuffer has more pixels
        // than the window size says.
        ReadFramebufferSize();
    }
    FitUnitSizeToWindow();
}

// With a 1280 by 720 window, (1024, 0) gives a height of 1024 / 1280 * 720 = 576.
void GameWindowGLFW::SetUnitSize(float width, float height) {
    // A missing side follows the window's aspect; without a window size it
    // stays as it was.
    if (width != 0.0f) {
        m_unitWidth = width;
        if (height != 0.0f)
            m_unitHeight = height;
        else if (m_width > 0)
            m_unitHeight = width / static_cast<float>(m_width) * static_cast<float>(m_height);
    } else {
        m_unitHeight = height;
        if (m_height > 0) m_unitWidth = height / static_cast<float>(m_height) * static_cast<float>(m_width);
    }
}

void GameWindowGLFW::SetBuiltForSize(int width, int height) {
    // Decides which unit side is held fixed: the width when a built-for width is given, otherwise
    // the height. FitUnitSizeToWindow and GetScaleFactor both follow it.
    m_builtForEnabled = width > 0;
    // The derived side uses the whole-number quotient, as the art sizes always
    // have.
    if (width == 0) {
        m_builtForHeight = height;
        // With a 1280 by 720 window, a height of 1440 gives 2 * 1280 = 2560, while 1000 gives 1 *
        // 1280 = 1280.
        m_builtForWidth = m_height > 0 ? (height / m_height) * m_width : 0;
    } else {
        m_builtForWidth = width;
        if (height != 0)
            m_builtForHeight = height;
        else
            m_builtForHeight = m_width > 0 ? (width / m_width) * m_height : 0;
    }
}

void GameWindowGLFW::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    if (m_window) {
        glfwSetWindowPos(m_window, x, y);
        // A move to a monitor of another pixel density can change the framebuffer size.
        ReadFramebufferSize();
    }
}

void GameWindowGLFW::SetAspectRatioLimits(float minimum, float maximum) {
    m_minAspectRatio = minimum;
    m_maxAspectRatio = maximum;
}

int GameWindowGLFW::QueryFramebufferWidth() {
    int width = 0, height = 0;
    if (m_window) glfwGetFramebufferSize(m_window, &width, &height);
    return width;
}

int GameWindowGLFW::QueryFramebufferHeight() {
    int width = 0, height = 0;
    if (m_window) glfwGetFramebufferSize(m_window, &width, &height);
    return height;
}

void GameWindowGLFW::ReadFramebufferSize() {
    if (m_window) glfwGetFramebufferSize(m_window, &m_framebufferWidth, &m_framebufferHeight);
}

// Keeps one unit side and recomputes the other from the aspect ratio, so the unit space has the
// window's shape. It has to run after each change of size or full-screen state.
void GameWindowGLFW::FitUnitSizeToWindow() {
    int width = m_width;
    int height = m_height;
    if (m_fullscreen) {
        width = GetScreenWidth();
        height = GetScreenHeight();
    }
    // Without a real size there is no aspect ratio, so the units stay as they were.
    if (width <= 0 || height <= 0) return;
    // Round to nearest (ties to even) after adding 0.5, as the unit sizes have
    // always been computed.
    float unitWidth = m_unitWidth;
    float unitHeight = m_unitHeight;
    // With a fixed unit width of 1024, a 1280 by 720 window gives 576 + 0.5, a tie that rounds to
    // the even 576. With a fixed unit height of 768, a 1920 by 1080 window gives 1365.33 + 0.5,
    // which rounds to 1366.
    if (m_builtForEnabled)
        unitHeight = std::nearbyint(static_cast<float>(height) / static_cast<float>(width) * unitWidth + 0.5f);
    else
        unitWidth = std::nearbyint(static_cast<float>(width) / static_cast<float>(height) * unitHeight + 0.5f);
    SetUnitSize(unitWidth, unitHeight);
}

float GameWindowGLFW::GetScaleFactor() const {
    float width = static_cast<float>(m_framebufferWidth);
    float height = static_cast<float>(m_framebufferHeight);
    if (width <= 0.0f || height <= 0.0f) {
        // No framebuffer read yet (or a minimised window): the window's size.
        width = static_cast<float>(m_width);
        height = static_cast<float>(m_height);
    }
    // Still no size: 1 is an answer callers can divide by.
    if (width <= 0.0f || height <= 0.0f) return 1.0f;
    const float ratio = width / height;
    if (m_builtForEnabled) {
        // Beyond the widest aspect allowed, the extra width does not enlarge the picture. With a
        // limit of 1.5, a 1600 by 900 framebuffer counts as 1350 wide; at 1000 units of width the
        // factor is 1.35.
        if (ratio > m_maxAspectRatio) width = std::trunc(m_maxAspectRatio * height);
        return m_unitWidth > 0.0f ? width / m_unitWidth : 1.0f;
    }
    // The same for a window that is too tall: with a lower limit of 1.5, a 1200 by 1000
    // framebuffer counts as 800 high.
    if (m_minAspectRatio > ratio) height = std::trunc(width / m_minAspectRatio);
    return m_unitHeight > 0.0f ? height / m_unitHeight : 1.0f;
}

Pointf GameWindowGLFW::GetMousePosition() {
    float scale = GetScaleFactor();
    // Written as a negation so that a NaN is replaced as well.
    if (!(scale > 0.0f)) scale = 1.0f;
    // Window pixels per framebuffer pixel, in float: 1 on ordinary screens,
    // below 1 on high-density ones; 1 while the framebuffer size is unknown.
    const float pixelsX = m_framebufferWidth > 0 && m_width > 0
                              ? static_cast<float>(m_width) / static_cast<float>(m_framebufferWidth)
                              : 1.0f;
    const float pixelsY = m_framebufferHeight > 0 && m_height > 0
                              ? static_cast<float>(m_height) / static_cast<float>(m_framebufferHeight)
                              : 1.0f;
    // GLFW gives the pointer in window pixels; dividing by pixelsX turns them into framebuffer
    // pixels, and dividing by the scale into units. With a 1280 wide window, a 2560 wide
    // framebuffer and a scale of 2, x 640 becomes 640 / 2 / 0.5 = 640 units.
    return Pointf(static_cast<float>(m_mouseX) / scale / pixelsX, static_cast<float>(m_mouseY) / scale / pixelsY);
}

// --- cursors and title ---

void GameWindowGLFW::SetCursor(int id) {
    GLFWcursor* cursor = m_cursors[id];
    if (cursor) {
        if (m_window) glfwSetCursor(m_window, cursor);
    } else {
        if (m_window) glfwSetCursor(m_window, m_cursors[kCursorArrow]);
        KX_LOG_WARNING("Warning: Cursor #%d doesn't exists, set to arrow.", id);
    }
    // The message goes out only on a change. The id asked for is remembered even when the arrow is
    // shown in its place.
    if (id != m_cursorId) {
        m_cursorId = id;
        Post(eMsgCursorChanged);
    }
}

void GameWindowGLFW::HideCursor() {
    if (m_window) glfwSetInputMode(m_window, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);
}

void GameWindowGLFW::ShowCursor() {
    if (m_window) glfwSetInputMode(m_window, GLFW_CURSOR, GLFW_CURSOR_NORMAL);
}

void GameWindowGLFW::SetTitle(const utf8string& title) {
    // Kept for native windows made later, by Create or by a full-screen switch.
    m_title = title;
    if (m_window) glfwSetWindowTitle(m_window, m_title.c_str());
}

// --- frames and events ---

void GameWindowGLFW::Present() {
    // In a frame run from the size callback the buffers are still swapped, while the polling that
    // follows returns at once.
    if (m_window) glfwSwapBuffers(m_window);
    PollEvents();
}

void GameWindowGLFW::PollEvents() {
    // Never from inside the window's own event handlers: GLFW does not allow
    // polling re-entrantly, and the frame run by the size callback must not
    // handle further events.
    if (g_insideSizeCallback || g_callbackDepth > 0 || !IsGlfwInitialized()) return;
    glfwPollEvents();
    // The handlers have returned by now, so a switch they asked for can replace the native window.
    ApplyPendingFullscreenSwitch();
}

void GameWindowGLFW::Post(int type, std::shared_ptr<Interface> data) {
    // Without a sender the message is dropped. The message type decides how it is delivered,
    // through GetPostMode.
    if (MessageSender* sender = GetMessageSender())
        sender->PostMessage(Message(type, std::move(data)), GetPostMode(type));
}

void GameWindowGLFW::SetModifierFlags(int mods) {
    const struct {
        int glfwBit;
        int flag;
    } kModifiers[] = {
        {GLFW_MOD_SHIFT, MouseMessageData::kShift},
        {GLFW_MOD_CONTROL, MouseMessageData::kControl},
        {GLFW_MOD_ALT, MouseMessageData::kAlt},
    };
    // Rewrites only the three modifier bits, so mouse button bits in the same flags survive and a
    // drag goes on while Shift is pressed or let go.
    for (const auto& modifier : kModifiers) {
        if (mods & modifier.glfwBit)
            m_mouseFlags |= modifier.flag;
        else
            m_mouseFlags &= ~modifier.flag;
    }
}

void GameWindowGLFW::SendMouseMessage(int type) {
    const Pointf position = GetMousePosition();
    Post(type, std::make_shared<MouseMessageData>(position.x, position.y, m_mouseFlags, 0, 0));
}

void GameWindowGLFW::OnWindowSize(int width, int height) {
    CallbackScope scope;
    // A minimised window can report 0 by 0 (as on Windows); the last real size is kept.
    if (width == 0 && height == 0) return;
    if (m_window && glfwGetWindowAttrib(m_window, GLFW_MAXIMIZED) == GLFW_TRUE) {
        // Maximising means full screen; applied once polling has returned.
        SetFullscreen(true);
        return;
    }
    m_width = width;
    m_height = height;
    // The monitor's size must not replace the size to return to after full screen.
    if (!m_fullscreen) {
        m_windowedWidth = width;
        m_windowedHeight = height;
    }
    ReadFramebufferSize();
    FitUnitSizeToWindow();
    Post(eMsgWindowResized);

    // One whole frame, so that the picture keeps up while the window changes.
    const bool wasInside = g_insideSizeCallback;
    // Makes PollEvents return at once for the length of the frame. The earlier value is put back
    // afterwards because size callbacks may nest.
    g_insideSizeCallback = true;
    if (m_hooks.stepFrame) m_hooks.stepFrame();
    g_insideSizeCallback = wasInside;
}

void GameWindowGLFW::OnWindowPos(int x, int y) {
    CallbackScope scope;
    m_x = x;
    m_y = y;
    if (!m_fullscreen) {
        m_windowedX = x;
        m_windowedY = y;
    }
    ReadFramebufferSize();
}

void GameWindowGLFW::OnIconify(bool iconified) {
    CallbackScope scope;
    m_minimized = iconified;
    Post(eMsgMinimizedChanged, std::make_shared<TemplateMessageData<bool>>(m_minimized));
    // On restoring, listeners are also told to read the sizes again.
    if (!iconified) Post(eMsgWindowResized);
}

void GameWindowGLFW::OnFocus(bool focused) {
    CallbackScope scope;
    // A full-screen window counts as active even when it loses the focus, so the message then
    // carries true.
    m_active = focused || m_fullscreen;
    Post(eMsgActiveChanged, std::make_shared<TemplateMessageData<bool>>(m_active));
}

void GameWindowGLFW::OnCursorPos(double x, double y) {
    CallbackScope scope;
    m_mouseX = x;
    m_mouseY = y;
    SendMouseMessage(eMsgMouseMove);
}

void GameWindowGLFW::OnMouseButton(int button, int action, int mods) {
    CallbackScope scope;
    // Done before the message is built, so it carries the modifiers held at the click.
    SetModifierFlags(mods);
    int flag = 0;
    int downType = 0;
    switch (button) {
        case GLFW_MOUSE_BUTTON_LEFT:
            flag = MouseMessageData::kLeft;
            downType = eMsgMouseLeftDown;
            break;
        case GLFW_MOUSE_BUTTON_MIDDLE:
            flag = MouseMessageData::kMiddle;
            downType = eMsgMouseMiddleDown;
            break;
        case GLFW_MOUSE_BUTTON_RIGHT:
            flag = MouseMessageData::kRight;
            downType = eMsgMouseRightDown;
            break;
        default: return;
    }
    if (action == GLFW_PRESS) {
        // The flag changes before the message is sent: a press reports its own button as held, a
        // release does not.
        m_mouseFlags |= flag;
        SendMouseMessage(downType);
    } else {
        m_mouseFlags &= ~flag;
        // Relies on each button's up message being numbered directly after its down message;
        // reordering the message types would break this.
        SendMouseMessage(downType + 1);
    }
}

// Only vertical scrolling is passed on; the horizontal part is sent as zero.
void GameWindowGLFW::OnScroll(double, double yOffset) {
    CallbackScope scope;
    Post(eMsgScroll, std::make_shared<ScrollMessageData>(0.0f, static_cast<float>(yOffset), 1));
}

void GameWindowGLFW::OnCloseRequest() {
    CallbackScope scope;
    auto request = std::make_shared<CancelMessage>();
    // A minimised window is restored first, so that whatever a listener shows in answer can be
    // seen.
    SetMinimized(false);
    // Every listener sees the request before the window decides.
    Post(eMsgCloseRequest, request);
    // The listeners share this object and set the flag on it. Reading it right after Post works
    // only if the request is delivered at once and not queued.
    if (request->cancelled) return;
    // Only hides the window; the native one lives on until Destroy or the destructor.
    Close();
    if (m_hooks.stopRunning) m_hooks.stopRunning();
}

void GameWindowGLFW::KeyCallback(GLFWwindow* window, int key, int scancode, int action, int mods) {
    if (GameWindowGLFW* target = Target(window)) target->OnKey(key, scancode, action, mods);
}

void GameWindowGLFW::OnKey(int key, int, int action, int mods) {
    CallbackScope scope;
    const int32_t character = GlfwKeyToCharacter(key, mods);
    auto data = std::make_shared<KeyboardMessageData>(character, CodePointToLower(static_cast<uint32_t>(character)),
                                                      GlfwKeyToKeyCode(key), action == GLFW_REPEAT);
    // A repeated key counts as another key down, told apart by the repeat flag in its data.
    Post(action == GLFW_RELEASE ? eMsgKeyUp : eMsgKeyDown, std::move(data));
    // Keeps the flags current for the mouse messages that follow; the keyboard message does not
    // carry them.
    SetModifierFlags(mods);
}

// Reports typed text, which GLFW delivers apart from key events; there is no key to name, so the
// key code is 0.
void GameWindowGLFW::OnChar(unsigned int codePoint) {
    CallbackScope scope;
    auto data =
        std::make_shared<KeyboardMessageData>(static_cast<int32_t>(codePoint), CodePointToLower(codePoint), 0, false);
    Post(eMsgChar, std::move(data));
}

// --- the application's window ---

std::shared_ptr<GameWindowGLFW> CreateGameWindow(MessageSender* sender, const utf8string& title, int width, int height,
                                                 int unitWidth, int unitHeight, int builtForWidth, int builtForHeight,
                                                 bool fullscreen) {
    auto window = std::make_shared<GameWindowGLFW>(sender);
    const utf8string build = GetBuildIdentifier();
    // A title "Game" with the build "b7" reads "Game - b7".
    window->SetTitle(build.IsEmpty() ? title : utf8string(title.Bytes() + " - " + build.Bytes()));
    // Units and built-for size go in before SetSize, which fits the units to the window and needs
    // to know which side is fixed.
    window->SetUnitSize(static_cast<float>(unitWidth), static_cast<float>(unitHeight));
    window->SetBuiltForSize(builtForWidth, builtForHeight);
    window->SetSize(width, height);
    // Asked for before the window exists, full screen is how Create opens it.
    window->SetFullscreen(fullscreen);
    // On failure the window object is destroyed on return and ends GLFW with it, so another
    // attempt needs InitializeGlfw again.
    if (!window->Create()) return nullptr;
    // Needs the native window, since the nearest monitor is found from its position.
    window->CenterOnScreen();
    window->OnCreated();
    return window;
}

}  // namespace KX
