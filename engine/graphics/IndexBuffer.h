#pragma once
// The shared index array beside the vertex buffer: 16-bit vertex numbers
// counted from the start of the vertex buffer. Same shape and lock rules as
// the vertex buffer.

#include <cstdint>

#include "engine/core/Lockable.h"

namespace KX {

class IndexBuffer : public Lockable {
public:
    IndexBuffer(int32_t elementSize, int32_t capacity)
        : m_elementSize(elementSize), m_byteSize(elementSize * capacity), m_capacity(capacity) {}
    ~IndexBuffer() override = default;

    virtual void* GetData() = 0;
    virtual void FreeData() = 0;

    int32_t GetElementSize() const { return m_elementSize; }
    int32_t GetByteSize() const { return m_byteSize; }
    int32_t GetCapacity() const { return m_capacity; }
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
