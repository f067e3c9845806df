#pragma once
// The OpenGL renderer as the application runs it: the frames are sized to the
// application's game window and shown by it, and the frame about to be shown
// can be saved as a PNG picture (the unattended run's screenshot).

#include "engine/core/utf8string.h"
#include "engine/graphics/RendererOpenGLES2.h"

namespace KX {

class Application;

class ApplicationRenderer : public RendererOpenGLES2 {
public:
    explicit ApplicationRenderer(Application* application);
    ~ApplicationRenderer() override;

    // Takes the window's sizes, then initialises as the OpenGL renderer does.
    int32_t Initialize() override;
    // Every frame starts from the window's current sizes.
    void BeginFrame() override;

    // The next frame shown is also written to the file.
    void RequestScreenshot(const utf8string& path);
    bool IsScreenshotPending() const { return !m_ScreenshotPath.IsEmpty(); }
    // Shows only every nth frame from now on (1: every frame), and always
    // the one that saves a screenshot: the unattended quick run's frames are
    // watched by nobody and cost far more to rasterize than to play. The
    // frames between are still walked and drawn into image targets, so what
    // the game does and the frames shown are as ever.
    void ShowEveryNthFrame(int n) { m_ShowEvery = n > 1 ? n : 1; }
    // How many screenshots were written, and whether the last one was.
    int GetScreenshotCount() const { return m_ScreenshotCount; }
    bool LastScreenshotWritten() const { return m_LastScreenshotWritten; }

    // The window's sizes as the drawing contexts need them; zero sizes and
    // scale 1 without a window.
    WindowMetrics ReadWindowMetrics() const;

    // Writes RGBA rows (top row first, rowBytes apart) as an opaque RGB PNG;
    // false on any failure.
    static bool WritePng(const utf8string& path, const uint8_t* rgba, int width, int height, int rowBytes);

protected:
    bool IsWindowFullscreen() const override;
    // Saves a requested screenshot, then shows the frame and handles the
    // window's events.
    void PresentFrame() override;

private:
    Application* m_Owner;
    utf8string m_ScreenshotPath;
    int m_ShowEvery = 1;
    uint64_t m_FramesBegun = 0;
    bool m_FrameUnseen = false;
    int m_ScreenshotCount = 0;
    bool m_LastScreenshotWritten = false;
};

}  // namespace KX
