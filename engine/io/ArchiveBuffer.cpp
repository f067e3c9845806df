/*
 * Manages one malloc block and its byte count, with a null pointer as the empty state. Moves hand
 * the block over and leave the source empty.
 */
#include "engine/io/ArchiveBuffer.h"

#include <cstdlib>
#include <utility>

namespace KX {

ArchiveBuffer::~ArchiveBuffer() { Reset(); }

ArchiveBuffer::ArchiveBuffer(ArchiveBuffer&& other) noexcept
    : m_Data(std::exchange(other.m_Data, nullptr)), m_Capacity(std::exchange(other.m_Capacity, 0)) {}

ArchiveBuffer& ArchiveBuffer::operator=(ArchiveBuffer&& other) noexcept {
    // Without this test a self-move would free the block in Reset and leave the object empty.
    if (this != &other) {
        Reset();
        m_Data = std::exchange(other.m_Data, nullptr);
        m_Capacity = std::exchange(other.m_Capacity, 0);
    }
    return *this;
}

bool ArchiveBuffer::Allocate(size_t capacity) {
    Reset();
    // malloc(0) may give null; keep one byte so an empty content still has a block.
    void* block = std::malloc(capacity > 0 ? capacity : 1);
    if (block == nullptr) return false;
    m_Data = static_cast<uint8_t*>(block);
    m_Capacity = capacity;
    return true;
}

bool ArchiveBuffer::Resize(size_t capacity) {
    if (m_Data == nullptr) return Allocate(capacity);
    // realloc keeps the old block valid on failure, so its result stays in a local until the null
    // check has passed.
    void* block = std::realloc(m_Data, capacity > 0 ? capacity : 1);
    if (block == nullptr) return false;
    m_Data = static_cast<uint8_t*>(block);
    m_Capacity = capacity;
    return true;
}

void ArchiveBuffer::Reset() {
    std::free(m_Data);
    m_Data = nullptr;
    m_Capacity = 0;
}

}  // namespace KX
