#pragma once
// File access over bytes in memory: what tests, the fuzz target and tools
// hand to the kit in place of a file.

#include <cstdint>
#include <vector>

#include "engine/particles/kit/PyroParticles.h"

namespace PyroParticles {

class PyroMemoryIO : public IPyroFileIO {
public:
    explicit PyroMemoryIO(const uint8_t* data, size_t size) : m_Data(data), m_Size(static_cast<uint32_t>(size)) {}
    explicit PyroMemoryIO(const std::vector<uint8_t>& bytes) : PyroMemoryIO(bytes.data(), bytes.size()) {}

    uint32_t Read(void* buffer, uint32_t bytes) override;
    // Clamped to the bytes.
    uint32_t Seek(int32_t offset, int origin) override;
    uint32_t Tell() override { return m_Position; }

private:
    const uint8_t* m_Data;
    uint32_t m_Size;
    uint32_t m_Position = 0;
};

}  // namespace PyroParticles
