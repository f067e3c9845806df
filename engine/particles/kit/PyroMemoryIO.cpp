/*
 * Serves reads from a borrowed byte range, which must outlive the object; the position never
 * passes m_Size, so the remaining count cannot wrap.
 */
#include "engine/particles/kit/PyroMemoryIO.h"

#include <cstring>

namespace PyroParticles {

uint32_t PyroMemoryIO::Read(void* buffer, uint32_t bytes) {
    const uint32_t left = m_Size - m_Position;
    const uint32_t n = bytes < left ? bytes : left;
    if (n > 0) std::memcpy(buffer, m_Data + m_Position, n);
    m_Position += n;
    return n;
}

uint32_t PyroMemoryIO::Seek(int32_t offset, int origin) {
    // 64-bit arithmetic keeps position plus offset from wrapping before the clamp.
    int64_t base = origin == 1 ? m_Position : origin == 2 ? m_Size : 0;
    int64_t target = base + offset;
    if (target < 0) target = 0;
    if (target > m_Size) target = m_Size;
    m_Position = static_cast<uint32_t>(target);
    return m_Position;
}

}  // namespace PyroParticles
