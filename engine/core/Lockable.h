#pragma once
// A counted logical lock: not a mutex. Several holders may share it; only the
// first asks CanLock, and a later writer is refused while the lock is held
// without write access. Vertex and index buffers, image data and the input
// handler's flash lock and every actor are built on it.

#include <memory>

namespace KX {

class Lockable {
public:
    // Mode bits.
    static constexpr int kRead = 1;
    static constexpr int kWrite = 2;
    static constexpr int kDiscard = 4;

    Lockable() = default;
    Lockable(const Lockable&) = delete;
    Lockable& operator=(const Lockable&) = delete;
    virtual ~Lockable() = default;

    virtual bool Lock(int mode) {
        if (mode == 0) return false;
        if (m_count == 0) {
            if (!CanLock(mode)) return false;
            m_mode = mode;
            m_count = 1;
            return true;
        }
        if ((mode & kWrite) && !(m_mode & kWrite)) return false;
        ++m_count;
        return true;
    }

    virtual bool Unlock() {
        if (m_count <= 0) return true;
        if (--m_count > 0) return true;
        m_mode = 0;
        return OnUnlocked();
    }

    // Asked before the first holder takes the lock.
    virtual bool CanLock(int /*mode*/) { return true; }
    // Called when the last holder lets go.
    virtual bool OnUnlocked() { return true; }

    int GetLockCount() const { return m_count; }
    int GetLockMode() const { return m_mode; }
    bool IsLocked() const { return m_count > 0; }

private:
    int m_count = 0;
    int m_mode = 0;
};

// A hold on a counted lock that lets go when it is destroyed or reassigned.
class LockHolder {
public:
    LockHolder() = default;
    LockHolder(std::shared_ptr<Lockable> lock, int mode) : m_lock(std::move(lock)), m_mode(mode) {
        m_held = !m_lock || m_lock->Lock(m_mode);
    }
    LockHolder(const LockHolder& other) { *this = other; }
    ~LockHolder() { Release(); }

    LockHolder& operator=(const LockHolder& other) {
        if (this == &other) return *this;
        if (m_held != other.m_held || m_lock != other.m_lock) {
            // Another lock: take the new hold before giving up the old one.
            const bool held = other.HoldAgain();
            if (m_held && m_lock) m_lock->Unlock();
            m_held = held;
        } else if (m_mode != other.m_mode) {
            // The same lock in a new mode: let go first, so that a mode the
            // held lock would refuse can still be taken when this was the
            // only hold.
            if (m_held && m_lock) m_lock->Unlock();
            m_held = other.HoldAgain();
        }
        m_lock = other.m_lock;
        m_mode = other.m_mode;
        return *this;
    }

    void Release() {
        if (m_held && m_lock) m_lock->Unlock();
        m_held = false;
    }

    bool IsHeld() const { return m_held; }
    const std::shared_ptr<Lockable>& GetLock() const { return m_lock; }
    int GetMode() const { return m_mode; }

private:
    // What a copy of this holder holds: nothing when this is not held, no
    // count without a lock, else one more count in this holder's mode.
    bool HoldAgain() const {
        if (!m_held) return false;
        return !m_lock || m_lock->Lock(m_mode);
    }

    std::shared_ptr<Lockable> m_lock;
    int m_mode = 0;
    bool m_held = false;
};

}  // namespace KX
