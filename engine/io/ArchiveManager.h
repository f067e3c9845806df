#pragma once
// The ordered list of mounted archives through which all content is read, and
// the archive list of what the content build recorded about files. The
// application derives from it; it also stands on its own (tests, tools).
//
// Lookups walk the list from the front: the archive mounted last is searched
// first, the "root" folder archive made by the constructor last.

#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/KXVector.h"
#include "engine/core/utf8string.h"
#include "engine/framework/iMessageListener.h"
#include "engine/io/Archive.h"
#include "engine/io/ArchiveFile.h"
#include "engine/io/ArchiveInfo.h"

namespace KX {

class LuaVar;

class ArchiveManager : public iMessageListener {
public:
    ArchiveManager();
    ~ArchiveManager() override;
    ArchiveManager(const ArchiveManager&) = delete;
    ArchiveManager& operator=(const ArchiveManager&) = delete;

    // Mounts a folder (force, an empty path, or an existing folder) or a pack
    // (an existing file whose directory reads) in front of the list, replacing
    // every archive of the same name. False when nothing was mounted.
    bool AddArchive(const utf8string& name, const utf8string& path, const utf8string& prefix = utf8string(),
                    bool force = false);
    bool FileExists(const utf8string& name);
    // Opens from the first archive that can; empty when none holds the name.
    std::shared_ptr<ArchiveFile> OpenFile(const utf8string& name);
    // Appends every archive's listing, first archive first; names may repeat.
    // `what`: bit 0 files, bit 1 folders.
    void ListFiles(const utf8string& folder, KXVector<utf8string>& out, bool recursive, int what);

    // The first row for a path stays.
    void AddArchiveInfo(const utf8string& filePath, bool isCompressed, uint32_t fileSize, uint32_t decompressedFileSize,
                        const utf8string& downloadURL);
    std::shared_ptr<ArchiveInfo> GetArchiveInfo(const utf8string& filePath) const;
    bool IsCompressed(const utf8string& filePath) const;

    // Mounts every string of the description's "archives" as an archive whose
    // name and path are that string (no prefix, not forced).
    void AddArchivesFromDescription(const LuaVar& description);
    // Reads the archive list: a table of row tables (filePath, downloadURL,
    // isCompressed, fileSize, decompressedFileSize); other values are skipped.
    void AddArchiveInfos(const LuaVar& archiveList);

    // Messages reach the manager as the application's listener; it takes none.
    void OnMessage(const Message& message) override;

    const KXVector<std::shared_ptr<Archive>>& GetArchives() const { return m_Archives; }

private:
    KXVector<std::shared_ptr<Archive>> m_Archives;
    std::map<utf8string, std::shared_ptr<ArchiveInfo>> m_ArchiveInfos;  // byte-wise order
};

}  // namespace KX
