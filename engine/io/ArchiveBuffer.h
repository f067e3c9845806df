#pragma once
// The byte block behind a memory-mode archive file: a decoded pack entry or a
// file loaded whole. It lives on malloc so that a decoder can grow it with
// realloc as output arrives, instead of trusting a size from the file up front.

#include <cstddef>
#include <cstdint>

namespace KX {

class ArchiveBuffer {
public:
    ArchiveBuffer() = default;
    ~ArchiveBuffer();
    ArchiveBuffer(ArchiveBuffer&& other) noexcept;
    ArchiveBuffer& operator=(ArchiveBuffer&& other) noexcept;
    ArchiveBuffer(const ArchiveBuffer&) = delete;
    ArchiveBuffer& operator=(const ArchiveBuffer&) = delete;

    // Drops the old block and takes a new one of `capacity` bytes; false (and
    // empty) when the memory is not there.
    bool Allocate(size_t capacity);
    // Resizes keeping the first min(old, new) bytes; false leaves it unchanged.
    bool Resize(size_t capacity);
    void Reset();

    uint8_t* Data() { return m_Data; }
    const uint8_t* Data() const { return m_Data; }
    size_t Capacity() const { return m_Capacity; }
    bool IsEmpty() const { return m_Data == nullptr; }

private:
    uint8_t* m_Data = nullptr;
    size_t m_Capacity = 0;
};

}  // namespace KX
