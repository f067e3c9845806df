#pragma once
// The effect file's writing primitives into a byte array: little-endian 4-byte
// values, flags, byte flags and length-prefixed strings, the mirror of
// PyroInput. Tests use it directly to build files the writer would never
// write (odd string prefixes, damaged counts).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/particles/kit/PyroCurve.h"

namespace PyroParticles {

class PyroOutput {
public:
    void Value(uint32_t value);
    void Int(int32_t value) { Value(static_cast<uint32_t>(value)); }
    void Float(float value) { Value(FloatToRaw(value)); }
    void Flag(bool value) { Value(value ? 1u : 0u); }
    void ByteFlag(bool value) { Byte(value ? 1 : 0); }
    void Byte(uint8_t value) { m_Bytes.push_back(value); }
    void Word(uint16_t value);
    void Bytes(const void* data, size_t count);
    // The shortest length prefix: one byte below 255, else 255 and a 16-bit
    // length below 0xFFFE, else 255, 0xFFFF and a 32-bit length.
    void String(const std::string& text);
    // A byte count and the bytes.
    void Blob(const std::vector<uint8_t>& bytes);

    const std::vector<uint8_t>& GetBytes() const { return m_Bytes; }
    std::vector<uint8_t> TakeBytes() { return std::move(m_Bytes); }

private:
    std::vector<uint8_t> m_Bytes;
};

}  // namespace PyroParticles
