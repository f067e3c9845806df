#pragma once
// Image data that is also a render target: drawing passes into it go to a
// frame buffer object over its texture, and what was drawn is read back into
// its CPU copy when the pass ends, so a lock sees what the texture shows.

#include "engine/graphics/BufferOpenGL.h"
#include "engine/graphics/ImageDataOpenGLES2.h"

namespace KX {

class ImageDataBufferOpenGLES2 : public BufferOpenGL, public ImageDataOpenGLES2 {
public:
    // Unmanaged, pixel state 1: the copy exists (cleared) from the start.
    ImageDataBufferOpenGLES2(Renderer* renderer, const utf8string& name, uint32_t width, uint32_t height,
                             uint32_t textureWidth, uint32_t textureHeight, ePixelFormat format, bool flag);
    ~ImageDataBufferOpenGLES2() override;

    // Uploads the copy when it changed, makes the frame buffer object on first
    // use and binds it.
    void Bind() override;
    // Back to the window's frame buffer; the drawn pixels go into the copy.
    void Unbind() override;
    void Release() override;
    void Restore() override;
    bool CanDraw() override;
    void ReleaseTexture() override;

    // Whether the frame buffer object could be made complete.
    bool IsComplete() const { return m_Complete; }

private:
    bool EnsureFrameBuffer();

    bool m_Complete = false;
    int32_t m_PreviousFrameBuffer = 0;
};

}  // namespace KX
