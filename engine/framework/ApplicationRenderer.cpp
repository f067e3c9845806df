/*
 * Passes the window's sizes to the OpenGL renderer ahead of its start and its frames, and ends a
 * frame by saving a requested picture and showing the window. BeginFrame settles m_FrameUnseen and
 * PresentFrame obeys it, so they must run in that order within a frame. A screenshot requested
 * during an unseen frame stays pending, and the next BeginFrame then makes its frame a shown one.
 */
#include "engine/framework/ApplicationRenderer.h"

#include <png.h>
#include <cstdio>
#include <vector>

#include "engine/core/Log.h"
#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/graphics/ImageData.h"
#include "engine/io/FileSystem.h"

namespace KX {

ApplicationRenderer::ApplicationRenderer(Application* application)
    : RendererOpenGLES2(application), m_Owner(application) {}

ApplicationRenderer::~ApplicationRenderer() = default;

WindowMetrics ApplicationRenderer::ReadWindowMetrics() const {
    WindowMetrics metrics;
    GameWindowAbstract* window = m_Owner ? m_Owner->GetGameWindow().get() : nullptr;
    if (!window) return metrics;
    metrics.framebufferWidth = window->GetFramebufferWidth();
    metrics.framebufferHeight = window->GetFramebufferHeight();
    // When either stored size is not positive both are queried anew, so width and height come from
    // the same source.
    if (metrics.framebufferWidth <= 0 || metrics.framebufferHeight <= 0) {
        metrics.framebufferWidth = window->QueryFramebufferWidth();
        metrics.framebufferHeight = window->QueryFramebufferHeight();
    }
    metrics.unitWidth = static_cast<int32_t>(window->GetUnitWidth());
    metrics.unitHeight = static_cast<int32_t>(window->GetUnitHeight());
    metrics.scaleFactor = window->GetScaleFactor();
    return metrics;
}

int32_t ApplicationRenderer::Initialize() {
    const WindowMetrics metrics = ReadWindowMetrics();
    if (metrics.framebufferWidth > 0) SetWindowMetrics(metrics);
    return RendererOpenGLES2::Initialize();
}

void ApplicationRenderer::BeginFrame() {
    const WindowMetrics metrics = ReadWindowMetrics();
    // A minimised window reports no size; the last known one stays.
    if (metrics.framebufferWidth > 0 && metrics.framebufferHeight > 0) SetWindowMetrics(metrics);
    // The count is read before it grows, so the first frame is shown: with m_ShowEvery at 5,
    // frames 0, 5 and 10 are shown and 1 to 4 are not. A pending screenshot overrides this.
    m_FrameUnseen = m_ShowEvery > 1 && m_ScreenshotPath.IsEmpty() && m_FramesBegun % uint64_t(m_ShowEvery) != 0;
    ++m_FramesBegun;
    SetWindowFrameUnseen(m_FrameUnseen);
    RendererOpenGLES2::BeginFrame();
}

void ApplicationRenderer::RequestScreenshot(const utf8string& path) { m_ScreenshotPath = path; }

bool ApplicationRenderer::IsWindowFullscreen() const {
    GameWindowAbstract* window = m_Owner ? m_Owner->GetGameWindow().get() : nullptr;
    return window && window->IsFullscreen();
}

void ApplicationRenderer::PresentFrame() {
    SetWindowFrameUnseen(false);
    if (m_FrameUnseen) return;
    if (!m_ScreenshotPath.IsEmpty()) {
        // The request is cleared before the attempt, so a failed picture is not retried each frame
        // and IsScreenshotPending turns false either way.
        const utf8string path = m_ScreenshotPath;
        m_ScreenshotPath = utf8string();
        // The back buffer still holds the finished frame until it is shown.
        std::shared_ptr<ImageData> shot = Screenshot();
        uint8_t* pixels = shot ? shot->GetPixels() : nullptr;
        const int width = shot ? static_cast<int>(shot->GetWidth()) : 0;
        const int height = shot ? static_cast<int>(shot->GetHeight()) : 0;
        // Rows lie a texture width apart, which may exceed the picture's: 1000 pixels in a 1024
        // wide texture use 4000 of 4096 bytes.
        const int rowBytes = shot ? static_cast<int>(shot->GetTextureWidth()) * 4 : 0;
        m_LastScreenshotWritten = pixels && WritePng(path, pixels, width, height, rowBytes);
        // Counts attempts, failed ones included.
        ++m_ScreenshotCount;
        if (m_LastScreenshotWritten)
            KX_LOG_INFO("Screenshot written to %s (%dx%d)", path.c_str(), width, height);
        else
            KX_LOG_ERROR("Screenshot could not be written to %s", path.c_str());
    }
    if (GameWindowAbstract* window = m_Owner ? m_Owner->GetGameWindow().get() : nullptr) window->Present();
}

bool ApplicationRenderer::WritePng(const utf8string& path, const uint8_t* rgba, int width, int height, int rowBytes) {
    if (!rgba || width <= 0 || height <= 0 || rowBytes < width * 4) return false;
    FILE* file = OpenFile(path, "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Turns true only after png_write_end, so an error's jump finds it unchanged since setjmp and
    // still false.
    bool written = false;
    // Made before the jump point: libpng's errors jump back over this scope.
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    if (png && info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // The window is opaque whatever its alpha channel holds.
        for (int y = 0; y < height; ++y) {
            // Multiplied as size_t, because 30000 rows of 120000 bytes would overflow an int.
            const uint8_t* source = rgba + static_cast<size_t>(y) * static_cast<size_t>(rowBytes);
            for (int x = 0; x < width; ++x) {
                // Four bytes become three: pixel 2 is read from bytes 8 to 10 and stored at 6 to
                // 8, leaving out alpha byte 11.
                row[size_t(x) * 3] = source[x * 4];
                row[size_t(x) * 3 + 1] = source[x * 4 + 1];
                row[size_t(x) * 3 + 2] = source[x * 4 + 2];
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        written = true;
    }
    // Reached after success, error and failed creation alike; libpng accepts null pointers here.
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // fclose stands first so that the file is closed even after a failed write; an error while
    // flushing also makes the result false.
    written = std::fclose(file) == 0 && written;
    return written;
}

}  // namespace KX
