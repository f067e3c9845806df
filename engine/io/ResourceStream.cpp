/*
 * Prepares a SoundStream for one music track. Load takes back a stream still held elsewhere, or
 * makes one, finds its file in the archives and passes it on with the volume and pan read by
 * Setup.
 */
#include "engine/io/ResourceStream.h"

#include "engine/io/ArchiveManager.h"
#include "engine/io/ResourceManager.h"
#include "engine/io/ResourceSoundSearch.h"
#include "engine/script/LuaObject.h"
#include "engine/sound/SoundStream.h"

namespace KX {

ResourceStream::ResourceStream(SoundManager* soundManager) : m_SoundManager(soundManager) {}

ResourceStream::~ResourceStream() = default;

void ResourceStream::Setup(const LuaVar& description) {
    ResourceObject::Setup(description);
    description.TryGetFloat("volume", m_Volume);
    description.TryGetFloat("panning", m_Panning);
}

void ResourceStream::Load(ResourceManager* manager) {
    if (!m_Stream) {
        m_Stream = m_LastStream.lock();
        // A stream taken back keeps its file and its present volume and pan, because the setters
        // below run for a new stream only.
        if (m_Stream) {
            ResetLoadState();
            return;
        }
        m_Stream = std::make_shared<SoundStream>();
        m_LastStream = m_Stream;
        ArchiveManager* archives = manager ? manager->GetServices().archives : nullptr;
        // A copy, since the search alters the name even when it finds nothing. After a success
        // m_File takes the found name, so "theme.mp3" becomes "theme.ogg" if that exists.
        utf8string name = m_File;
        if (!archives || !SearchSoundFile(archives, SoundSearchKind::Stream, name)) {
            SetStatus(kFileNotFound);
            return;
        }
        m_File = name;
        if (std::shared_ptr<ArchiveFile> file = archives->OpenFile(m_File)) {
            m_Stream->SetFile(file);
            m_Stream->SetVolumeScale(m_Volume);
            m_Stream->SetPan(m_Panning);
        } else {
            // A file that was found but does not open gets the same status as a missing one,
            // whereas ResourceSound reports kUnspecified.
            SetStatus(kFileNotFound);
        }
    }
    ResetLoadState();
}

void ResourceStream::Unload() {
    ResourceObject::Unload();
    m_Stream.reset();
}

std::shared_ptr<SoundStream> ResourceStream::GetStream() const { return m_Stream ? m_Stream : m_LastStream.lock(); }

void ResourceStream::RegisterLuaClass(LuaState* state) {
    DefineLuaClass<ResourceObject>(state, "ResourceStream", "ResourceObject");
}

}  // namespace KX
