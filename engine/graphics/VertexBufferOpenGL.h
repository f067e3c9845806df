#pragma once
// The vertex buffer of the OpenGL back end: a plain malloc'd array of 20-byte
// vertices (the back end draws from client-side arrays, no buffer objects).

#include "engine/graphics/VertexBuffer.h"

namespace KX {

class VertexBufferOpenGL : public VertexBuffer {
public:
    // The array always holds capacity x 20 bytes, whatever element size is given.
    VertexBufferOpenGL(int32_t elementSize, int32_t capacity);
    ~VertexBufferOpenGL() override;

    // A discarding lock starts the buffer over.
    bool CanLock(int mode) override;
    void* GetData() override;
    void FreeData() override {}
};

}  // namespace KX
