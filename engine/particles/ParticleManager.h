#pragma once
// The application's bridge to the particle kit: made once by the "ParticleManager"
// command (after the renderer's), it creates the kit library and the graphics
// device, loads effect files through the engine's archives and folders, and
// lends the device the drawing context while an effect node draws.
//
// The resource manager loads the particle-library resource kind ("Pyro")
// through it:
//     auto library = std::make_shared<KX::ParticleLibrary>(application->GetParticleManager());
//     if (library->Load(path) < 0) ...failed...

#include <memory>

#include "engine/core/BaseObject.h"
#include "engine/core/utf8string.h"
#include "engine/particles/kit/PyroParticles.h"

namespace KX {

class ArchiveManager;
class Graphics;
class ParticleDevice;
class Renderer;

class ParticleManager : public BaseObject {
public:
    // Effect files are opened through the archive manager; without one, as
    // plain files.
    explicit ParticleManager(ArchiveManager* archiveManager);
    ~ParticleManager() override;
    ParticleManager(const ParticleManager&) = delete;
    ParticleManager& operator=(const ParticleManager&) = delete;

    // Creates the kit library (version 0x1010A) and the device over the
    // renderer (which may be null: nothing is then drawn or textured); the
    // kit's answer, or -1 when the kit cannot be made.
    int Initialize(Renderer* renderer);
    // The loaded effect file, or empty (no kit, no such file, a damaged file).
    std::shared_ptr<PyroParticles::IPyroFile> LoadFile(const utf8string& fileName);
    // The context the kit draws into; empty to clear.
    void SetGraphics(const std::shared_ptr<Graphics>& graphics);

    ArchiveManager* GetArchiveManager() const { return m_ArchiveManager; }
    const std::shared_ptr<ParticleDevice>& GetDevice() const { return m_Device; }
    PyroParticles::IPyroParticleLibrary* GetPyroLibrary() const { return m_PyroLibrary; }

private:
    ArchiveManager* m_ArchiveManager;
    std::shared_ptr<ParticleDevice> m_Device;
    PyroParticles::IPyroParticleLibrary* m_PyroLibrary = nullptr;
};

}  // namespace KX
