#pragma once
// A particle effect library resource ("Pyro"): one effect file loaded through
// the application's particle manager. The last library is remembered weakly,
// so a reload while effects still hold it takes it back without reading the
// file again.

#include <memory>

#include "engine/io/ResourceObject.h"

namespace KX {

class ParticleLibrary;

class ResourceParticle : public ResourceObject {
public:
    ResourceParticle();
    ~ResourceParticle() override;

    void Load(ResourceManager* manager) override;
    void Unload() override;
    bool IsLoaded() const override { return m_Library || !m_LastLibrary.expired(); }

    // The held library, else the remembered one while it lives.
    std::shared_ptr<ParticleLibrary> GetLibrary() const;

    static void RegisterLuaClass(LuaState* state);

    class ResourceParticleFactory;

private:
    std::shared_ptr<ParticleLibrary> m_Library;
    std::weak_ptr<ParticleLibrary> m_LastLibrary;
};

class ResourceParticle::ResourceParticleFactory : public ResourceFactoryFor<ResourceParticle> {};

}  // namespace KX
