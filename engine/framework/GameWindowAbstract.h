#pragma once

#include "engine/core/utf8string.h"
#include "engine/math/Point_t.h"

namespace KX {

class MessageSender;

// The game window as the rest of the engine sees it: sizes, the logical
// "unit" coordinate space that nodes are laid out in, full screen, cursors,
// and presenting a frame. Every message the window produces goes to the
// sender given at construction (the application's; not owned).
class GameWindowAbstract {
public:
    explicit GameWindowAbstract(MessageSender* sender) : m_sender(sender) {}
    GameWindowAbstract(const GameWindowAbstract&) = delete;
    GameWindowAbstract& operator=(const GameWindowAbstract&) = delete;
    virtual ~GameWindowAbstract();

    // Makes the native window; false when it cannot be made.
    virtual bool Create() = 0;
    virtual void Destroy() = 0;
    virtual bool IsPaused() const = 0;
    virtual void SetPaused(bool paused) = 0;
    // Called once the window is created and placed.
    virtual void OnCreated() = 0;
    // Hides the window.
    virtual void Close() {}
    virtual void SetMinimized(bool minimized) = 0;
    virtual void SetFullscreen(bool fullscreen) = 0;
    virtual void SetActive(bool active) = 0;
    virtual bool IsFullscreen() const = 0;
    virtual bool IsMinimized() const = 0;
    virtual bool IsActive() const = 0;
    virtual void CenterOnScreen() = 0;
    virtual void SetSize(int width, int height) = 0;
    virtual void SetUnitSize(float width, float height) = 0;
    virtual void SetBuiltForSize(int width, int height) = 0;
    virtual void SetPosition(int x, int y) = 0;
    virtual void SetAspectRatioLimits(float minimum, float maximum) = 0;
    virtual int GetX() const = 0;
    virtual int GetY() const = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    // Asks the platform now.
    virtual int QueryFramebufferWidth() { return 0; }
    virtual int QueryFramebufferHeight() { return 0; }
    // The framebuffer size last read.
    virtual int GetFramebufferWidth() const { return GetWidth(); }
    virtual int GetFramebufferHeight() const { return GetHeight(); }
    virtual float GetUnitWidth() const = 0;
    virtual float GetUnitHeight() const = 0;
    virtual int GetBuiltForWidth() const = 0;
    virtual int GetBuiltForHeight() const = 0;
    virtual float GetMinAspectRatio() const = 0;
    virtual float GetMaxAspectRatio() const = 0;
    virtual void SetCursor(int id) = 0;
    virtual void HideCursor() = 0;
    virtual void ShowCursor() = 0;
    virtual int GetCursor() const = 0;
    // The pointer in unit coordinates; (0, 0) is the client area's top left.
    virtual Pointf GetMousePosition() = 0;
    virtual float GetPixelRatio() const = 0;
    // Pixels per unit.
    virtual float GetScaleFactor() const = 0;
    virtual const utf8string& GetTitle() const = 0;
    virtual void SetTitle(const utf8string& title) = 0;
    // Shows the frame drawn, then handles the pending window events.
    virtual void Present() {}
    // Handles the pending window events.
    virtual void PollEvents() {}

    MessageSender* GetMessageSender() const { return m_sender; }

private:
    MessageSender* m_sender;
};

}  // namespace KX
