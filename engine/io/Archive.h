#pragma once
// One mounted archive: a folder on disk, or a "VOPK" pack file whose directory
// is read once and kept. Files opened from it are handed out as ArchiveFile
// objects; the archive and its open files point at each other without owning.

#include <cstdint>
#include <cstdio>
#include <memory>

#include "engine/core/KXVector.h"
#include "engine/core/utf8string.h"
#include "engine/io/ArchiveDirectory.h"

namespace KX {

class ArchiveFile;
class ArchiveManager;

class Archive {
public:
    enum Kind : int32_t { kFolder = 0, kPack = 1 };
    // What ListFiles appends: bit 0 files, bit 1 folders.
    enum ListWhat : int { kListFiles = 1, kListFolders = 2 };

    // Folder roots get '/' separators and a trailing '/'; a non-empty prefix
    // gets a trailing '/' with "//" collapsed.
    Archive(const utf8string& name, const utf8string& root, int32_t kind, FILE* packHandle, const utf8string& prefix);
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // Folder: true. Pack: true once the directory was read; a damaged pack is
    // refused with a log entry and nothing of its directory is kept.
    bool Open();
    bool Exists(const utf8string& name);
    // Empty when the archive does not hold the name, the file cannot be opened,
    // or a compressed entry does not decode.
    std::shared_ptr<ArchiveFile> OpenFile(const utf8string& name);
    void ListFiles(const utf8string& folder, KXVector<utf8string>& out, bool recursive, int what);

    // A content name stays inside its folder: it is not absolute (no leading
    // separator, no drive) and has no ".." component. A name that would leave
    // is logged, with the operation that asked, and refused.
    static bool IsNameInside(const utf8string& name);
    static bool AcceptsName(const utf8string& name, const char* operation);

    // Walks '/'-separated components of `path` from `folder`; returns the folder
    // of all but the last component (null when one is missing) and how many
    // bytes were consumed. A path without '/' yields `folder` itself.
    static const ArchiveFolder* FindFolder(const ArchiveFolder* folder, const char* path, size_t length,
                                           size_t* consumed);
    static const ArchiveEntry* FindEntry(const ArchiveFolder* folder, const utf8string& path);

    void RemoveOpenFile(ArchiveFile* file);
    // Closes the pack handle and frees the directory. Files still open are
    // detached first (their handles closed, their owner cleared), so none is
    // left pointing at an archive that forgot it.
    void Close();

    const utf8string& GetName() const { return m_Name; }
    const utf8string& GetRoot() const { return m_Root; }
    const utf8string& GetPrefix() const { return m_Prefix; }
    int32_t GetKind() const { return m_Kind; }
    bool IsOpen() const { return m_PackHandle != nullptr; }
    const ArchiveFolder* GetDirectory() const;
    int GetOpenFileCount() const { return m_OpenFiles.Count(); }

    // The manager whose archive list the files of this archive consult.
    void SetManager(const ArchiveManager* manager) { m_Manager = manager; }
    const ArchiveManager* GetManager() const { return m_Manager; }

private:
    void ListFolder(const utf8string& base, KXVector<utf8string>& out, bool recursive, int what);
    void ListPackFolder(const ArchiveFolder* folder, const utf8string& path, KXVector<utf8string>& out, bool recursive,
                        int what);

    utf8string m_Name;
    utf8string m_Root;
    int32_t m_Kind;
    FILE* m_PackHandle;
    std::unique_ptr<ArchiveDirectory> m_Directory;
    KXVector<ArchiveFile*> m_OpenFiles;  // not owning
    utf8string m_Prefix;
    const ArchiveManager* m_Manager = nullptr;
};

}  // namespace KX
