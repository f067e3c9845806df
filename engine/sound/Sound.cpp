/*
 * Decodes a sound file into one library sample and plays it on free channels. The load functions
 * feed one another, from file name to archive file to bytes, and LoadFromMemory is where m_Sample
 * gets replaced. PlaySample combines the caller's factors with the stored scales and also does the
 * playing for PlayLoop, which keeps one channel for each loop name. Loading and playing first test
 * SoundManager::audioAvailable, so the sound manager has to be up before a load has any effect.
 */
#include "engine/sound/Sound.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/io/ArchiveFile.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/SoundServices.h"

namespace KX {

namespace {
constexpr unsigned kLoadMemoryLoopOff = FSoundMode::LoadMemory | FSoundMode::LoopOff;  // 0x8001
}  // namespace

int ClampedFrequency(double frequency) {
    // A pitch of 20 on a 44100 Hz sample asks for 882000 and gets 705600.
    if (!(frequency > 100.0)) return 100;  // also NaN
    if (frequency > 705600.0) return 705600;
    return static_cast<int>(frequency);
}

Sound::Sound(Application* application, float volumeScale, float panScale, float pitchScale)
    : m_Application(application), m_VolumeScale(volumeScale), m_PanScale(panScale), m_PitchScale(pitchScale) {
    m_Loops.reserve(8);
    m_Loops.max_load_factor(1.0f);
}

Sound::~Sound() {
    // Also once the sound system has closed: a sound loaded while no audio
    // was available still holds its decoded sample, and freeing a sample the
    // closing system already released does nothing.
    if (m_Sample) FSOUND_Sample_Free(m_Sample);
}

bool Sound::Load(const utf8string& fileName) {
    if (!SoundManager::audioAvailable) return true;
    std::shared_ptr<ArchiveFile> file = OpenSoundDataFile(m_Application, fileName);
    return file && LoadFromFile(*file);
}

bool Sound::LoadFromFile(ArchiveFile& file) {
    if (!SoundManager::audioAvailable) return true;
    uint8_t* memory = file.LoadIntoMemory();
    bool loaded = memory && LoadFromMemory(memory, file.GetSize());
    // Closed only after decoding, as closing can free the memory just read.
    file.Close();
    return loaded;
}

bool Sound::LoadFromMemory(const uint8_t* data, size_t size) {
    if (!SoundManager::audioAvailable) return true;
    // The library takes the size as an int, so larger data is refused rather than cut by the cast
    // below.
    if (!data || size == 0 || size > 0x7FFFFFFF) return false;
    FSOUND_SAMPLE* sample = FSOUND_Sample_Load(-1, reinterpret_cast<const char*>(data), kLoadMemoryLoopOff, 0,
                                               static_cast<int>(size), nullptr);
    if (!sample) return false;
    // The old sample goes only once the new one has decoded, so a failed load leaves the sound as
    // it was.
    if (m_Sample) FSOUND_Sample_Free(m_Sample);
    m_Sample = sample;
    return true;
}

int Sound::PlaySample(float volumeFactor, float panFactor, float pitchFactor, bool loop) {
    if (!SoundManager::audioAvailable) return -1;
    if (!m_Sample) {
        if (Log* log = GetLog()) {
            log->SetLocation(__FILE__, "KX::Sound::PlaySample", __LINE__);
            log->Write(LogFlag::Error, "ERROR: Sample not found!");
        }
        return -1;
    }
    SoundManager* manager = GetSoundManagerOf(m_Application);
    float volume;
    if (volumeFactor == -1.0f) {
        // The music volume replaces m_VolumeScale here instead of being multiplied by it.
        volume = manager ? manager->GetMusicVolume() : 1.0f;
    } else {
        volume = m_VolumeScale * volumeFactor;
        volume = volume <= 0.0f ? 0.0f : std::fmin(volume, 1.0f);
    }
    float pan = m_PanScale * panFactor;
    pan = pan <= -1.0f ? -1.0f : std::fmin(pan, 1.0f);
    float pitch = m_PitchScale * pitchFactor;

    // Looping is a mode of the sample, not an argument of the play call, so it is set anew before
    // each play.
    FSOUND_Sample_SetMode(m_Sample, loop ? FSoundMode::LoopNormal : FSoundMode::LoopOff);
    int channel;
    if (std::fabs(volume - 1.0f) <= 0.001f && std::fabs(pan) <= 0.001f && std::fabs(pitch - 1.0f) <= 0.001f) {
        channel = FSOUND_PlaySound(FSoundChannel::Free, m_Sample);
    } else {
        int frequency = 44100;
        FSOUND_Sample_GetDefaults(m_Sample, &frequency, nullptr, nullptr, nullptr);
        frequency = ClampedFrequency(static_cast<double>(frequency) * pitch);
        // Started paused, so that nothing is heard before volume, pan and frequency are set. A pan
        // of 0 becomes 127, -1 becomes 0 and 1 becomes 255.
        channel = FSOUND_PlaySoundEx(FSoundChannel::Free, m_Sample, nullptr, true);
        if (channel >= 0) {
            FSOUND_SetVolume(channel, static_cast<int>(volume * 255.0f) & 0xFF);
            FSOUND_SetPan(channel, static_cast<int>(pan * 127.5f + 127.5f) & 0xFF);
            FSOUND_SetFrequency(channel, frequency);
            FSOUND_SetPaused(channel, false);
        }
    }
    // Registered so that the manager's StopAllLoops also reaches loops started here.
    if (loop && channel >= 0 && manager) manager->AddLoopChannel(channel, utf8string());
    return channel;
}

int Sound::PlayLoop(const utf8string& name, float volume, float pan, float pitch) {
    auto found = m_Loops.find(name);
    // There is one channel per name, so the earlier loop stops before its number is overwritten
    // and lost.
    if (SoundManager::audioAvailable && found != m_Loops.end()) FSOUND_StopSound(found->second);
    if (found == m_Loops.end()) found = m_Loops.emplace(name, 0).first;
    int channel = PlaySample(volume, pan, pitch, true);
    m_Loops[name] = channel;
    return channel;
}

void Sound::StopLoop(const utf8string& name) {
    if (!SoundManager::audioAvailable) return;
    auto found = m_Loops.find(name);
    // The entry stays, so GetLoopChannel still returns the old number after a stop.
    if (found != m_Loops.end()) FSOUND_StopSound(found->second);
}

unsigned int Sound::GetLengthMs() {
    if (!SoundManager::audioAvailable || !m_Sample) return 0;
    // By the sample's own rate, so 22050 and 48000 Hz sounds last as long as
    // they play.
    int frequency = 0;
    if (!FSOUND_Sample_GetDefaults(m_Sample, &frequency, nullptr, nullptr, nullptr) || frequency <= 0)
        frequency = FSOUND_GetOutputRate();
    if (frequency <= 0) return 0;
    // 64 bits keep the product from overflowing, which 32 bits would do after about 97 seconds at
    // 44100 Hz. At that rate 66150 frames give 1500 ms.
    uint64_t frames = FSOUND_Sample_GetLength(m_Sample);
    return static_cast<unsigned int>(frames * 1000u / static_cast<unsigned>(frequency));
}

int Sound::GetLoopChannel(const utf8string& name) const {
    auto found = m_Loops.find(name);
    return found == m_Loops.end() ? -1 : found->second;
}

}  // namespace KX
