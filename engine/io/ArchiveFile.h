#pragma once
// One opened content file: a loose file of a folder archive (disk mode), an
// entry of a "VOPK" pack (pack mode), or content held in memory (memory mode).
// Every reader of content uses it in place of a plain file handle.
//
// A compressed pack entry is decoded completely when the file is made; a file
// that the archive list marks LZMA-compressed is decoded when it is loaded into
// memory. A decode that fails never passes for content.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "engine/core/utf8string.h"
#include "engine/io/ArchiveBuffer.h"

namespace KX {

class Archive;
struct ArchiveEntry;
struct ArchiveInfo;

class ArchiveFile {
public:
    enum Mode : int32_t { kDisk = 0, kPack = 1, kMemory = 2 };
    enum ScrambleState : int32_t { kPlain = 0, kScrambled = 1, kScrambleUnknown = 2 };
    enum SeekOrigin : int { kSeekStart = 0, kSeekCurrent = 1, kSeekEnd = 2 };

    // The memory copy of a loaded file is followed by at least two zero bytes.
    static constexpr size_t kMemoryPadding = 50;

    // `owner` may be null (a file opened without archives); `entry` is the pack
    // entry in pack mode. A compressed entry is decoded here; when that fails
    // the file stays a pack file and HasDecodeFailed tells the archive to refuse it.
    ArchiveFile(Archive* owner, const utf8string& name, int32_t mode, FILE* handle, const ArchiveEntry* entry);
    ~ArchiveFile();
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    // Reopens the handle of a disk or pack file whose handle was closed.
    void Open();
    // Closes the handle (disk, pack) or frees the buffer (memory).
    void Close();
    // Reads whole elements; returns how many were read. Never reopens.
    size_t Read(void* destination, size_t elementSize, size_t count);
    // Clamped to the file's bounds; returns the new position.
    uint32_t Seek(int32_t offset, int origin);
    // The archive list's decompressed size for a listed compressed file, else
    // the stored size.
    uint32_t GetSize();
    uint32_t GetStoredSize();
    // The whole content in memory, or null (no handle, or a failed decode).
    uint8_t* LoadIntoMemory();
    uint8_t* GetMemory();
    FILE* GetFileHandle();
    utf8string GetFullPath() const;
    // Undoes the scrambling of the whole content once; true when this call did.
    bool Unscramble();
    void DetachFromArchive(Archive* archive);

    const utf8string& GetName() const { return m_Name; }
    Archive* GetOwner() const { return m_Owner; }
    int32_t GetMode() const { return m_Mode; }
    uint32_t GetPosition() const { return m_Position; }
    int32_t GetScrambleState() const { return m_ScrambleState; }
    // Bytes of content in the memory buffer (memory mode).
    uint32_t GetMemoryLength() const { return m_MemoryLength; }
    // A compressed pack entry that could not be decoded (or has an unknown kind).
    bool HasDecodeFailed() const { return m_DecodeFailed; }

private:
    void DecodeEntry(const ArchiveEntry& entry);
    bool DecodeWholeFile(const ArchiveInfo& info);
    void Measure();
    std::shared_ptr<ArchiveInfo> FindArchiveInfo() const;
    // Reads and seeks in memory stop at the decoded content, not the stored size.
    uint32_t End() const { return m_Mode == kMemory ? m_MemoryLength : m_Size; }

    Archive* m_Owner;
    utf8string m_Name;
    FILE* m_Handle;
    ArchiveBuffer m_Memory;
    uint32_t m_MemoryLength = 0;
    uint32_t m_Start = 0;
    uint32_t m_Size = 0;
    uint32_t m_Position = 0;
    int32_t m_Mode;
    int32_t m_ScrambleState = kScrambleUnknown;
    bool m_DecodeFailed = false;
};

}  // namespace KX
