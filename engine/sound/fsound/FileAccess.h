#pragma once
// The file callbacks given to the library, and one opened file read through
// them. Streams read on the streamer thread; the callbacks must then use only
// the file they were opened for.

#include <memory>

#include "engine/sound/fsound/FSound.h"

namespace KX {
namespace fsound {

struct FileCallbacks {
    FSOUND_OPENCALLBACK open = nullptr;
    FSOUND_CLOSECALLBACK close = nullptr;
    FSOUND_READCALLBACK read = nullptr;
    FSOUND_SEEKCALLBACK seek = nullptr;
    FSOUND_TELLCALLBACK tell = nullptr;

    bool IsComplete() const { return open && close && read && seek && tell; }
};

// Plain files by name, for a program that sets no callbacks of its own.
FileCallbacks StandardFileCallbacks();

class FileAccess {
public:
    // Null when the open callback gives no handle.
    static std::unique_ptr<FileAccess> Open(const FileCallbacks& callbacks, const char* name, void* userdata);
    ~FileAccess();
    FileAccess(const FileAccess&) = delete;
    FileAccess& operator=(const FileAccess&) = delete;

    // Bytes read, 0 at the end or on failure.
    int Read(void* buffer, int size);
    // True when the position afterwards is where it was asked to be.
    bool Seek(long position, int origin);
    long Tell();
    long Size();

private:
    FileAccess(const FileCallbacks& callbacks, void* handle) : m_callbacks(callbacks), m_handle(handle) {}

    FileCallbacks m_callbacks;
    void* m_handle;
};

}  // namespace fsound
}  // namespace KX
