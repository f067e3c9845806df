#pragma once
// One loaded sound sample with the volume, pan and pitch scales of its
// resource description, played on free channels of the sound library, with
// named looping channels of its own.
//
// Every call that would reach the sound library does nothing while audio is
// not available (SoundManager::audioAvailable).

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/core/BaseObject.h"
#include "engine/core/ToStringable.h"
#include "engine/core/utf8string.h"
#include "engine/sound/fsound/FSound.h"

namespace KX {

class Application;
class ArchiveFile;

class Sound : public BaseObject, public ToStringable {
public:
    Sound(Application* application, float volumeScale, float panScale, float pitchScale);
    ~Sound() override;
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Through the application's data files (packs or folders). True at once
    // without audio.
    bool Load(const utf8string& fileName);
    // For loaders that hold the file or its bytes already: the whole entry is
    // read into memory (decompressed) and decoded. True at once without audio.
    bool LoadFromFile(ArchiveFile& file);
    bool LoadFromMemory(const uint8_t* data, size_t size);

    // The channel, or -1. A volume factor of exactly -1 plays at the music
    // volume.
    int PlaySample(float volume, float pan, float pitch, bool loop);
    int PlayLoop(const utf8string& name, float volume, float pan, float pitch);
    void StopLoop(const utf8string& name);
    unsigned int GetLengthMs();
    FSOUND_SAMPLE* GetSample() const { return m_Sample; }

    Application* GetApplication() const { return m_Application; }
    float GetVolumeScale() const { return m_VolumeScale; }
    float GetPanScale() const { return m_PanScale; }
    float GetPitchScale() const { return m_PitchScale; }
    // The channel kept under a loop name, -1 when the name is unknown.
    int GetLoopChannel(const utf8string& name) const;

private:
    Application* m_Application;
    FSOUND_SAMPLE* m_Sample = nullptr;
    float m_VolumeScale;
    float m_PanScale;
    float m_PitchScale;
    std::unordered_map<utf8string, int> m_Loops;
};

// A frequency for the sound library: (int)(frequency × pitch), at least 100
// and at most 705600.
int ClampedFrequency(double frequency);

}  // namespace KX
