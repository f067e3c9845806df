/*
 * Keeps the resources of a section twice, in a list for their order and in a map for lookups by
 * name.
 */
#include "engine/io/ResourceSection.h"

#include "engine/io/ResourceObject.h"

namespace KX {

ResourceSection::ResourceSection(const utf8string& name) : m_Name(name) {}

ResourceSection::~ResourceSection() = default;

void ResourceSection::AddResource(const std::shared_ptr<ResourceObject>& resource) {
    if (!resource) return;
    // The map comes first because emplace tells whether the name was free; a duplicate must not
    // reach the list.
    if (!m_Index.emplace(resource->GetName(), resource).second) return;
    m_Resources.PushBack(resource);
}

std::shared_ptr<ResourceObject> ResourceSection::FindResource(const utf8string& name) const {
    auto found = m_Index.find(name);
    return found == m_Index.end() ? nullptr : found->second;
}

}  // namespace KX
