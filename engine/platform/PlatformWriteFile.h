#pragma once
// The system calls behind durable file replacement: a file opened for
// writing that can be flushed to the disk, an atomic rename, and a flush of a
// folder's entries. The engine's crash-safe writer (engine/io) builds on these.

#include <cstddef>
#include <string>

namespace KX {

class PlatformWriteFile {
public:
    PlatformWriteFile() = default;
    // Closes the file when it is still open (errors are lost then: call Close).
    ~PlatformWriteFile();
    PlatformWriteFile(const PlatformWriteFile&) = delete;
    PlatformWriteFile& operator=(const PlatformWriteFile&) = delete;

    // Creates the file, or empties an existing one; permissions as fopen gives
    // them (the umask decides).
    bool Open(const std::string& path);
    // Writes every byte, retrying interrupted and partial writes.
    bool Write(const void* bytes, size_t count);
    // Waits until the file's contents are on the disk.
    bool Sync();
    bool Close();
    bool IsOpen() const { return m_Handle >= 0; }

private:
    int m_Handle = -1;
};

// Replaces `to` by `from` in one step: anyone opening `to` sees the old file
// or the new one, never a mix. Both must be in the same folder.
bool RenamePlatformFile(const std::string& from, const std::string& to);
// Waits until the folder's entries (a rename into it) are on the disk.
bool SyncPlatformFolder(const std::string& folder);
bool RemovePlatformFile(const std::string& path);
// The system's text for the last failure of the calls above.
std::string LastPlatformErrorText();

}  // namespace KX
