#pragma once
// The OpenGL back end presenting into a test window: the renderer of the
// tests and benchmarks that draw for real. Header-only, as the support
// library itself does not link the graphics library.

#include <memory>

#include "engine/graphics/RendererOpenGLES2.h"
#include "tests/support/GLWindow.h"

namespace KX::TestSupport {

class WindowRenderer : public RendererOpenGLES2 {
public:
    explicit WindowRenderer(GLWindow& window) : RendererOpenGLES2(nullptr), m_Window(window) {}

    // Window metrics of width x height pixels, one unit a pixel. Without them
    // Initialize takes the size of the viewport.
    void SetPixelMetrics(int32_t width, int32_t height) {
        WindowMetrics metrics;
        metrics.framebufferWidth = metrics.unitWidth = width;
        metrics.framebufferHeight = metrics.unitHeight = height;
        SetWindowMetrics(metrics);
    }

    // The benchmarks' renderer: over the whole window at one unit a pixel,
    // initialised and reset, with the window's frame cap off. Null when the
    // window did not open.
    static std::unique_ptr<WindowRenderer> StartUncapped(GLWindow& window) {
        if (!window.IsOpen()) return nullptr;
        window.SetSwapInterval(0);
        auto renderer = std::make_unique<WindowRenderer>(window);
        renderer->SetPixelMetrics(window.GetWidth(), window.GetHeight());
        renderer->Initialize();
        renderer->Reset();
        return renderer;
    }

protected:
    void PresentFrame() override { m_Window.SwapBuffers(); }

private:
    GLWindow& m_Window;
};

}  // namespace KX::TestSupport
