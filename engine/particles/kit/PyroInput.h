#pragma once
// The effect file's reading primitives over the program's file access: exact
// reads of little-endian 4-byte values, flags, byte flags and length-prefixed
// strings. Every read must deliver what it asks for; a short read throws
// "Archive serialization error: Cannot read %d bytes, %d read". Nothing is
// made for a count before its records are read: the arrays grow record by
// record, so a damaged count runs into the file's end (a short read) instead
// of allocating without limit.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/particles/kit/PyroParticles.h"

namespace PyroParticles {

class PyroInput {
public:
    // Measures the file (seek to the end and back) from the current position.
    explicit PyroInput(IPyroFileIO& io);

    void ReadExact(void* destination, uint32_t bytes);
    uint32_t ReadValue();
    int32_t ReadInt() { return static_cast<int32_t>(ReadValue()); }
    float ReadFloat();
    bool ReadFlag() { return ReadValue() != 0; }
    bool ReadByteFlag();
    // A one-byte length; 255 means a 16-bit length follows, and a 16-bit
    // 0xFFFE or 0xFFFF means a 32-bit length follows. The text ends at its
    // first zero byte, but every byte of it is consumed.
    std::string ReadString();
    // A count of records; a negative one is refused (thrown).
    uint32_t ReadCount(const char* what);
    // count records, each read by read(record) into a new last element.
    template <class T, class Read>
    void ReadRecords(std::vector<T>& records, uint32_t count, Read read) {
        records.clear();
        for (uint32_t i = 0; i < count; ++i) {
            records.emplace_back();
            read(records.back());
        }
    }
    // A byte count and that many bytes (an embedded picture); a count past the
    // file's end is the short read it would be.
    void ReadBlob(std::vector<uint8_t>& bytes);

    uint32_t GetPosition() const { return m_Position; }
    uint32_t GetSize() const { return m_Size; }
    uint32_t GetRemaining() const { return m_Position < m_Size ? m_Size - m_Position : 0; }
    IPyroFileIO& GetIO() { return m_IO; }

private:
    IPyroFileIO& m_IO;
    uint32_t m_Position;
    uint32_t m_Size;
};

}  // namespace PyroParticles
