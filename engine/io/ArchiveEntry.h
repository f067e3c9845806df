#pragma once
// One file of a pack's directory, as read from the "VOPK" directory stream.

#include <cstdint>
#include <string>

namespace KX {

// Compression kinds of a pack entry.
enum ArchiveEntryKind : int32_t {
    kArchiveEntryBrotli = 1,
    kArchiveEntryLzma = 2,
    kArchiveEntryZlib = 4,
};

struct ArchiveEntry {
    std::string name;              // one path component, raw bytes
    uint32_t offset = 0;           // absolute position in the pack file
    uint32_t storedSize = 0;       // bytes in the file
    uint32_t unpackedSize = 0;     // bytes after decompression; 0 when stored as is
    int32_t kind = 0;              // compression: 1 Brotli, 2 LZMA, 4 zlib
    ArchiveEntry* next = nullptr;  // next entry of the same folder (not owning)

    // Stored as is: no unpacked size, or the same size either way.
    bool IsStoredAsIs() const { return unpackedSize == 0 || unpackedSize == storedSize; }
};

}  // namespace KX
