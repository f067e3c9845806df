/*
 * Lets a picture's texture be drawn into. Bind notes the frame buffer in use and switches to its
 * own, made on first need; Unbind switches back and refreshes the CPU copy, so the two calls go in
 * pairs. m_Complete links them: while it is false, Bind has switched nothing and Unbind does
 * nothing.
 */
#include "engine/graphics/ImageDataBufferOpenGLES2.h"

#include <GL/glew.h>

#include "engine/core/Log.h"

namespace KX {

// Being unmanaged makes FreePixels refuse, so the copy stays in place.
ImageDataBufferOpenGLES2::ImageDataBufferOpenGLES2(Renderer* renderer, const utf8string& name, uint32_t width,
                                                   uint32_t height, uint32_t textureWidth, uint32_t textureHeight,
                                                   ePixelFormat format, bool /*flag*/)
    : BufferOpenGL(renderer, 0, int32_t(width), int32_t(height)),
      ImageDataOpenGLES2(renderer, name, width, height, textureWidth, textureHeight, format, false, kDroppableCopy, 0) {
}

// Runs before the base destructors, while the texture the frame buffer draws into is still held.
ImageDataBufferOpenGLES2::~ImageDataBufferOpenGLES2() { BufferOpenGL::Release(); }

bool ImageDataBufferOpenGLES2::EnsureFrameBuffer() {
    if (!m_Texture || m_NeedsUpload) {
        // The renderer remembers which texture is bound; uploading here must
        // leave that binding as it was.
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        Upload();
        glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    }
    if (!m_Texture) return false;
    if (!m_FrameBuffer) {
        GLuint name = 0;
        glGenFramebuffers(1, &name);
        m_FrameBuffer = name;
        m_OwnsFrameBuffer = true;
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glBindFramebuffer(GL_FRAMEBUFFER, m_FrameBuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, GetTextureName(), 0);
        // The result is remembered, so an unsuitable format is checked and logged once per frame
        // buffer, not at each Bind.
        m_Complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
        if (!m_Complete)
            KX_LOG_ERROR("ImageData '%s': %s cannot be drawn into", m_Name.c_str(), GetPixelFormatName(m_Format));
    }
    return m_Complete;
}

void ImageDataBufferOpenGLES2::Bind() {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_PreviousFrameBuffer);
    if (EnsureFrameBuffer()) glBindFramebuffer(GL_FRAMEBUFFER, m_FrameBuffer);
}

void ImageDataBufferOpenGLES2::Unbind() {
    if (!m_Complete) return;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(m_PreviousFrameBuffer));
    if (m_Pixels) ReadBackTexture();
    // The texture holds the newest picture, so an old upload request must not send the copy over
    // it.
    m_NeedsUpload = false;
}

void ImageDataBufferOpenGLES2::Release() {
    BufferOpenGL::Release();
    m_Complete = false;
}

// With a copy in memory this just clears m_NeedsReload; EnsureFrameBuffer then rebuilds a missing
// texture from the copy.
void ImageDataBufferOpenGLES2::Restore() { ReloadFromFile(); }

bool ImageDataBufferOpenGLES2::CanDraw() { return EnsureFrameBuffer(); }

void ImageDataBufferOpenGLES2::ReleaseTexture() {
    // The frame buffer object is bound to the texture; both go together.
    BufferOpenGL::Release();
    m_Complete = false;
    ImageDataOpenGLES2::ReleaseTexture();
}

}  // namespace KX
