/*
 * Loads, releases and hands out one effect library through two pointers: a strong one that Unload
 * drops, and a weak one that Load and GetLibrary fall back on.
 */
#include "engine/io/ResourceParticle.h"

#include "engine/io/ResourceManager.h"
#include "engine/particles/ParticleLibrary.h"
#include "engine/particles/ParticleManager.h"
#include "engine/script/LuaObject.h"

namespace KX {

ResourceParticle::ResourceParticle() = default;

ResourceParticle::~ResourceParticle() = default;

void ResourceParticle::Load(ResourceManager* manager) {
    if (!m_Library) {
        m_Library = m_LastLibrary.lock();
        if (!m_Library) {
            // Stays empty without a manager or when the particle manager is gone; the library is
            // still made and asked to load.
            std::shared_ptr<ParticleManager> particles;
            if (manager) particles = manager->GetServices().particleManager.lock();
            m_Library = std::make_shared<ParticleLibrary>(particles);
            m_LastLibrary = m_Library;
            // A negative result becomes kUnspecified whatever its value. The library stays held,
            // so IsLoaded is true after a failure too.
            if (m_Library->Load(m_File) < 0) SetStatus(kUnspecified);
        }
    }
    ResetLoadState();
}

void ResourceParticle::Unload() {
    ResourceObject::Unload();
    m_Library.reset();
}

std::shared_ptr<ParticleLibrary> ResourceParticle::GetLibrary() const {
    return m_Library ? m_Library : m_LastLibrary.lock();
}

void ResourceParticle::RegisterLuaClass(LuaState* state) {
    DefineLuaClass<ResourceObject>(state, "ResourceParticle", "ResourceObject");
}

}  // namespace KX
