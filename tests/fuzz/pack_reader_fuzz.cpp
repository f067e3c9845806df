// Feeds arbitrary bytes to the "VOPK" pack reader as a pack file: mounting,
// listing, and opening, reading, seeking, loading and unscrambling every entry.
// With the last byte odd, every entry is also listed in the archive list as a
// whole-file LZMA unit, so the listed-file decoder gets the same treatment.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/io/ArchiveManager.h"

namespace {

const std::string& PackPath() {
    static const std::string path = "/tmp/kx_pack_reader_fuzz_" + std::to_string(getpid()) + ".dat";
    return path;
}

bool WritePack(const uint8_t* data, size_t size) {
    FILE* file = std::fopen(PackPath().c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

void Exercise(KX::ArchiveFile& file) {
    uint8_t buffer[4096];
    while (file.Read(buffer, 1, sizeof buffer) > 0) {
    }
    file.Seek(-7, KX::ArchiveFile::kSeekEnd);
    file.Read(buffer, 3, 5);
    file.Seek(3, KX::ArchiveFile::kSeekStart);
    file.Close();
    file.Seek(1, KX::ArchiveFile::kSeekCurrent);
    file.Read(buffer, 1, 16);
    if (file.LoadIntoMemory() != nullptr) file.Read(buffer, 1, sizeof buffer);
    file.Unscramble();
    file.GetSize();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!WritePack(data, size)) return 0;
    KX::ArchiveManager manager;
    if (!manager.AddArchive("fuzz", KX::utf8string(PackPath()))) return 0;
    KX::Archive& pack = *manager.GetArchives()[0];

    KX::KXVector<KX::utf8string> names;
    pack.ListFiles("", names, true, KX::Archive::kListFiles | KX::Archive::kListFolders);
    const bool listed = (data[size - 1] & 1) != 0;
    const uint32_t decompressed = size >= 3 ? (uint32_t{data[size - 2]} << 8 | data[size - 3]) * 8 : 0;
    for (const KX::utf8string& name : names) {
        if (listed) manager.AddArchiveInfo(name, true, static_cast<uint32_t>(size), decompressed, "");
        if (std::shared_ptr<KX::ArchiveFile> file = pack.OpenFile(name)) Exercise(*file);
    }
    return 0;
}
