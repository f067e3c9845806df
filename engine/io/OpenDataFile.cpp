/*
 * Opens a content file through the archive manager when there is one, and otherwise wraps a binary
 * disk handle in an ArchiveFile that the caller shares.
 */
#include "engine/io/OpenDataFile.h"

#include "engine/io/ArchiveFile.h"
#include "engine/io/ArchiveManager.h"
#include "engine/io/FileSystem.h"

namespace KX {

std::shared_ptr<ArchiveFile> OpenDataFile(ArchiveManager* archiveManager, const utf8string& path) {
    if (archiveManager) return archiveManager->OpenFile(path);
    if (!IsFile(path)) return nullptr;
    FILE* handle = OpenFile(path, "rb");
    if (!handle) return nullptr;
    auto file = std::make_shared<ArchiveFile>(nullptr, path, ArchiveFile::kDisk, handle, nullptr);
    file->Open();
    return file;
}

}  // namespace KX
