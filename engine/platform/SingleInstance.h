#pragma once
// One running copy of the game per user. The first instance takes an
// exclusive lock on a per-user lock file and keeps it until the process ends
// (the kernel drops the lock with the process, so a crash never leaves a
// stale lock behind); a second instance finds the lock taken. Nothing outside
// the user's own folders is touched, and no system setting is changed.

#include "engine/core/utf8string.h"

namespace KX {

class SingleInstanceLock {
public:
    enum class Result {
        Acquired,       // this process is the only instance
        HeldByAnother,  // another process holds the lock
        Unavailable,    // the lock file cannot be opened; nothing is known
    };

    SingleInstanceLock() = default;
    // Releases the lock.
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // Opens (creating it, for the user only) the lock file and tries to lock
    // it without waiting. A symbolic link in the file's place is refused.
    Result Acquire(const utf8string& lockFilePath);
    void Release();
    bool IsHeld() const { return m_Fd >= 0; }

    // The user's runtime folder ($XDG_RUNTIME_DIR when it is an absolute path
    // to an existing folder); empty otherwise.
    static utf8string GetRuntimeFolder();

private:
    int m_Fd = -1;
};

}  // namespace KX
