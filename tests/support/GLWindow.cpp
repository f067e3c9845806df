#include "tests/support/GLWindow.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdio>

namespace KX::TestSupport {

namespace {
std::string g_LastGlfwError;

void OnGlfwError(int code, const char* text) {
    g_LastGlfwError = "GLFW error " + std::to_string(code) + ": " + (text ? text : "");
}
}  // namespace

GLWindow::GLWindow(int width, int height, bool visible) : m_Width(width), m_Height(height) {
    glfwSetErrorCallback(OnGlfwError);
    // Asked every time: a game window that an earlier test made and closed
    // ends GLFW when it goes, and an initialised GLFW answers at once.
    if (!glfwInit()) {
        m_Error = "glfwInit failed: " + g_LastGlfwError;
        return;
    }
    glfwDefaultWindowHints();
    // The renderer uses client-side arrays and luminance/alpha textures, which
    // only a compatibility context keeps.
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    glfwWindowHint(GLFW_VISIBLE, visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    glfwWindowHint(GLFW_DOUBLEBUFFER, GLFW_TRUE);
    glfwWindowHint(GLFW_ALPHA_BITS, 8);
    m_Window = glfwCreateWindow(width, height, "kx-test", nullptr, nullptr);
    if (!m_Window) {
        m_Error = "glfwCreateWindow failed: " + g_LastGlfwError;
        return;
    }
    glfwMakeContextCurrent(m_Window);
    glfwGetFramebufferSize(m_Window, &m_Width, &m_Height);
    glewExperimental = GL_TRUE;
    GLenum err = glewInit();
    // GLEW under some GLX setups reports a harmless "missing GL version" when
    // the context is fine; only give up when no entry point was found.
    if (err != GLEW_OK && !glCreateShader) {
        m_Error = std::string("glewInit failed: ") + reinterpret_cast<const char*>(glewGetErrorString(err));
        glfwDestroyWindow(m_Window);
        m_Window = nullptr;
        return;
    }
    DrainGLErrors();
}

GLWindow::~GLWindow() {
    if (!m_Window) return;
    glfwMakeContextCurrent(nullptr);
    glfwDestroyWindow(m_Window);
    // GLFW stays initialised until the process ends: terminating it unloads
    // the GL driver, whose remaining allocations then show up as leaks with
    // no module to name (and so no suppression to match).
}

void GLWindow::MakeCurrent() {
    if (m_Window) glfwMakeContextCurrent(m_Window);
}

void GLWindow::SwapBuffers() {
    if (m_Window) {
        glfwSwapBuffers(m_Window);
        glfwPollEvents();
    }
}

void GLWindow::SetSwapInterval(int interval) {
    if (m_Window) glfwSwapInterval(interval);
}

std::vector<uint8_t> GLWindow::ReadPixels() const {
    std::vector<uint8_t> bottomUp(static_cast<size_t>(m_Width) * m_Height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, m_Width, m_Height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    const size_t row = static_cast<size_t>(m_Width) * 4;
    for (int y = 0; y < m_Height; ++y) std::copy_n(&bottomUp[(m_Height - 1 - y) * row], row, &topDown[y * row]);
    return topDown;
}

uint32_t GLWindow::PixelAt(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

std::vector<unsigned> GLWindow::DrainGLErrors() {
    std::vector<unsigned> errors;
    for (int guard = 0; guard < 64; ++guard) {
        GLenum e = glGetError();
        if (e == GL_NO_ERROR) break;
        errors.push_back(e);
    }
    return errors;
}

bool GLWindow::WritePPM(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fprintf(f, "P6\n%d %d\n255\n", width, height);
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) std::fwrite(&rgba[i], 1, 3, f);
    return std::fclose(f) == 0;
}

}  // namespace KX::TestSupport
