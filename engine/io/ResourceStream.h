#pragma once
// A music stream resource ("Stream"): the opened data file of a music track,
// with its volume and pan, handed to the sound manager to play. The file is
// searched under the other audio extensions (".ogg" first). The last stream
// is remembered weakly, so a reload while it still plays takes it back.

#include <memory>

#include "engine/io/ResourceObject.h"

namespace KX {

class SoundManager;
class SoundStream;

class ResourceStream : public ResourceObject {
public:
    explicit ResourceStream(SoundManager* soundManager);
    ~ResourceStream() override;

    // "volume", "panning".
    void Setup(const LuaVar& description) override;
    void Load(ResourceManager* manager) override;
    void Unload() override;
    bool IsLoaded() const override { return m_Stream || !m_LastStream.expired(); }

    // The held stream, else the remembered one while it lives.
    std::shared_ptr<SoundStream> GetStream() const;
    SoundManager* GetSoundManager() const { return m_SoundManager; }
    float GetVolume() const { return m_Volume; }
    float GetPanning() const { return m_Panning; }

    static void RegisterLuaClass(LuaState* state);

    class ResourceStreamFactory;

private:
    SoundManager* m_SoundManager;
    std::shared_ptr<SoundStream> m_Stream;
    std::weak_ptr<SoundStream> m_LastStream;
    float m_Volume = 0.5f;
    float m_Panning = 0.0f;
};

class ResourceStream::ResourceStreamFactory : public ResourceFactoryFor<ResourceStream, SoundManager*> {
public:
    using ResourceFactoryFor::ResourceFactoryFor;
};

}  // namespace KX
