/*
 * Adds an owner id and a depth to a recursive mutex, so that an unlock by a thread that does not
 * hold it is refused rather than passed on.
 */
#include "engine/core/Mutex.h"

#include "engine/platform/DebugOutput.h"

namespace KX {

std::unique_ptr<Mutex> Mutex::Create(const utf8string& name) { return std::make_unique<MutexWin32>(name); }

MutexWin32::MutexWin32(const utf8string& name) : m_name(name) {}

bool MutexWin32::Lock() {
    m_section.lock();
    m_owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
    ++m_depth;
    return true;
}

bool MutexWin32::Unlock() {
    if (m_owner.load(std::memory_order_relaxed) != std::this_thread::get_id() || m_depth <= 0) return false;
    // The owner is cleared before the release; done afterwards, it could erase the id of the next
    // holder.
    if (--m_depth == 0) m_owner.store(std::thread::id(), std::memory_order_relaxed);
    m_section.unlock();
    return true;
}

MutexLock::MutexLock(Mutex* mutex) : m_mutex(mutex) {
    if (m_mutex && !m_mutex->Lock()) DebugOutput(("FAIL Mutex lock: " + m_mutex->GetName() + "\n").Bytes());
}

MutexLock::~MutexLock() {
    if (m_mutex && !m_mutex->Unlock()) DebugOutput(("FAIL Mutex unlock: " + m_mutex->GetName() + "\n").Bytes());
    m_mutex = nullptr;
}

}  // namespace KX
