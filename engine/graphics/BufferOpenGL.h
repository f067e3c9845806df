#pragma once
// A render target that is an OpenGL frame buffer: the window's back buffer
// (the name OpenGL reports as bound, usually 0) or, in derived classes, a
// frame buffer object over a texture.

#include <cstdint>
#include <memory>

#include "engine/core/BaseObject.h"
#include "engine/graphics/iRenderTarget.h"

namespace KX {

class Renderer;

class BufferOpenGL : public virtual InheritableSharedFromThis<BufferOpenGL>, public iRenderTarget {
public:
    BufferOpenGL(Renderer* renderer, uint32_t frameBuffer, int32_t width, int32_t height);
    ~BufferOpenGL() override;

    // Makes the frame buffer the one drawn into.
    void Bind() override;
    void Unbind() override;
    // Deletes a frame buffer object of our own (never the window's).
    void Release() override;
    void Restore() override {}
    bool CanDraw() override { return true; }
    // A drawing context over this target; the target must be owned by a shared pointer.
    std::shared_ptr<Graphics> CreateGraphics() override;

    Renderer* GetRenderer() const { return m_Renderer; }
    uint32_t GetFrameBuffer() const { return m_FrameBuffer; }

protected:
    Renderer* m_Renderer;
    uint32_t m_FrameBuffer;
    // Whether the frame buffer object was made here (and so is deleted here).
    bool m_OwnsFrameBuffer = false;
};

}  // namespace KX
