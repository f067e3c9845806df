#pragma once
// The directory of a "VOPK" pack held in memory: a tree of folders and entries
// read once from the pack's directory stream and kept until the archive closes.
//
// The tree's links do not own; every folder and entry lives in this object's
// stores, so freeing a directory of any shape or size never recurses.

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>

#include "engine/io/ArchiveEntry.h"
#include "engine/io/ArchiveFolder.h"

namespace KX {

class ArchiveDirectory {
public:
    static constexpr uint32_t kVersion = 2;
    static constexpr uint32_t kHeaderSize = 12;

    // Directory tags.
    static constexpr uint8_t kTagFolder = 0x0D;
    static constexpr uint8_t kTagFile = 0x0A;
    static constexpr uint8_t kTagUp = 0x09;
    static constexpr uint8_t kTagSkip = 0x08;
    static constexpr uint8_t kTagEnd = '?';

    ArchiveDirectory();
    ArchiveDirectory(const ArchiveDirectory&) = delete;
    ArchiveDirectory& operator=(const ArchiveDirectory&) = delete;

    ArchiveFolder* GetRoot() { return &m_Folders.front(); }
    const ArchiveFolder* GetRoot() const { return &m_Folders.front(); }

    // Adds a folder or entry as the first (newest) of its parent's list.
    ArchiveFolder* AddFolder(ArchiveFolder* parent, std::string name);
    ArchiveEntry* AddEntry(ArchiveFolder* parent, const ArchiveEntry& entry);

    // Reads the header and the directory stream of a pack file of `fileSize`
    // bytes from its start. Every size and position the stream gives is checked
    // against the file's size before it is used. On failure `error` says why.
    bool Read(FILE* file, uint64_t fileSize, std::string* error);

    size_t GetEntryCount() const { return m_Entries.size(); }
    size_t GetFolderCount() const { return m_Folders.size(); }

private:
    std::deque<ArchiveFolder> m_Folders;  // the root first
    std::deque<ArchiveEntry> m_Entries;
};

}  // namespace KX
