#pragma once
// Unpacks a whole LZMA-packed image file: five LZMA property bytes followed by
// raw LZMA data whose unpacked length is not stored in the file.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace KX {

// Decodes until the data ends or the stream's end marker; fails on damaged
// data or when the output would pass maxOutput bytes.
bool DecodeLzmaImage(const uint8_t* data, size_t size, std::vector<uint8_t>& output, uint64_t maxOutput);

}  // namespace KX
