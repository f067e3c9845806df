/*
 * Keeps the vertices in one malloc'd block that GetData hands out only while locked.
 */
#include "engine/graphics/VertexBufferOpenGL.h"

#include <cstdlib>

namespace KX {

VertexBufferOpenGL::VertexBufferOpenGL(int32_t elementSize, int32_t capacity) : VertexBuffer(elementSize, capacity) {
    const size_t count = capacity > 0 ? static_cast<size_t>(capacity) : 0;
    // For capacity 3 this is 3 * 20 + 1 = 61 bytes; capacity 0 or less asks for 1.
    m_data = std::malloc(count * sizeof(PackedVertex) + 1);
}

VertexBufferOpenGL::~VertexBufferOpenGL() { std::free(m_data); }

bool VertexBufferOpenGL::CanLock(int mode) {
    if (mode & kDiscard) m_used = 0;
    return true;
}

void* VertexBufferOpenGL::GetData() { return GetLockCount() > 0 ? m_data : nullptr; }

}  // namespace KX
