#pragma once
// The index buffer of the OpenGL back end: a malloc'd array of 16-bit indices
// handed to the draw calls in place.

#include "engine/graphics/IndexBuffer.h"

namespace KX {

class IndexBufferOpenGL : public IndexBuffer {
public:
    // The array always holds capacity x 2 bytes.
    IndexBufferOpenGL(int32_t elementSize, int32_t capacity);
    ~IndexBufferOpenGL() override;

    bool CanLock(int mode) override;
    void* GetData() override;
    void FreeData() override;
};

}  // namespace KX
