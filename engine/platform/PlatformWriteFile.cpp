/*
 * Wraps the system calls so that each reports success as a bool and a failure leaves its errno in
 * a per-thread variable for LastPlatformErrorText. A durable replacement runs Open, Write, Sync
 * and Close, then RenamePlatformFile and SyncPlatformFolder. Success does not clear the stored
 * error, so the text is meaningful only after a false result on the same thread.
 */
#include "engine/platform/PlatformWriteFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace KX {

namespace {

thread_local int g_LastError = 0;

// Must run before another call can change errno; returning false lets callers write "succeeded ||
// Failed()".
bool Failed() {
    g_LastError = errno;
    return false;
}

}  // namespace

PlatformWriteFile::~PlatformWriteFile() {
    if (m_Handle >= 0) ::close(m_Handle);
}

bool PlatformWriteFile::Open(const std::string& path) {
    // If closing the previous file fails, the new one is not opened, and the object is left
    // closed.
    if (m_Handle >= 0 && !Close()) return false;
    do {
        m_Handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (m_Handle < 0 && errno == EINTR);
    return m_Handle >= 0 || Failed();
}

bool PlatformWriteFile::Write(const void* bytes, size_t count) {
    if (m_Handle < 0) {
        // No system call has run here to set errno, so the code is stored by hand.
        g_LastError = EBADF;
        return false;
    }
    const char* next = static_cast<const char*>(bytes);
    while (count > 0) {
        const ssize_t written = ::write(m_Handle, next, count);
        if (written < 0) {
            if (errno == EINTR) continue;
            return Failed();
        }
        // After 10 of 25 bytes, the next round starts 10 bytes further on with 15 left.
        next += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

bool PlatformWriteFile::Sync() {
    if (m_Handle < 0) {
        g_LastError = EBADF;
        return false;
    }
    int result;
    do {
        result = ::fsync(m_Handle);
    } while (result != 0 && errno == EINTR);
    return result == 0 || Failed();
}

bool PlatformWriteFile::Close() {
    if (m_Handle < 0) return true;
    const int handle = m_Handle;
    m_Handle = -1;
    // The descriptor is gone even when close reports an error; never retry.
    return ::close(handle) == 0 || Failed();
}

bool RenamePlatformFile(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 || Failed();
}

bool SyncPlatformFolder(const std::string& folder) {
    int handle;
    do {
        // An empty folder name means the current directory, as for a path without a folder part.
        handle = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (handle < 0 && errno == EINTR);
    if (handle < 0) return Failed();
    int result;
    do {
        result = ::fsync(handle);
    } while (result != 0 && errno == EINTR);
    // Failed() saves the fsync error before close can overwrite errno.
    const bool synced = result == 0 || Failed();
    ::close(handle);
    return synced;
}

bool RemovePlatformFile(const std::string& path) { return ::unlink(path.c_str()) == 0 || Failed(); }

std::string LastPlatformErrorText() { return g_LastError ? std::strerror(g_LastError) : "no error"; }

}  // namespace KX
