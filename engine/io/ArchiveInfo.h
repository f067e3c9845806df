#pragma once
// One row of the archive list: what the content build recorded about a file.

#include <cstdint>

#include "engine/core/utf8string.h"

namespace KX {

struct ArchiveInfo {
    bool isCompressed = false;          // the whole file is one LZMA unit
    uint32_t fileSize = 0;              // stored length in bytes
    uint32_t decompressedFileSize = 0;  // length after decompression
    utf8string downloadURL;             // kept; nothing fetches from it
};

}  // namespace KX
