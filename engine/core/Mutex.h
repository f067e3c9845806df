#pragma once

// The engine's named locks. A Mutex may be taken again by the thread that
// holds it (every take must be matched by a release); MutexLock holds one for
// the extent of a block and reports a failed lock or unlock to the debug
// output with the lock's name.

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/core/utf8string.h"

namespace KX {

class Mutex {
public:
    virtual ~Mutex() = default;
    // True when released.
    virtual bool Unlock() = 0;
    // True when acquired.
    virtual bool Lock() = 0;
    virtual utf8string GetName() const = 0;

    // A new lock with that name; the caller owns it.
    static std::unique_ptr<Mutex> Create(const utf8string& name);
};

// The one implementation: a recursive lock.
class MutexWin32 : public Mutex {
public:
    explicit MutexWin32(const utf8string& name);
    MutexWin32(const MutexWin32&) = delete;
    MutexWin32& operator=(const MutexWin32&) = delete;

    // Fails (instead of undefined behaviour) when the calling thread does not
    // hold the lock.
    bool Unlock() override;
    bool Lock() override;
    utf8string GetName() const override { return m_name; }

private:
    std::recursive_mutex m_section;
    utf8string m_name;
    std::atomic<std::thread::id> m_owner{};
    int m_depth = 0;  // touched only by the holder
};

class MutexLock {
public:
    // A null mutex makes the holder do nothing.
    explicit MutexLock(Mutex* mutex);
    ~MutexLock();
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

private:
    Mutex* m_mutex;
};

}  // namespace KX
