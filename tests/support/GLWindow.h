#pragma once
// A small hidden GLFW window with an OpenGL compatibility context, for tests
// and benchmarks that draw for real (Mesa under Xvfb). The context is current
// on the creating thread for the window's whole life.

#include <cstdint>
#include <string>
#include <vector>

struct GLFWwindow;

namespace KX::TestSupport {

class GLWindow {
public:
    // Opens a window of the given framebuffer size and makes its context
    // current; GLEW is initialised. IsOpen() tells whether that worked (no
    // display, no GL driver).
    GLWindow(int width, int height, bool visible = false);
    ~GLWindow();
    GLWindow(const GLWindow&) = delete;
    GLWindow& operator=(const GLWindow&) = delete;

    bool IsOpen() const { return m_Window != nullptr; }
    const std::string& GetError() const { return m_Error; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    GLFWwindow* GetHandle() const { return m_Window; }

    void MakeCurrent();
    void SwapBuffers();
    // Turns the swap interval off so that frame rates are not capped.
    void SetSwapInterval(int interval);

    // Reads the bound frame buffer as RGBA rows, top row first.
    std::vector<uint8_t> ReadPixels() const;
    // Pixel (x, y) counted from the top-left corner, as 0xRRGGBBAA.
    static uint32_t PixelAt(const std::vector<uint8_t>& rgba, int width, int x, int y);

    // Every pending glGetError code, in the order OpenGL reports them.
    static std::vector<unsigned> DrainGLErrors();

    // Writes RGBA rows (top row first) as a binary PPM + alpha-less picture
    // for eyeballing a failed test; returns false when the file cannot be made.
    static bool WritePPM(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);

private:
    GLFWwindow* m_Window = nullptr;
    int m_Width = 0;
    int m_Height = 0;
    std::string m_Error;
};

}  // namespace KX::TestSupport
