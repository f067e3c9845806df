#pragma once
// One music stream: the sound library's stream over the file that the stream
// resource opened, with its fade state. Played and faded by the sound manager.

#include <memory>

#include "engine/core/BaseObject.h"
#include "engine/sound/fsound/FSound.h"

namespace KX {

class ArchiveFile;

class SoundStream : public BaseObject {
public:
    explicit SoundStream(FSOUND_STREAM* stream = nullptr) : m_Stream(stream) {}
    // Closes the library stream (waiting for the streamer to let go of the
    // file), then releases the file.
    ~SoundStream() override;
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    FSOUND_STREAM* m_Stream;
    int m_Channel = -1;
    float m_VolumeScale = 1.0f;
    float m_Pan = 0.0f;
    float m_Volume = 1.0f;
    float m_TargetVolume = 1.0f;
    float m_FadeStep = 0.0f;  // volume units per millisecond
    int m_SavedPosition = 0;  // ms; 0 = none
    std::shared_ptr<ArchiveFile> m_File;

    const std::shared_ptr<ArchiveFile>& GetFile() const { return m_File; }
    void SetFile(const std::shared_ptr<ArchiveFile>& file) { m_File = file; }
    float GetVolume() const { return m_Volume; }
    void SetVolumeScale(float scale) { m_VolumeScale = scale; }
    void SetPan(float pan) { m_Pan = pan; }
};

}  // namespace KX
