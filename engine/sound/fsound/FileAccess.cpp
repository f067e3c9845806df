/*
 * Reads one open file through five callbacks, either the program's own or the stdio set built
 * here. Open() refuses an incomplete set, so the other methods call through the pointers
 * unchecked, and the destructor closes the handle. Callback results are not taken as they come:
 * read counts are clamped, and a seek is judged by the tell that follows it.
 */
#include "engine/sound/fsound/FileAccess.h"

#include <climits>
#include <cstdio>

namespace KX {
namespace fsound {

namespace {

void* StdOpen(void*, const char* name) { return name ? std::fopen(name, "rb") : nullptr; }
void StdClose(void* handle) { std::fclose(static_cast<FILE*>(handle)); }
int StdRead(void* handle, void* buffer, int size) {
    return size <= 0 ? 0 : static_cast<int>(std::fread(buffer, 1, size, static_cast<FILE*>(handle)));
}
int StdSeek(void* handle, int position, int origin) {
    static const int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (origin < 0 || origin > 2) return -1;
    return std::fseek(static_cast<FILE*>(handle), position, kWhence[origin]);
}
int StdTell(void* handle) { return static_cast<int>(std::ftell(static_cast<FILE*>(handle))); }

}  // namespace

FileCallbacks StandardFileCallbacks() {
    FileCallbacks callbacks;
    callbacks.open = StdOpen;
    callbacks.close = StdClose;
    callbacks.read = StdRead;
    callbacks.seek = StdSeek;
    callbacks.tell = StdTell;
    return callbacks;
}

std::unique_ptr<FileAccess> FileAccess::Open(const FileCallbacks& callbacks, const char* name, void* userdata) {
    if (!callbacks.IsComplete()) return nullptr;
    void* handle = callbacks.open(userdata, name ? name : "");
    if (!handle) return nullptr;
    return std::unique_ptr<FileAccess>(new FileAccess(callbacks, handle));
}

FileAccess::~FileAccess() { m_callbacks.close(m_handle); }

int FileAccess::Read(void* buffer, int size) {
    if (size <= 0) return 0;
    int got = m_callbacks.read(m_handle, buffer, size);
    // A negative count becomes 0, and one above size is cut to size, so callers never count bytes
    // beyond their buffer.
    return got < 0 ? 0 : (got > size ? size : got);
}

bool FileAccess::Seek(long position, int origin) {
    // The engine's seek callback answers the new position rather than a status,
    // so success is judged by where the file is afterwards.
    long target = position;
    if (origin == 1)
        target = Tell() + position;
    else if (origin == 2)
        target = Size() + position;
    // The seek callback takes an int, so a target that does not fit is refused here. Position -100
    // from the end of a 1000-byte file gives 900.
    if (target < 0 || target > INT_MAX) return false;
    m_callbacks.seek(m_handle, static_cast<int>(target), 0);
    return Tell() == target;
}

long FileAccess::Tell() { return m_callbacks.tell(m_handle); }

// Measures by seeking to the end, then puts the position back, so a read after it continues where
// the last one stopped.
long FileAccess::Size() {
    long here = Tell();
    m_callbacks.seek(m_handle, 0, 2);
    long size = Tell();
    m_callbacks.seek(m_handle, static_cast<int>(here), 0);
    return size;
}

}  // namespace fsound
}  // namespace KX
