/*
 * Plays a sound as one step of a modifier chain. The first Tick starts it through PlayNow, and
 * m_Played keeps it from starting twice. Waiting modifiers then count m_RemainingTime down, while
 * the others finish within the same tick. Finish may also come first, and then it does the playing
 * itself.
 */
#include "engine/sound/ModifierSound.h"

#include "engine/sound/Sound.h"
#include "engine/sound/SoundNode.h"
#include "engine/sound/SoundServices.h"

namespace KX {

ModifierSound::ModifierSound(const std::shared_ptr<Sound>& sound, float volume, float pan, float pitch, const int& mode)
    : m_Sound(sound), m_Volume(volume), m_Pitch(pitch), m_Pan(pan), m_Mode(mode) {}

ModifierSound::ModifierSound(const utf8string& soundName, float volume, float pan, float pitch, const int& mode)
    : ModifierSound(GetSoundResource(nullptr, soundName), volume, pan, pitch, mode) {}

ModifierSound::~ModifierSound() {
    // A loop that never ends by itself would otherwise play on after the modifier is gone.
    if (m_SoundNode && IsNeverEnding()) m_SoundNode->Stop(true);
    m_Sound.reset();
    m_SoundNode = nullptr;
}

void ModifierSound::PlayNow() {
    if (m_Played) return;
    bool loop = (m_Mode & kModeLoop) != 0;
    // A sample of its own wins over a sound node when both are set.
    if (m_Sound) {
        m_Sound->PlaySample(m_Volume, m_Pan, m_Pitch, loop);
        m_RemainingTime = static_cast<int>(m_Sound->GetLengthMs());
        m_Played = true;
    } else if (m_SoundNode) {
        m_SoundNode->Stop(false);
        m_SoundNode->Play(m_Volume, m_Pan, m_Pitch, loop, false);
        const std::shared_ptr<Sound>& sound = m_SoundNode->GetSound();
        m_RemainingTime = sound ? static_cast<int>(sound->GetLengthMs()) : 0;
        m_Played = true;
    } else {
        Finish();  // nothing to play: the modifier ends at once
    }
}

int ModifierSound::Tick(int ms) {
    PlayNow();
    if (IsNeverEnding()) return -1;
    if (m_Mode & kModeWait) {
        m_RemainingTime -= ms;
        // With 30 ms left and a tick of 50 the count becomes -20, and the 20 unused ms are
        // returned.
        if (m_RemainingTime > 0) return -1;
        Finish();
        return -m_RemainingTime;
    }
    Finish();
    return ms;
}

void ModifierSound::Finish() {
    if (IsFinishedBit()) return;
    // Set before PlayNow, which calls Finish again when there is nothing to play.
    SetFinishedBit();
    // A modifier finished before its first tick (a skipped sequence) still
    // plays its sound once.
    PlayNow();
}

void ModifierSound::SetDone(bool done) {
    if (done && m_SoundNode && IsNeverEnding()) m_SoundNode->Stop(true);
    Modifier::SetDone(done);
}

void ModifierSound::SetSoundNode(const SmartPtr<SoundNode>& node) {
    m_SoundNode = node;
    if (node)
        SetClient(node.Get());
    else
        ClearClient();
}

std::shared_ptr<ModifierSound> CreateSoundModifier(const std::shared_ptr<Sound>& sound, float volume, float pan,
                                                   float pitch) {
    return std::make_shared<ModifierSound>(sound, volume, pan, pitch, 0);
}

}  // namespace KX
