/*
 * Owns the kit library and its drawing device and loads effect files through the engine's file
 * access. Initialize has to come first; before it, LoadFile returns empty and SetGraphics does
 * nothing. Exceptions from making the kit or reading a file are logged here and reach the caller
 * as -1 or an empty pointer.
 */
#include "engine/particles/ParticleManager.h"

#include "engine/core/Log.h"
#include "engine/io/ArchiveFile.h"
#include "engine/io/OpenDataFile.h"
#include "engine/particles/ParticleDevice.h"
#include "engine/particles/PyroFileFile.h"

namespace KX {

namespace {}  // namespace

ParticleManager::ParticleManager(ArchiveManager* archiveManager) : m_ArchiveManager(archiveManager) {}

ParticleManager::~ParticleManager() {
    m_Device.reset();
    if (m_PyroLibrary) {
        m_PyroLibrary->Done();
        PyroParticles::DestroyParticleLibrary(m_PyroLibrary);
        m_PyroLibrary = nullptr;
    }
}

int ParticleManager::Initialize(Renderer* renderer) {
    // Once the kit library exists a second call is refused, even if the first one ended with a
    // failing answer from Init.
    if (m_PyroLibrary) return -1;
    try {
        m_PyroLibrary = PyroParticles::CreateParticleLibrary(PyroParticles::kPyroVersionCode);
    } catch (const PyroParticles::CPyroException& e) {
        if (Log* log = GetLog()) {
            log->SetLocation(__FILE__, "KX::ParticleManager::Initialize", __LINE__);
            log->Printf("Pyro exception: '%s'", e.GetExceptionMessage());
        }
        m_PyroLibrary = nullptr;
    }
    if (!m_PyroLibrary) return -1;
    m_Device = std::make_shared<ParticleDevice>(this, renderer);
    return m_PyroLibrary->Init(m_Device.get());
}

std::shared_ptr<PyroParticles::IPyroFile> ParticleManager::LoadFile(const utf8string& fileName) {
    if (!m_PyroLibrary) return nullptr;
    std::shared_ptr<ArchiveFile> file = OpenDataFile(m_ArchiveManager, fileName);
    if (!file) return nullptr;
    try {
        // The adapter lives on the stack for this one load, while the returned pointer deletes the
        // kit's file when its last holder goes.
        PyroFileFile access(file);
        PyroParticles::IPyroFile* loaded = m_PyroLibrary->LoadPyroFile(&access);
        return std::shared_ptr<PyroParticles::IPyroFile>(loaded, [](PyroParticles::IPyroFile* f) { delete f; });
    } catch (...) {
        if (Log* log = GetLog()) {
            log->SetLocation(__FILE__, "KX::ParticleManager::LoadFile", __LINE__);
            log->Printf("ERROR : --------------------- UNDEFINED EXCEPTION");
        }
    }
    return nullptr;
}

void ParticleManager::SetGraphics(const std::shared_ptr<Graphics>& graphics) {
    if (m_Device) m_Device->SetGraphics(graphics);
}

}  // namespace KX
