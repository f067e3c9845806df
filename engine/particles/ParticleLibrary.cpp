/*
 * Wraps one loaded effect file: Load fetches it through the manager and makes its textures, and
 * the other methods then read from it or create emitters by name. Until Load succeeds, lookups
 * answer false, zero or empty. The manager is held weakly, so it may go first.
 */
#include "engine/particles/ParticleLibrary.h"

#include "engine/particles/ParticleManager.h"

namespace KX {

ParticleLibrary::ParticleLibrary(const std::shared_ptr<ParticleManager>& manager) : m_Manager(manager) {}

ParticleLibrary::~ParticleLibrary() {
    // The manager's destructor shuts the kit down, so the textures are destroyed explicitly only
    // while the manager still lives.
    if (m_File && !m_Manager.expired()) m_File->DestroyTextures();
    m_File.reset();
}

int ParticleLibrary::Load(const utf8string& path) {
    if (m_File) return -1;
    std::shared_ptr<ParticleManager> manager = m_Manager.lock();
    if (!manager) return -2;
    m_File = manager->LoadFile(path);
    if (!m_File) return -3;
    // Stored only after success: a failed load leaves the library empty, and Load may be called
    // again.
    m_Path = path;
    m_File->CreateTextures(path.c_str());
    return 0;
}

bool ParticleLibrary::HasEmitter(const utf8string& name) const {
    return m_File && m_File->FindEmitter(name.c_str()) != nullptr;
}

bool ParticleLibrary::HasEmitterIndex(int index) const { return index >= 0 && index < GetEmitterCount(); }

int ParticleLibrary::GetEmitterCount() const { return m_File ? m_File->GetNumEmitters() : 0; }

utf8string ParticleLibrary::GetEmitterName(int index) const {
    if (!HasEmitterIndex(index)) return utf8string();
    PyroParticles::IPyroParticleEmitter* emitter = m_File->GetEmitter(index);
    return emitter ? utf8string(emitter->GetName()) : utf8string();
}

std::shared_ptr<PyroParticles::IPyroParticleEmitter> ParticleLibrary::CreateEmitter(const utf8string& name) {
    if (!HasEmitter(name)) return nullptr;
    try {
        return std::shared_ptr<PyroParticles::IPyroParticleEmitter>(
            m_File->CreateEmitter(name.c_str()), [](PyroParticles::IPyroParticleEmitter* e) { delete e; });
    } catch (const PyroParticles::CPyroException&) {
        return nullptr;
    }
}

}  // namespace KX
