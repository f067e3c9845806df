#pragma once
// Decoders of compressed archive content: pack entries stored Brotli, LZMA or
// zlib, and whole files that the archive list marks LZMA-compressed.
//
// Every decoder must produce exactly the size the archive promises; anything
// else (a damaged stream, a short input, a stream that wants to write more) is
// a failure and the caller must not use the buffer as content.

#include <cstddef>
#include <cstdint>

#include "engine/io/ArchiveBuffer.h"
#include "engine/io/ArchiveEntry.h"

namespace KX {

// Results carry the LZMA SDK's numbers, which the archive's log texts name.
enum class ArchiveDecodeResult : int {
    Ok = 0,           // "SZ_OK"
    DataError = 1,    // "SZ_ERROR_DATA"
    MemoryError = 2,  // "SZ_ERROR_MEM"
    Unsupported = 4,  // "SZ_ERROR_UNSUPPORTED"
    InputEnd = 6,     // "SZ_ERROR_INPUT_EOF"
};

class ArchiveDecoder {
public:
    static constexpr size_t kLzmaPropertiesSize = 5;
    // Pack entries hold raw LZMA data; the reader supplies these properties:
    // lc = 3, lp = 0, pb = 2, dictionary 0x08000000 (little-endian).
    static const uint8_t kPackLzmaProperties[kLzmaPropertiesSize];

    // Decodes `input` into exactly `outputSize` bytes followed by `padding` zero
    // bytes. `out` holds the result only when Ok is returned; otherwise it is empty.
    static ArchiveDecodeResult DecodeBrotli(const uint8_t* input, size_t inputSize, uint32_t outputSize, size_t padding,
                                            ArchiveBuffer& out);
    static ArchiveDecodeResult DecodeZlib(const uint8_t* input, size_t inputSize, uint32_t outputSize, size_t padding,
                                          ArchiveBuffer& out);
    static ArchiveDecodeResult DecodeLzma(const uint8_t properties[kLzmaPropertiesSize], const uint8_t* input,
                                          size_t inputSize, uint32_t outputSize, size_t padding, ArchiveBuffer& out);
    // By pack entry kind; a kind that is none of 1, 2 and 4 is Unsupported.
    static ArchiveDecodeResult DecodeEntry(int32_t kind, const uint8_t* input, size_t inputSize, uint32_t outputSize,
                                           size_t padding, ArchiveBuffer& out);

    // "SZ_OK", "SZ_ERROR_DATA", ... for the log.
    static const char* ResultName(ArchiveDecodeResult result);
};

}  // namespace KX
