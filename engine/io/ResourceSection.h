#pragma once
// A named group of resources ("menu", "gamescene"). A resource may sit in
// several sections at once; within one section names are unique and the
// first resource filed under a name stays.

#include <map>
#include <memory>

#include "engine/core/BaseObject.h"
#include "engine/core/KXVector.h"
#include "engine/core/utf8string.h"

namespace KX {

class ResourceObject;

class ResourceSection : public BaseObject {
public:
    explicit ResourceSection(const utf8string& name);
    ~ResourceSection() override;

    // Files the resource under its name unless the name is taken.
    void AddResource(const std::shared_ptr<ResourceObject>& resource);
    std::shared_ptr<ResourceObject> FindResource(const utf8string& name) const;

    const utf8string& GetName() const { return m_Name; }
    // In the order they were added.
    const KXVector<std::shared_ptr<ResourceObject>>& GetResources() const { return m_Resources; }

private:
    KXVector<std::shared_ptr<ResourceObject>> m_Resources;
    std::map<utf8string, std::shared_ptr<ResourceObject>> m_Index;
    utf8string m_Name;
};

}  // namespace KX
