#pragma once
// One loaded effect file (a particle resource): it hands out running emitter
// instances by template name and owns the file's textures. The emitters it
// hands out refer to the file's data, so whoever holds an emitter also holds
// its library.

#include <memory>

#include "engine/core/BaseObject.h"
#include "engine/core/ToStringable.h"
#include "engine/core/utf8string.h"
#include "engine/particles/kit/PyroParticles.h"

namespace KX {

class ParticleManager;

class ParticleLibrary : public BaseObject, public ToStringable {
public:
    // The manager is not owned: the library stops drawing when it goes.
    explicit ParticleLibrary(const std::shared_ptr<ParticleManager>& manager);
    ~ParticleLibrary() override;
    ParticleLibrary(const ParticleLibrary&) = delete;
    ParticleLibrary& operator=(const ParticleLibrary&) = delete;

    // 0 when loaded (the textures are made with the path as their names'
    // prefix); -1 when a file is already loaded, -2 without a manager, -3
    // when the file cannot be opened or read.
    int Load(const utf8string& path);
    // Exactly that name, byte for byte.
    bool HasEmitter(const utf8string& name) const;
    bool HasEmitterIndex(int index) const;
    int GetEmitterCount() const;
    // Empty out of range or without a file.
    utf8string GetEmitterName(int index) const;
    // A new running instance of the named template; empty when there is none.
    std::shared_ptr<PyroParticles::IPyroParticleEmitter> CreateEmitter(const utf8string& name);

    std::shared_ptr<ParticleManager> GetManager() const { return m_Manager.lock(); }
    const std::shared_ptr<PyroParticles::IPyroFile>& GetFile() const { return m_File; }
    const utf8string& GetPath() const { return m_Path; }

private:
    std::weak_ptr<ParticleManager> m_Manager;
    std::shared_ptr<PyroParticles::IPyroFile> m_File;
    utf8string m_Path;
};

}  // namespace KX
