/*
 * Decodes the file's primitive values, with all bytes passing through ReadExact, which keeps
 * m_Position in step with the file access. Code that moves the file access directly must put it
 * back, as the size checks rely on that counter.
 */
#include "engine/particles/kit/PyroInput.h"

#include <cstring>

namespace PyroParticles {

namespace {

// Byte order is independent of the machine: 50 59 52 4F gives 0x4F525950, the file's magic.
uint32_t LittleEndian32(const uint8_t* b) {
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

[[noreturn]] void ShortRead(uint32_t asked, uint32_t delivered) {
    throw CPyroException::Format("Archive serialization error: Cannot read %d bytes, %d read", static_cast<int>(asked),
                                 static_cast<int>(delivered));
}

}  // namespace

PyroInput::PyroInput(IPyroFileIO& io) : m_IO(io) {
    m_Position = io.Tell();
    m_Size = io.Seek(0, 2);
    io.Seek(static_cast<int32_t>(m_Position), 0);
}

void PyroInput::ReadExact(void* destination, uint32_t bytes) {
    // An empty read never reaches the file access, so ReadBlob may pass the data pointer of an
    // empty vector.
    if (bytes == 0) return;
    const uint32_t read = m_IO.Read(destination, bytes);
    m_Position += read < bytes ? read : bytes;
    if (read != bytes) ShortRead(bytes, read);
}

uint32_t PyroInput::ReadValue() {
    uint8_t b[4];
    ReadExact(b, 4);
    return LittleEndian32(b);
}

float PyroInput::ReadFloat() {
    const uint32_t bits = ReadValue();
    float f;
    std::memcpy(&f, &bits, sizeof(f));
    return f;
}

bool PyroInput::ReadByteFlag() {
    uint8_t b;
    ReadExact(&b, 1);
    return b != 0;
}

// A first byte of 5 is the length itself, while FF 2C 01 means 0x012C, or 300 characters. Cutting
// at the first zero happens after the full read, so the next field still starts in the right
// place.
std::string PyroInput::ReadString() {
    uint8_t b[4];
    ReadExact(b, 1);
    uint32_t length = b[0];
    if (length == 255) {
        ReadExact(b, 2);
        length = uint32_t(b[0]) | uint32_t(b[1]) << 8;
        if (length == 0xFFFE || length == 0xFFFF) {
            ReadExact(b, 4);
            length = LittleEndian32(b);
        }
    }
    if (length == 0) return std::string();
    // A damaged length must not allocate past the file: it is reported as the
    // short read it would be.
    if (length > GetRemaining()) ShortRead(length, GetRemaining());
    std::string text(length, '\0');
    ReadExact(text.data(), length);
    const size_t zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
    return text;
}

uint32_t PyroInput::ReadCount(const char* what) {
    const int32_t count = ReadInt();
    if (count < 0) throw CPyroException::Format("Invalid %s count %d", what, count);
    return static_cast<uint32_t>(count);
}

void PyroInput::ReadBlob(std::vector<uint8_t>& bytes) {
    const int32_t count = ReadInt();
    if (count < 0) throw CPyroException::Format("Invalid byte count %d", count);
    // Unlike ReadRecords, this allocates everything at once, so the count must be checked before
    // the resize.
    if (uint32_t(count) > GetRemaining()) ShortRead(uint32_t(count), GetRemaining());
    bytes.resize(uint32_t(count));
    ReadExact(bytes.data(), uint32_t(count));
}

}  // namespace PyroParticles
