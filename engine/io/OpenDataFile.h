#pragma once
// Opening one content file by name: through an archive manager (the
// application is one), which searches its mounted packs and folders, or, with
// none, straight from the disk.

#include <memory>

#include "engine/core/utf8string.h"

namespace KX {

class ArchiveFile;
class ArchiveManager;

// With an archive manager: its first archive that holds the path. Without
// one: the path as a plain disk file read as raw bytes. Empty when the file
// cannot be opened.
std::shared_ptr<ArchiveFile> OpenDataFile(ArchiveManager* archiveManager, const utf8string& path);

}  // namespace KX
