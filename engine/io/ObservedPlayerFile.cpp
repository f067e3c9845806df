/*
 * Funnels both of the watcher's notifications into one queue of texts, guarded by the mutex that
 * the player manager takes to empty it.
 */
#include "engine/io/ObservedPlayerFile.h"

namespace KX {

ObservedPlayerFile::ObservedPlayerFile(const utf8string& fullPath)
    : ObservedFile(utf8string("players.dtt"), fullPath, utf8string()),
      m_Mutex(Mutex::Create(utf8string("ObservedPlayerFile"))) {}

ObservedPlayerFile::~ObservedPlayerFile() = default;

bool ObservedPlayerFile::OnContentsRead(const void* contents, size_t size, const utf8string&) {
    return Enqueue(contents, size);
}

bool ObservedPlayerFile::OnContentsChanged(const utf8string&, const void* contents, size_t size, const utf8string&) {
    return Enqueue(contents, size);
}

bool ObservedPlayerFile::Enqueue(const void* contents, size_t size) {
    if (!contents) return true;
    // Copied by length before the lock is taken, so the mutex is held only for the duplicate
    // search and the append.
    utf8string text(static_cast<const char*>(contents), size);
    MutexLock lock(m_Mutex.get());
    for (const utf8string& queued : m_Queue)
        if (queued == text) return true;
    m_Queue.PushBack(text);
    return true;
}

}  // namespace KX
