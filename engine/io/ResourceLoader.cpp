/*
 * Runs a resource's Load in the right working directory and decides whether the result counts as
 * loaded. LoadNow and Run both go through the private Load, which marks the resource as loading
 * meanwhile.
 */
#include "engine/io/ResourceLoader.h"

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/io/ResourceManager.h"
#include "engine/io/ResourceObject.h"

namespace KX {

ResourceLoader::ResourceLoader(ResourceManager* manager) : m_Manager(manager) {}

// The wait belongs here: once the base destructor runs, m_Queue and this class's Run are gone.
ResourceLoader::~ResourceLoader() {
    RequestStop();
    Wait();
}

void ResourceLoader::Load(ResourceObject& resource) {
    resource.SetLoading(true);
    if (!resource.IsLoaded()) {
        const utf8string previous = GetWorkingDirectory();
        utf8string folder = resource.GetWorkDir();
        // The resource's own folder wins; the manager's is the fallback. With neither, the
        // directory is left alone.
        if (folder.IsEmpty() && m_Manager) folder = m_Manager->GetServices().workingDirectory;
        bool changed = false;
        if (!folder.IsEmpty() && folder != previous) {
            changed = SetWorkingDirectory(folder);
            if (!changed)
                KX_LOG_WARNING("Resource \"%s\": cannot work in \"%s\"", resource.GetName().c_str(), folder.c_str());
        }
        // Loading goes ahead even when the directory could not be changed.
        resource.Load(m_Manager);
        if (changed && !SetWorkingDirectory(previous))
            KX_LOG_ERROR("Resource \"%s\": cannot return to \"%s\"", resource.GetName().c_str(), previous.c_str());
    }
    resource.SetLoading(false);
}

bool ResourceLoader::LoadNow(const std::shared_ptr<ResourceObject>& resource) {
    if (!resource) return false;
    Load(*resource);
    return resource->GetStatus() == ResourceObject::kNoError && resource->IsLoaded();
}

int ResourceLoader::Run() {
    for (const std::shared_ptr<ResourceObject>& resource : m_Queue) {
        if (resource) Load(*resource);
        // Empty queue entries are counted too.
        ++m_Processed;
    }
    m_Queue.Clear();
    return 0;
}

}  // namespace KX
