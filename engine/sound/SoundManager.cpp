/*
 * Starts the FMOD library and runs the music streams, the master volume of the samples and the
 * groups of looping channels. Music has a current stream and, during a switch, an incoming one.
 * ChangeStream sets up their fades and starts the new music, then Update moves the fades on and
 * completes a pending pause or switch once the levels are reached. The library reads stream data
 * through the File callbacks, which get the SoundStream as their handle. Muting or an inactive
 * window silences the output but leaves the stored volumes alone, so ApplyVolumes can bring them
 * back.
 */
#include "engine/sound/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/framework/Message.h"
#include "engine/framework/MessageTypes.h"
#include "engine/io/ArchiveFile.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundServices.h"
#include "engine/sound/fsound/FSound.h"

namespace KX {

// Shared with Sound, which tests it before loading or playing. It is true only between a
// successful Initialize and the manager's destructor.
bool SoundManager::audioAvailable = false;

namespace {

constexpr float kMinVersion = 3.75f;
constexpr int kMixRate = 44100;
constexpr int kChannels = 32;
constexpr unsigned kGlobalFocus = 2;
constexpr int kMixerAutoQuality = 4;
constexpr int kOutputSystem = 1;
constexpr unsigned kStreamOnce = FSoundMode::Normal | FSoundMode::LoopOff;       // 0x131
constexpr unsigned kStreamLooped = FSoundMode::Normal | FSoundMode::LoopNormal;  // 0x132

// NaN comes out as 1, because fmin returns its other argument.
float Clamp01(float v) { return v <= 0.0f ? 0.0f : std::fmin(v, 1.0f); }

// A level as the library's 0-255. Clamped first: a volume scale above 1 in a
// description must not wrap full volume round to near silence.
int VolumeByte(float level) {
    float scaled = level * 255.0f;
    // Written as a negated test so that NaN gives 0 as well. A level of 0.5 gives 127.
    if (!(scaled > 0.0f)) return 0;
    return scaled >= 255.0f ? 255 : static_cast<int>(scaled) & 0xFF;
}

// The format must take a string and then an int, in that order.
void LogAt(const char* function, int line, const char* format, int code) {
    if (Log* log = GetLog()) {
        log->SetLocation(__FILE__, function, line);
        log->Write(LogFlag::Error, format, GetSoundErrorText(code).c_str(), code);
    }
}

SoundStream* AsStream(void* handle) { return static_cast<SoundStream*>(handle); }

}  // namespace

// --- the sound library's file callbacks ---

void* SoundManager::FileOpen(void* userdata, const char*) {
    // The user data is the SoundStream that PlayStream hands to FSOUND_Stream_Open. Returning it
    // makes it the handle the other callbacks receive, and null reports a failed open.
    SoundStream* stream = AsStream(userdata);
    if (!stream || !stream->m_File) return nullptr;
    stream->m_File->Open();
    return stream;
}

void SoundManager::FileClose(void* handle) {
    SoundStream* stream = AsStream(handle);
    // A decoded (compressed) entry lives only in memory: closing it would free
    // the content, and the stream could never be opened again.
    if (stream && stream->m_File && stream->m_File->GetMode() != ArchiveFile::kMemory) stream->m_File->Close();
}

int SoundManager::FileRead(void* handle, void* buffer, int size) {
    SoundStream* stream = AsStream(handle);
    if (!stream || !stream->m_File || size <= 0) return 0;
    return static_cast<int>(stream->m_File->Read(buffer, 1, static_cast<size_t>(size)));
}

int SoundManager::FileSeek(void* handle, int position, int origin) {
    SoundStream* stream = AsStream(handle);
    if (!stream || !stream->m_File) return 0;
    return static_cast<int>(stream->m_File->Seek(position, origin));
}

int SoundManager::FileTell(void* handle) {
    SoundStream* stream = AsStream(handle);
    return stream && stream->m_File ? static_cast<int>(stream->m_File->GetPosition()) : 0;
}

// --- start-up ---

SoundManager::SoundManager(LuaState& lua)
    : iTask("SoundManager"), m_Application(lua.GetOwner()), m_LuaSelf(std::make_shared<SoundManager*>(this)) {
    m_LoopGroups.reserve(8);
    m_LoopGroups.max_load_factor(1.0f);
    // Has to come before ApplyVolumes, which does nothing until audioAvailable is true.
    audioAvailable = Initialize();
    ApplyVolumes();
    if (!audioAvailable) {
        int code = FSOUND_GetError();
        LogAt("KX::SoundManager::SoundManager", __LINE__, "ERROR: Audio is not available. '%s' (id: %d)", code);
    }
    // Done without audio too: scripts can still call the functions, and the methods behind them
    // return early.
    RegisterLuaFunctions(lua);
}

SoundManager::~SoundManager() {
    // Cleared first, so that code guarded by the flag does nothing while the members are released.
    // The shared self pointer is then nulled, because the Lua functions hold a share of it and may
    // outlive the manager.
    audioAvailable = false;
    *m_LuaSelf = nullptr;
    m_LoopGroups.clear();
    m_IncomingStream.reset();
    m_CurrentStream.reset();
}

// Returns false when the library is too old, no output driver exists or the start fails. A library
// that is already running counts as success.
bool SoundManager::Initialize() {
    float version = FSOUND_GetVersion();
    if (version < kMinVersion) {
        if (Log* log = GetLog()) {
            log->SetLocation(__FILE__, "KX::SoundManager::Initialize", __LINE__);
            log->Write(LogFlag::Error, "Invalid fmod lib version! %.02f\f", version);
        }
        return false;
    }
    // Mixer and output are chosen before FSOUND_Init, as the library requires. The output also
    // comes before the driver count, which is taken for the chosen output.
    FSOUND_SetHWND(nullptr);
    FSOUND_SetMixer(kMixerAutoQuality);
    FSOUND_File_SetCallbacks(FileOpen, FileClose, FileRead, FileSeek, FileTell);
    FSOUND_SetOutput(kOutputSystem);
    if (FSOUND_GetNumDrivers() <= 0) {
        LogAt("KX::SoundManager::Initialize", __LINE__, "'%s' (id: %d)", FSOUND_GetError());
        return false;
    }
    if (!FSOUND_Init(kMixRate, kChannels, kGlobalFocus)) {
        // The library is never closed: a manager made again in the same run
        // finds it started and uses it as it is.
        if (FSOUND_GetError() != FSoundError::Busy) {
            LogAt("KX::SoundManager::Initialize", __LINE__, "'%s' (id: %d)", FSOUND_GetError());
            return false;
        }
        FSOUND_File_SetCallbacks(FileOpen, FileClose, FileRead, FileSeek, FileTell);
    }
    FSOUND_SetPanSeperation(1.0f);
    return true;
}

void SoundManager::RegisterLuaFunctions(LuaState& lua) {
    LuaVar table = lua.GetEngineTable();
    if (!table.HasValue()) return;
    // The functions capture this shared cell instead of the manager itself, so a call made after
    // the manager is destroyed finds null and does nothing.
    std::shared_ptr<SoundManager*> self = m_LuaSelf;
    table["loopSound"].BindFunction([self](const utf8string& name) {
        if (*self) (*self)->LoopSound(name);
    });
    table["stopAllLoops"].BindFunction([self]() {
        if (*self) (*self)->StopAllLoops();
    });
    table["stopLoop"].BindFunction([self](const utf8string& name) {
        if (*self) (*self)->StopLoop(name);
    });
    table["setStreamVolumeTimed"].BindFunction([self](double volume, double ms) {
        // Converting a double outside the int range is undefined, so the time is limited first.
        // NaN becomes 0.
        double limited = std::fmax(-2147483648.0, std::fmin(2147483647.0, std::isnan(ms) ? 0.0 : ms));
        if (*self) (*self)->SetStreamVolumeTimed(static_cast<float>(volume), static_cast<int>(limited));
    });
}

// --- frame work and window state ---

int SoundManager::ComputeInactive() const { return IsGameWindowActive(m_Application) ? 0 : 1; }

void SoundManager::RefreshInactive() {
    int inactive = ComputeInactive();
    // Update calls this each frame, so volumes are applied again only when the state has really
    // changed.
    if (inactive == m_Inactive) return;
    m_Inactive = inactive;
    ApplyVolumes();
}

void SoundManager::OnMessage(const Message& message) {
    if (message.type == eMsgFullscreenChanged || message.type == eMsgMinimizedChanged ||
        message.type == eMsgActiveChanged)
        RefreshInactive();
}

void SoundManager::Update(int elapsedMs) {
    if (!audioAvailable) return;
    // Polled as well as driven by OnMessage, so a change of window state that came without a
    // message is still noticed.
    RefreshInactive();
    if (!m_CurrentStream) return;
    UpdateStreamFade(m_CurrentStream.get(), elapsedMs);
    UpdateStreamFade(m_IncomingStream.get(), elapsedMs);
    // The exact comparison works because UpdateStreamFade ends on the target value itself, for
    // targets from 0 to 1. Until the current stream arrives there, both the pause and the switch
    // wait.
    if (m_CurrentStream->m_Volume != m_CurrentStream->m_TargetVolume) return;
    // The pause is handled before the switch. PauseCurrentNow completes a running switch itself
    // and clears m_Switching, so the block below is then skipped.
    if (m_PausePending) {
        m_PausePending = false;
        if (!m_Paused && m_CurrentStream->m_Stream) PauseCurrentNow();
    }
    if (m_IncomingStream && m_IncomingStream->m_Volume == m_IncomingStream->m_TargetVolume && m_Switching) {
        CompleteSwitch();
        m_Switching = false;
    }
}

// --- volumes ---

float SoundManager::GetSoundVolume() { return m_SoundVolume; }
float SoundManager::GetMusicVolume() { return m_MusicVolume; }

void SoundManager::SetSoundVolume(float volume) {
    m_SoundVolume = Clamp01(volume);
    // While silenced the value is only stored, and ApplyVolumes sends it once sound is allowed
    // again.
    if (audioAvailable && !IsSilenced()) FSOUND_SetSFXMasterVolume(VolumeByte(m_SoundVolume));
}

// No library call is needed here: Update passes through SetStreamVolume each frame, even with no
// fade running, and that multiplies by m_MusicVolume.
void SoundManager::SetMusicVolume(float volume) { m_MusicVolume = Clamp01(volume); }

void SoundManager::SetMuted(bool muted) {
    m_Muted = muted;
    ApplyVolumes();
}

void SoundManager::ApplyVolumes() {
    if (!audioAvailable) return;
    if (!IsSilenced()) {
        m_SoundVolume = Clamp01(m_SoundVolume);
        FSOUND_SetSFXMasterVolume(VolumeByte(m_SoundVolume));
        // Setting each stream's volume to its own value looks idle, but it recomputes the channel
        // level after a silence.
        if (m_CurrentStream) SetStreamVolume(m_CurrentStream.get(), m_CurrentStream->m_Volume);
        if (m_IncomingStream) SetStreamVolume(m_IncomingStream.get(), m_IncomingStream->m_Volume);
        return;
    }
    // Only the library's levels go to 0. m_SoundVolume and the streams' m_Volume keep their values
    // for the return.
    FSOUND_SetSFXMasterVolume(0);
    for (SoundStream* stream : {m_CurrentStream.get(), m_IncomingStream.get()})
        if (stream && stream->m_Stream) FSOUND_SetVolumeAbsolute(stream->m_Channel, 0);
}

// m_Volume holds the fade level alone, and the channel gets its product with the stream's scale
// and the music volume. For example 0.5 * 0.5 * 1 is 0.25, sent as 63. The fade level is updated
// while silenced too, so a fade goes on unheard.
void SoundManager::SetStreamVolume(SoundStream* stream, float volume) {
    if (!audioAvailable || !stream) return;
    stream->m_Volume = Clamp01(volume);
    float level = IsSilenced() ? 0.0f : stream->m_VolumeScale * stream->m_Volume * m_MusicVolume;
    if (stream->m_Stream) FSOUND_SetVolumeAbsolute(stream->m_Channel, VolumeByte(level));
}

// --- fades ---

void SoundManager::StartStreamFade(SoundStream* stream, float from, float to, int ms) {
    if (!audioAvailable || !stream) return;
    stream->m_TargetVolume = to;
    stream->m_Volume = from;
    // The step is volume per millisecond: 0 to 1 in 500 ms gives 0.002. A time of 0 or less counts
    // as 1 ms, which avoids a division by zero. The channel itself changes only at the next
    // UpdateStreamFade.
    stream->m_FadeStep = std::fabs(to - from) / static_cast<float>(std::max(ms, 1));
}

void SoundManager::UpdateStreamFade(SoundStream* stream, int ms) {
    if (!stream) return;
    // The incoming stream already plays during the delay, held at its starting volume. When the
    // delay falls below zero the stream is rewound, and its fade begins with the next update. A
    // delay of 100 with 40 ms frames goes 60, 20, -20, so the third frame rewinds.
    if (m_Switching && stream == m_IncomingStream.get() && m_SwitchDelay != 0) {
        m_SwitchDelay -= ms;
        if (m_SwitchDelay < 0) {
            FSOUND_Stream_SetTime(stream->m_Stream, 0);
            m_SwitchDelay = 0;
        }
        SetStreamVolume(stream, stream->m_Volume);
        return;
    }
    float volume = stream->m_Volume;
    // The target caps the step, so a long frame cannot overshoot: 0.9 plus 20 ms at 0.01 would be
    // 1.1 but stops at a target of 1.
    if (stream->m_TargetVolume > volume)
        volume = std::fmin(volume + ms * stream->m_FadeStep, stream->m_TargetVolume);
    else if (stream->m_TargetVolume < volume)
        volume = std::fmax(volume - ms * stream->m_FadeStep, stream->m_TargetVolume);
    SetStreamVolume(stream, volume);
}

void SoundManager::SetStreamVolumeTimed(float volume, int ms) {
    if (!audioAvailable || !m_CurrentStream) return;
    float from = m_CurrentStream->m_Volume;
    // During a switch the fade is placed on the incoming stream, though it starts from the current
    // stream's level. With no incoming stream the call does nothing.
    SoundStream* target = m_Switching ? m_IncomingStream.get() : m_CurrentStream.get();
    if (!target) return;
    target->m_TargetVolume = volume;
    target->m_Volume = from;
    target->m_FadeStep = std::fabs(volume - from) / static_cast<float>(std::max(ms, 1));
}

// --- music ---

bool SoundManager::PlayStream(SoundStream* previous, const std::shared_ptr<SoundStream>& stream) {
    if (!audioAvailable) return false;
    if (previous == stream.get()) return true;
    m_PausePending = false;
    m_Paused = false;
    if (!stream) return false;
    if (stream != m_CurrentStream) {
        // Outside a switch the new stream takes the current one's place at once. During a switch
        // both must sound together, so the current stream stays until CompleteSwitch.
        if (!m_Switching || !m_CurrentStream) {
            CloseStream(m_CurrentStream.get());
            m_CurrentStream = stream;
        } else {
            CloseStream(stream.get());  // the incoming music always opens afresh
        }
    }
    if (!stream->m_Stream && stream->m_File) {
        unsigned mode = kStreamLooped;
        // Play-once applies to a single open, after which the flag falls back to looping.
        if (!m_NextStreamLooped) {
            mode = kStreamOnce;
            m_NextStreamLooped = true;
        }
        utf8string path = stream->m_File->GetFullPath();
        // The library keeps this raw pointer for its file callbacks, so the SoundStream must stay
        // alive until CloseStream.
        stream->m_Stream = FSOUND_Stream_Open(path.c_str(), mode, 0, 0, stream.get());
        if (!stream->m_Stream) {
            if (Log* log = GetLog()) {
                log->SetLocation(__FILE__, "KX::SoundManager::PlayStream", __LINE__);
                log->Printf("ERROR: Can't open stream '%s'. Seems to be wrong file format! FMOD: %s", path.c_str(),
                            GetSoundErrorText(FSOUND_GetError()).c_str());
            }
            return false;
        }
    }
    if (stream->m_Stream) {
        // Left by PauseCurrentNow. It is used once and cleared, so a later play does not jump back
        // to it.
        if (stream->m_SavedPosition != 0) {
            FSOUND_Stream_SetTime(stream->m_Stream, stream->m_SavedPosition);
            stream->m_SavedPosition = 0;
        }
        stream->m_Channel = FSOUND_Stream_Play(FSoundChannel::Free, stream->m_Stream);
        // Each play may land on another channel, so the level has to be set after it.
        SetStreamVolume(stream.get(), stream->m_Volume);
    }
    return stream->m_Channel >= 0;
}

bool SoundManager::CloseStream(SoundStream* stream) {
    if (!audioAvailable || !stream || !stream->m_Stream) return false;
    // The handle is forgotten only when both calls succeed. Null then tells PlayStream to open the
    // file again, and the channel of -1 marks the stream as silent.
    if (!FSOUND_Stream_Stop(stream->m_Stream) || !FSOUND_Stream_Close(stream->m_Stream)) return false;
    stream->m_Channel = -1;
    stream->m_Stream = nullptr;
    return true;
}

// Closes the outgoing stream and makes the incoming one current, which may be null. The closed
// stream object stays in m_IncomingStream, and m_Switching is left to the caller.
void SoundManager::CompleteSwitch() {
    if (!audioAvailable || m_CurrentStream == m_IncomingStream) return;
    CloseStream(m_CurrentStream.get());
    std::swap(m_CurrentStream, m_IncomingStream);
}

void SoundManager::ChangeStream(int fadeOutMs, float volume, int fadeInMs, const std::shared_ptr<SoundStream>& stream,
                                int delayMs) {
    if (!audioAvailable) return;
    if (!m_CurrentStream) {
        // There is nothing to fade out, so the new music starts at once.
        SwitchStream(stream);
        return;
    }
    // Compared by path, so another SoundStream object for the same file still counts as the same
    // music. Only the volume then fades, over fadeOutMs, and SwitchStream(nullptr) lifts a pause.
    bool sameMusic = !m_Switching && stream && m_CurrentStream->m_File && stream->m_File &&
                     m_CurrentStream->m_File->GetFullPath() == stream->m_File->GetFullPath();
    if (sameMusic) {
        StartStreamFade(m_CurrentStream.get(), m_CurrentStream->m_Volume, volume, fadeOutMs);
        SwitchStream(nullptr);
        return;
    }
    // A switch still running is cut short: its incoming stream becomes current and is the one that
    // now fades out.
    if (m_Switching) CompleteSwitch();
    m_Switching = true;
    m_IncomingStream = stream;
    m_SwitchDelay = delayMs;
    // Starts from the present level, so a stream caught in the middle of a fade does not jump.
    StartStreamFade(m_CurrentStream.get(), m_CurrentStream->m_Volume, 0.0f, fadeOutMs);
    if (m_IncomingStream) {
        m_IncomingStream->m_TargetVolume = volume;
        m_IncomingStream->m_Volume = 0.0f;
        m_IncomingStream->m_FadeStep = std::fabs(volume) / static_cast<float>(std::max(fadeInMs, 1));
    }
    // m_Switching is already set, so PlayStream leaves the current stream sounding and starts the
    // new one beside it at volume 0. With a null stream the current music just fades out.
    PlayStream(m_CurrentStream.get(), m_IncomingStream);
}

bool SoundManager::SwitchStream(const std::shared_ptr<SoundStream>& stream) {
    if (!audioAvailable) return false;
    // Passing the current stream does not resume it after a pause; a null stream does that.
    if (stream == m_CurrentStream) return true;
    // A direct change has no fades, so both streams of a running switch are closed at once.
    if (m_Switching) {
        CloseStream(m_CurrentStream.get());
        CloseStream(m_IncomingStream.get());
        m_Switching = false;
    }
    if (stream) return PlayStream(m_CurrentStream.get(), stream);
    return PlayStream(nullptr, m_CurrentStream);
}

bool SoundManager::PauseCurrentNow() {
    // A pause in the middle of a switch drops the outgoing stream, and the position kept is that
    // of the incoming one.
    if (m_Switching) {
        FSOUND_Stream_Stop(m_CurrentStream->m_Stream);
        CompleteSwitch();
        m_Switching = false;
    }
    if (!m_CurrentStream) return false;
    // Read before the stop, while the stream still has its position. The stream stays open, and
    // PlayStream picks the position up on resuming.
    m_CurrentStream->m_SavedPosition = FSOUND_Stream_GetTime(m_CurrentStream->m_Stream);
    if (!FSOUND_Stream_Stop(m_CurrentStream->m_Stream)) return false;
    m_Paused = true;
    return true;
}

// Returns true only when the music stopped within this call. With a fade the result is false, and
// Update does the pausing once the current stream has reached 0.
bool SoundManager::SetStreamPaused(int fadeOutMs) {
    if (!audioAvailable || !m_CurrentStream || m_Paused || m_PausePending) return false;
    if (fadeOutMs != 0) {
        m_PausePending = true;
        StartStreamFade(m_CurrentStream.get(), m_CurrentStream->m_Volume, 0.0f, fadeOutMs);
        if (m_Switching) {
            StartStreamFade(m_IncomingStream.get(), m_IncomingStream ? m_IncomingStream->m_Volume : 0.0f, 0.0f,
                            fadeOutMs);
            // Without this UpdateStreamFade would hold the incoming stream at its level until the
            // delay ran out, instead of fading it.
            m_SwitchDelay = 0;
        }
        return false;
    }
    bool result = m_CurrentStream->m_Stream && PauseCurrentNow();
    m_PausePending = false;
    return result;
}

// The stream object stays current after closing, so SwitchStream(nullptr) can open and play it
// again.
bool SoundManager::StopMusic() { return audioAvailable && CloseStream(m_CurrentStream.get()); }

void SoundManager::StopAllStreams() {
    if (!audioAvailable) return;
    CloseStream(m_CurrentStream.get());
    CloseStream(m_IncomingStream.get());
}

// --- loop groups ---

void SoundManager::AddLoopChannel(int channel, const utf8string& group) {
    // Groups are created on first use. Being sets, they list a channel number once even if the
    // library gives it out again.
    auto found = m_LoopGroups.find(group);
    if (found == m_LoopGroups.end()) {
        found = m_LoopGroups.emplace(group, std::unordered_set<int>()).first;
        found->second.reserve(8);
        found->second.max_load_factor(1.0f);
    }
    found->second.insert(channel);
}

void SoundManager::LoopSound(const utf8string& name) {
    if (!audioAvailable) return;
    std::shared_ptr<Sound> sound = GetSoundResource(m_Application, name);
    if (!sound) return;
    int channel = sound->PlaySample(1.0f, 0.0f, 1.0f, true);
    // PlaySample has already registered the loop in a group that does not depend on the name. This
    // entry is what lets StopLoop find it by name, together with earlier loops of the same sound.
    AddLoopChannel(channel, name);
}

void SoundManager::StopLoop(const utf8string& group) {
    if (!audioAvailable) return;
    auto found = m_LoopGroups.find(group);
    if (found == m_LoopGroups.end()) return;
    for (int channel : found->second) FSOUND_StopSound(channel);
    // Erased after the stops, so that channel numbers the library may reuse for other sounds are
    // not stopped later through this group.
    m_LoopGroups.erase(found);
}

void SoundManager::StopAllLoops() {
    if (!audioAvailable) return;
    for (const auto& group : m_LoopGroups)
        for (int channel : group.second) FSOUND_StopSound(channel);
    // Cleared after the walk, since erasing inside it would invalidate the iteration.
    m_LoopGroups.clear();
    m_LoopGroups.rehash(8);
}

// The groups are kept, so a second call with false resumes the same channels.
void SoundManager::PauseAllLoops(bool paused) {
    for (const auto& group : m_LoopGroups)
        for (int channel : group.second) FSOUND_SetPaused(channel, paused);
}

// The pointer leads into the manager's own map and is valid only until StopLoop or StopAllLoops
// removes the group. An unknown name gives null.
const std::unordered_set<int>* SoundManager::GetLoopGroup(const utf8string& group) const {
    auto found = m_LoopGroups.find(group);
    return found == m_LoopGroups.end() ? nullptr : &found->second;
}

}  // namespace KX
