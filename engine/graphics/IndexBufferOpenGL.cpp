/*
 * Keeps the indices in one heap block that GetData hands out only while a lock is held.
 */
#include "engine/graphics/IndexBufferOpenGL.h"

#include <cstdint>
#include <cstdlib>

namespace KX {

IndexBufferOpenGL::IndexBufferOpenGL(int32_t elementSize, int32_t capacity) : IndexBuffer(elementSize, capacity) {
    const size_t count = capacity > 0 ? static_cast<size_t>(capacity) : 0;
    // The extra byte keeps the request above zero, because malloc(0) may return null.
    m_data = std::malloc(count * sizeof(uint16_t) + 1);
}

IndexBufferOpenGL::~IndexBufferOpenGL() { std::free(m_data); }

bool IndexBufferOpenGL::CanLock(int mode) {
    if (mode & kDiscard) m_used = 0;
    return true;
}

void* IndexBufferOpenGL::GetData() { return GetLockCount() > 0 ? m_data : nullptr; }

void IndexBufferOpenGL::FreeData() {
    std::free(m_data);
    m_data = nullptr;
}

}  // namespace KX
