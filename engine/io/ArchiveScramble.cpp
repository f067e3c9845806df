/*
 * XORs bytes with a fixed 256-byte table chosen by stream position, in memory or over a whole file
 * on disk. The table is derived on first use and shared by all callers. Because XOR undoes itself,
 * one routine serves both directions, and nothing here records which state the data is in.
 */
#include "engine/io/ArchiveScramble.h"

#include <array>
#include <cstdio>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/math/Rand.h"

namespace KX {

namespace {

using ScrambleTable = std::array<uint8_t, 256>;

// A permutation of 0..255 by the RC4 key schedule over a key drawn from the
// engine's generator. Built once; the static's initialisation is thread-safe.
ScrambleTable BuildScrambleTable() {
    uint8_t key[256];
    Rand generator(static_cast<uint64_t>(kScrambleSeed));
    // The table follows from these bytes, so a change in what Rand produces alters the file format
    // just as a new seed would.
    generator.FillBytes(key, sizeof key);

    ScrambleTable table;
    for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(i);
    unsigned j = 0;
    for (int i = 0; i < 256; ++i) {
        j = (j + key[i] + table[i]) & 0xFFu;
        std::swap(table[i], table[j]);
    }
    return table;
}

const ScrambleTable& GetScrambleTable() {
    static const ScrambleTable table = BuildScrambleTable();
    return table;
}

}  // namespace

void ApplyScramble(void* buffer, int64_t offset, int64_t count) {
    if (buffer == nullptr || count <= 0) return;
    const ScrambleTable& table = GetScrambleTable();
    // Only the offset modulo 256 matters; taking it first keeps the absolute
    // value of the most negative offset defined.
    const unsigned start = static_cast<unsigned>(offset < 0 ? -(offset % 256) : offset % 256);
    uint8_t* bytes = static_cast<uint8_t*>(buffer);
    for (int64_t i = 0; i < count; ++i) {
        // The table repeats every 256 bytes: a piece at offset 300 starts at index 44, exactly
        // where a single pass from 0 would be.
        bytes[i] ^= table[(start + static_cast<uint64_t>(i)) & 0xFFu] & kScrambleMask;
    }
}

bool ScrambleFileInPlace(const utf8string& path) {
    FILE* file = OpenFile(path, "r+b");
    if (file == nullptr) return false;
    bool written = true;
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    if (size < 0) {
        written = false;
    } else if (size > 0) {
        std::vector<uint8_t> content(static_cast<size_t>(size));
        std::rewind(file);
        written = std::fread(content.data(), 1, content.size(), file) == content.size();
        if (written) {
            ApplyScramble(content.data(), 0, static_cast<int64_t>(content.size()));
            // C requires a reposition between reading and writing on an update stream. The length
            // does not change, so the old content is overwritten completely.
            std::rewind(file);
            written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
            written = std::fflush(file) == 0 && written;
        }
    }
    written = std::fclose(file) == 0 && written;
    if (!written) KX_LOG_ERROR("Could not scramble '%s' in place", path.c_str());
    SetFolderPermissions(path);
    return written;
}

}  // namespace KX
