#pragma once
// A sound sample resource ("Sound"): a sample of the sound layer with the
// description's default volume, pan and pitch factors. The file is searched
// under the other audio extensions when the named one does not exist. The
// last sound is remembered weakly, so a reload while players still hold it
// takes it back without reading the file again.

#include <memory>

#include "engine/io/ResourceObject.h"

namespace KX {

class Sound;
class SoundManager;

class ResourceSound : public ResourceObject {
public:
    explicit ResourceSound(SoundManager* soundManager);
    ~ResourceSound() override;

    // "volume", "panning", "pitch"; a file ending in ".ogg" or ".m4a" is
    // named ".mp3" (the search finds whichever exists).
    void Setup(const LuaVar& description) override;
    void Load(ResourceManager* manager) override;
    void Unload() override;
    bool IsLoaded() const override { return m_Sound || !m_LastSound.expired(); }

    // The held sound, else the remembered one while it lives.
    std::shared_ptr<Sound> GetSound() const;
    SoundManager* GetSoundManager() const { return m_SoundManager; }
    float GetVolume() const { return m_Volume; }
    float GetPanning() const { return m_Panning; }
    float GetPitch() const { return m_Pitch; }

    static void RegisterLuaClass(LuaState* state);

    class ResourceSoundFactory;

private:
    SoundManager* m_SoundManager;
    std::shared_ptr<Sound> m_Sound;
    std::weak_ptr<Sound> m_LastSound;
    float m_Volume = 0.5f;
    float m_Panning = 1.0f;
    float m_Pitch = 1.0f;
};

class ResourceSound::ResourceSoundFactory : public ResourceFactoryFor<ResourceSound, SoundManager*> {
public:
    using ResourceFactoryFor::ResourceFactoryFor;
};

}  // namespace KX
