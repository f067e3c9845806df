#pragma once
// KX::ObservedPlayerFile: the watcher of "players.dtt". Contents of outside
// copies of the profiles file arrive through the two notifications, from any
// thread, and wait in a queue until the player manager's next frame merges
// them. The queue holds each distinct text once.

#include <memory>

#include "engine/core/KXVector.h"
#include "engine/core/Mutex.h"
#include "engine/core/utf8string.h"
#include "engine/framework/ObservedFile.h"

namespace KX {

class ObservedPlayerFile : public ObservedFile {
public:
    explicit ObservedPlayerFile(const utf8string& fullPath);
    ~ObservedPlayerFile() override;

    bool OnContentsRead(const void* contents, size_t size, const utf8string& ignored) override;
    bool OnContentsChanged(const utf8string& ignored, const void* contents, size_t size,
                           const utf8string& alsoIgnored) override;

    // Guards the queue; the player manager holds it while it merges or saves.
    Mutex* GetMutex() const { return m_Mutex.get(); }
    // Only under the mutex.
    KXVector<utf8string>& GetQueue() { return m_Queue; }

private:
    bool Enqueue(const void* contents, size_t size);

    KXVector<utf8string> m_Queue;
    std::shared_ptr<Mutex> m_Mutex;
};

}  // namespace KX
