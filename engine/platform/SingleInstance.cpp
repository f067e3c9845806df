/*
 * Holds a flock on an open descriptor for as long as the object keeps it. Releasing closes the
 * file but leaves it on disk, so its existence says nothing about a running instance.
 */
#include "engine/platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>

namespace KX {

SingleInstanceLock::~SingleInstanceLock() { Release(); }

SingleInstanceLock::Result SingleInstanceLock::Acquire(const utf8string& lockFilePath) {
    // Any earlier lock is dropped first, even if the new attempt then fails.
    Release();
    if (lockFilePath.IsEmpty()) return Result::Unavailable;
    // O_CLOEXEC keeps started programs from inheriting the descriptor, which would hold the lock
    // after the game ends.
    const int fd = ::open(lockFilePath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return Result::Unavailable;
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // Read before close, which may change errno.
        const bool taken = errno == EWOULDBLOCK;
        ::close(fd);
        return taken ? Result::HeldByAnother : Result::Unavailable;
    }
    m_Fd = fd;
    return Result::Acquired;
}

void SingleInstanceLock::Release() {
    if (m_Fd < 0) return;
    ::flock(m_Fd, LOCK_UN);
    ::close(m_Fd);
    m_Fd = -1;
}

utf8string SingleInstanceLock::GetRuntimeFolder() {
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    if (!folder || folder[0] != '/') return utf8string();
    struct stat info;
    if (::stat(folder, &info) != 0 || !S_ISDIR(info.st_mode)) return utf8string();
    return utf8string(folder);
}

}  // namespace KX
