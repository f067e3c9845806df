#pragma once
// The shared vertex array every drawing context writes into during a frame.
// It lives in main memory; the lock is the counted logical lock, and a write
// lock with discard restarts the used count so the frame fills it from 0.

#include <cstdint>

#include "engine/core/Lockable.h"

namespace KX {

// One vertex as it is stored for the renderer: 20 bytes. The colour is the
// packed 0xAARRGGBB word, so its bytes in memory are blue, green, red, alpha.
struct PackedVertex {
    float x;
    float y;
    uint32_t color;
    float u;
    float v;
};
static_assert(sizeof(PackedVertex) == 20, "vertices are 20 bytes");

class VertexBuffer : public Lockable {
public:
    VertexBuffer(int32_t elementSize, int32_t capacity)
        : m_elementSize(elementSize), m_byteSize(elementSize * capacity), m_capacity(capacity) {}
    ~VertexBuffer() override = default;

    // The element array; null in the base and while the buffer is not locked.
    virtual void* GetData() { return nullptr; }
    // Gives the array up early.
    virtual void FreeData() = 0;

    int32_t GetElementSize() const { return m_elementSize; }
    int32_t GetByteSize() const { return m_byteSize; }
    int32_t GetCapacity() const { return m_capacity; }
    // The first free element: drawing contexts reserve ranges from here.
    int32_t GetUsed() const { return m_used; }
    void SetUsed(int32_t used) { m_used = used; }

protected:
    int32_t m_elementSize;
    int32_t m_byteSize;
    int32_t m_capacity;
    int32_t m_used = 0;
    void* m_data = nullptr;
};

}  // namespace KX
