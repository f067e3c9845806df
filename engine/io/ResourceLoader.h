#pragma once
// Loads resources for the resource manager: at once on the calling thread,
// with the process's current directory switched to the resource's working
// folder for the length of the load. The thread body exists for a queue that
// nothing fills: every load goes through LoadNow on the main thread.

#include <memory>

#include "engine/core/KXVector.h"
#include "engine/core/Thread.h"

namespace KX {

class ResourceManager;
class ResourceObject;

class ResourceLoader : public KXThread {
public:
    explicit ResourceLoader(ResourceManager* manager);
    ~ResourceLoader() override;

    // Loads the resource unless it holds its object already; true when it
    // counts as loaded (status -1 and holding its object). A resource that
    // failed keeps failing until it is unloaded.
    bool LoadNow(const std::shared_ptr<ResourceObject>& resource);
    // Loads every queued resource in order, then empties the queue.
    int Run() override;

    KXVector<std::shared_ptr<ResourceObject>>& GetQueue() { return m_Queue; }
    int GetProcessed() const { return m_Processed; }

private:
    void Load(ResourceObject& resource);

    ResourceManager* m_Manager;
    KXVector<std::shared_ptr<ResourceObject>> m_Queue;
    int m_Processed = 0;
};

}  // namespace KX
