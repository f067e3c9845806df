/*
 * Appends each primitive to the end of m_Bytes, lowest byte first whatever the machine's own byte
 * order, so the order of calls is the layout of the file.
 */
#include "engine/particles/kit/PyroOutput.h"

namespace PyroParticles {

void PyroOutput::Value(uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) m_Bytes.push_back(static_cast<uint8_t>(value >> shift));
}

void PyroOutput::Word(uint16_t value) {
    m_Bytes.push_back(static_cast<uint8_t>(value));
    m_Bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void PyroOutput::Bytes(const void* data, size_t count) {
    const auto* p = static_cast<const uint8_t*>(data);
    m_Bytes.insert(m_Bytes.end(), p, p + count);
}

void PyroOutput::String(const std::string& text) {
    const size_t n = text.size();
    // A text of 300 bytes gets the prefix 255, 0x2C, 0x01; one of exactly 0xFFFE bytes already
    // takes the 32-bit form.
    if (n < 255) {
        Byte(static_cast<uint8_t>(n));
    } else if (n < 0xFFFE) {
        Byte(255);
        Word(static_cast<uint16_t>(n));
    } else {
        Byte(255);
        Word(0xFFFF);
        Value(static_cast<uint32_t>(n));
    }
    Bytes(text.data(), n);
}

void PyroOutput::Blob(const std::vector<uint8_t>& bytes) {
    Value(static_cast<uint32_t>(bytes.size()));
    Bytes(bytes.data(), bytes.size());
}

}  // namespace PyroParticles
