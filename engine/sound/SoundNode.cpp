/*
 * Plays one sound on one library channel and counts its users. Play adds a user and may start the
 * sample, Stop and the countdown in Tick remove users, and the channel is stopped once the count
 * falls to zero. The level setters clamp and store a value, then scale it by the sound's own
 * factor for the channel. While SoundManager::audioAvailable is clear they return before storing
 * anything.
 */
#include "engine/sound/SoundNode.h"

#include <cmath>

#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/SoundServices.h"
#include "engine/sound/fsound/FSound.h"

namespace KX {

namespace {

// A channel byte from a scaled level; clamped first so that a scale above 1
// cannot wrap a loud sound round to a quiet one.
int ToByte(float value) {
    // Negated so that NaN, which fails every comparison, also gives 0.
    if (!(value > 0.0f)) return 0;
    return value >= 255.0f ? 255 : static_cast<int>(value) & 0xFF;
}

}  // namespace

SoundNode::SoundNode() : GameNode(utf8string()) { BindLuaClass("SoundNode"); }

SoundNode::SoundNode(const std::shared_ptr<Sound>& sound) : GameNode(utf8string()), m_Sound(sound) {
    BindLuaClass("SoundNode");
}

SoundNode::~SoundNode() {
    // Called without the audio test: the library refuses it when not started.
    FSOUND_StopSound(m_Channel);
    m_Sound.reset();
}

// Counts a user even when no new start is made, and then returns the channel already held. Looping
// is sticky: one looped start keeps later plays looped until SetLooped(false).
int SoundNode::Play(float volume, float pan, float pitch, bool looped, bool forced) {
    if (!SoundManager::audioAvailable) return -1;
    forced = forced || m_ForcedRestart;
    looped = looped || m_Looped;
    bool start = true;
    if (!forced && m_Users >= m_MaxUsers) {
        unsigned length = m_Sound ? m_Sound->GetLengthMs() : 0u;
        // Unsigned wrap keeps this right after the countdown passes zero: length 1000 with -20
        // remaining gives 1020. With 850 remaining it gives 150, below the default interval of
        // 200, so the sound is not restarted.
        unsigned sinceStart = length - static_cast<unsigned>(m_RemainingTime);
        if (looped || sinceStart < static_cast<unsigned>(m_MinStartInterval)) start = false;
    }
    if (start) {
        m_Channel = m_Sound ? m_Sound->PlaySample(volume, pan, pitch, looped) : -1;
        m_Looped = looped;
        m_RemainingTime = m_Sound ? static_cast<int>(m_Sound->GetLengthMs()) : 0;
    }
    ++m_Users;
    return m_Channel;
}

// Play does not store the levels it is given, so this uses those kept by the setters.
void SoundNode::PlayDefault(bool looped) { Play(m_Volume, m_Panning, m_Pitch, looped, false); }

void SoundNode::StopChannel() {
    FSOUND_StopSound(m_Channel);
    // Forgetting the number keeps later setters from addressing the old channel.
    m_Channel = -1;
    m_Paused = false;
}

// Returns true only if this call removed the last user and the library stopped the channel. With 3
// users an unforced stop leaves 2 and returns false; a forced one drops them all.
bool SoundNode::Stop(bool forced) {
    if (!SoundManager::audioAvailable) return false;
    forced = forced || m_ForcedStop;
    if (m_Users < 1) {
        if (!forced) return false;
        m_Users = 0;
    } else {
        m_Users = forced ? 0 : std::max(0, m_Users - 1);
    }
    if (m_Users != 0) return false;
    bool stopped = FSOUND_StopSound(m_Channel);
    m_Channel = -1;
    m_Paused = false;
    return stopped;
}

void SoundNode::Tick(int elapsedMs) {
    if (!SoundManager::audioAvailable) return;
    // The countdown acts only on the tick that crosses zero: 10 ms left and 16 elapsed gives -6,
    // and later ticks skip this block until the next start.
    if (m_RemainingTime > 0) {
        m_RemainingTime -= elapsedMs;
        if (!m_Looped && m_RemainingTime <= 0 && m_Users > 0) {
            m_Users = m_ForcedStop ? 0 : m_Users - 1;
            if (m_Users == 0) StopChannel();
        }
    }
    if (m_ScreenPosPanning) {
        float width = GetGameWindowUnitWidth(nullptr);
        // A width of 0, the answer without a window, would divide by zero, so the panning then
        // stays as it was.
        if (width > 0.0f) SetPanning(GetScreenX() / width);
    }
}

bool SoundNode::SetPaused(bool paused) {
    if (!SoundManager::audioAvailable) return false;
    SetSuspended(paused);
    m_Paused = paused;
    return FSOUND_SetPaused(m_Channel, paused);
}

void SoundNode::SetVolume(float volume) {
    if (!SoundManager::audioAvailable) return;
    m_Volume = volume <= 0.0f ? 0.0f : std::fmin(volume, 1.0f);
    float scale = m_Sound ? m_Sound->GetVolumeScale() : 1.0f;
    // m_Volume stays unscaled for GetVolume. At scale 1, a volume of 0.5 gives 127.5, sent as 127.
    FSOUND_SetVolume(m_Channel, ToByte(scale * m_Volume * 255.0f));
}

void SoundNode::SetPanning(float panning) {
    if (!SoundManager::audioAvailable) return;
    m_Panning = panning <= m_PanMinValue ? m_PanMinValue : std::fmin(panning, m_PanMaxValue);
    float scale = m_Sound ? m_Sound->GetPanScale() : 1.0f;
    // At scale 1, panning -1, 0 and 1 become 1, 128 and 255, so 128 is the centre.
    FSOUND_SetPan(m_Channel, ToByte(scale * m_Panning * 127.0f + 128.0f));
}

void SoundNode::SetPitch(float pitch) {
    if (!SoundManager::audioAvailable) return;
    m_Pitch = pitch <= 0.0001f ? 0.0001f : std::fmin(pitch, 7056.0f);
    if (!m_Sound) return;
    // Used when the library call leaves the frequency unwritten.
    int frequency = 44100;
    FSOUND_Sample_GetDefaults(m_Sound->GetSample(), &frequency, nullptr, nullptr, nullptr);
    FSOUND_SetFrequency(m_Channel,
                        ClampedFrequency(static_cast<double>(m_Sound->GetPitchScale()) * m_Pitch * frequency));
}

void SoundNode::Setup(const LuaVar& description) {
    // Only the sound node's own keys: a sound node made from a description
    // keeps its constructor's node values.
    if (!description.IsTable()) return;
    LuaVar sound = description.Get("sound");
    if (sound.IsString()) {
        utf8string name = sound.ToString();
        LuaVar section = description.Get("section");
        // The resource name is "sound:section", or the sound alone when the section is missing or
        // empty. If the lookup finds nothing, the node keeps its present sound.
        if (section.IsString() && !section.ToString().IsEmpty()) name = name + ":" + section.ToString();
        if (std::shared_ptr<Sound> found = GetSoundResource(nullptr, name)) m_Sound = found;
    }
    auto readInt = [&description](const char* key, int& out) {
        LuaVar value = description.Get(key);
        if (value.IsNumber()) {
            double v = value.ToNumber();
            // Converting a double outside the range of int is undefined, so such values, and NaN,
            // leave the field unchanged.
            if (v > -2147483648.0 && v < 2147483648.0) out = static_cast<int>(v);
        }
    };
    auto readFloat = [&description](const char* key, float& out) {
        LuaVar value = description.Get(key);
        if (value.IsNumber()) out = static_cast<float>(value.ToNumber());
    };
    readInt("panMinX", m_PanMinX);
    readInt("panMaxX", m_PanMaxX);
    readFloat("panMinValue", m_PanMinValue);
    readFloat("panMaxValue", m_PanMaxValue);
}

void SoundNode::RegisterLuaClass(LuaState* state) {
    LuaClassBinder<SoundNode> binder(state, DefineLuaClass<GameNode>(state, "SoundNode", "GameNode"));
    // Volume, panning and pitch go through the clamping setters, so a script's assignment reaches
    // the playing channel at once.
    binder.Property("looped", &SoundNode::IsLooped, &SoundNode::SetLooped)
        .Property("volume", &SoundNode::GetVolume, &SoundNode::SetVolume)
        .Property("panning", &SoundNode::GetPanning, &SoundNode::SetPanning)
        .Property("pitch", &SoundNode::GetPitch, &SoundNode::SetPitch)
        .Property("screenPosPanning", &SoundNode::GetScreenPosPanning, &SoundNode::SetScreenPosPanning)
        .Property("forcedRestart", &SoundNode::GetForcedRestart, &SoundNode::SetForcedRestart)
        .Property("forcedStop", &SoundNode::GetForcedStop, &SoundNode::SetForcedStop)
        .Property("maxUsers", &SoundNode::GetMaxUsers, &SoundNode::SetMaxUsers)
        .Property("minStartInterval", &SoundNode::GetMinStartInterval, &SoundNode::SetMinStartInterval);
}

}  // namespace KX
