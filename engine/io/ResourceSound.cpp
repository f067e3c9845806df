/*
 * Turns a described audio file into a Sound. Setup settles the file name and the default factors;
 * Load takes back a Sound still in use elsewhere, or makes one, searches the archives and reads
 * the file.
 */
#include "engine/io/ResourceSound.h"

#include "engine/io/ArchiveManager.h"
#include "engine/io/FileSystem.h"
#include "engine/io/ResourceManager.h"
#include "engine/io/ResourceSoundSearch.h"
#include "engine/script/LuaObject.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"

namespace KX {

ResourceSound::ResourceSound(SoundManager* soundManager) : m_SoundManager(soundManager) {}

ResourceSound::~ResourceSound() = default;

void ResourceSound::Setup(const LuaVar& description) {
    ResourceObject::Setup(description);
    description.TryGetFloat("volume", m_Volume);
    description.TryGetFloat("panning", m_Panning);
    description.TryGetFloat("pitch", m_Pitch);
    // Compared byte for byte: only lower-case extensions are renamed.
    if (m_File.EndsWith(".ogg") || m_File.EndsWith(".m4a")) m_File = RemoveFileExtension(m_File) + ".mp3";
}

void ResourceSound::Load(ResourceManager* manager) {
    if (!m_Sound) {
        m_Sound = m_LastSound.lock();
        // Nothing is opened or read on this path; the Sound is taken as it is.
        if (m_Sound) {
            ResetLoadState();
            return;
        }
        Application* application = m_SoundManager ? m_SoundManager->GetApplication() : nullptr;
        m_Sound = std::make_shared<Sound>(application, m_Volume, m_Panning, m_Pitch);
        m_LastSound = m_Sound;
        ArchiveManager* archives = manager ? manager->GetServices().archives : nullptr;
        // The search rewrites its argument even when it fails, so it gets a copy. m_File changes
        // on success: "click.mp3" becomes "click.m4a" when just that file exists.
        utf8string name = m_File;
        if (!SearchSoundFile(archives, SoundSearchKind::Sound, name)) {
            // The Sound without data stays held, so another Load does not search again until
            // Unload.
            SetStatus(kFileNotFound);
            return;
        }
        m_File = name;
        // The archives cannot be null here, since the search returns false without them.
        std::shared_ptr<ArchiveFile> file = archives->OpenFile(m_File);
        if (!file || !m_Sound->LoadFromFile(*file)) SetStatus(kUnspecified);
    }
    ResetLoadState();
}

void ResourceSound::Unload() {
    ResourceObject::Unload();
    m_Sound.reset();
}

std::shared_ptr<Sound> ResourceSound::GetSound() const { return m_Sound ? m_Sound : m_LastSound.lock(); }

void ResourceSound::RegisterLuaClass(LuaState* state) {
    DefineLuaClass<ResourceObject>(state, "ResourceSound", "ResourceObject");
}

}  // namespace KX
