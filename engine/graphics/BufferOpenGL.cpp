/*
 * Binds an OpenGL frame buffer as the drawing target, deletes it if owned, and creates drawing
 * contexts over it.
 */
#include "engine/graphics/BufferOpenGL.h"

#include <GL/glew.h>

#include "engine/graphics/Graphics.h"

namespace KX {

BufferOpenGL::BufferOpenGL(Renderer* renderer, uint32_t frameBuffer, int32_t width, int32_t height)
    : iRenderTarget(width, height), m_Renderer(renderer), m_FrameBuffer(frameBuffer) {}

BufferOpenGL::~BufferOpenGL() { BufferOpenGL::Release(); }

void BufferOpenGL::Bind() { glBindFramebuffer(GL_FRAMEBUFFER, m_FrameBuffer); }

void BufferOpenGL::Unbind() {}

// Clearing the name and the ownership flag makes a second call harmless, as when the destructor
// follows an explicit Release. A frame buffer that is not owned keeps its name.
void BufferOpenGL::Release() {
    if (m_FrameBuffer && m_OwnsFrameBuffer) glDeleteFramebuffers(1, &m_FrameBuffer);
    if (m_OwnsFrameBuffer) m_FrameBuffer = 0;
    m_OwnsFrameBuffer = false;
}

std::shared_ptr<Graphics> BufferOpenGL::CreateGraphics() {
    std::shared_ptr<iRenderTarget> self = InheritableSharedFromThis<BufferOpenGL>::shared_from_this();
    return std::make_shared<Graphics>(m_Renderer, self);
}

}  // namespace KX
