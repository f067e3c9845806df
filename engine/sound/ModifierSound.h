#pragma once
// An animation modifier that plays a sound when its chain reaches it, either
// through a sample of its own or through a sound node, and can wait for the
// sound's end before the chain goes on. Mode bit 0 loops, bit 1 waits; mode 3
// (looped and waiting) never finishes by itself.

#include <memory>

#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/modifiers/Modifier.h"

namespace KX {

class Sound;
class SoundNode;

class ModifierSound : public Modifier {
public:
    static constexpr int kModeLoop = 1;
    static constexpr int kModeWait = 2;

    ModifierSound(const std::shared_ptr<Sound>& sound, float volume, float pan, float pitch, const int& mode);
    // Looks the sound up by resource name; no sound when none has the name.
    ModifierSound(const utf8string& soundName, float volume, float pan, float pitch, const int& mode);
    ~ModifierSound() override;

    int Tick(int ms) override;
    void SetDone(bool done) override;
    void Finish() override;
    virtual void SetSoundNode(const SmartPtr<SoundNode>& node);

    const std::shared_ptr<Sound>& GetSound() const { return m_Sound; }
    const SmartPtr<SoundNode>& GetSoundNode() const { return m_SoundNode; }
    bool HasPlayed() const { return m_Played; }
    int GetRemainingTime() const { return m_RemainingTime; }
    int GetMode() const { return m_Mode; }

private:
    void PlayNow();
    bool IsNeverEnding() const { return m_Mode == (kModeLoop | kModeWait); }

    SmartPtr<SoundNode> m_SoundNode;
    std::shared_ptr<Sound> m_Sound;
    float m_Volume;
    float m_Pitch;
    float m_Pan;
    int m_Mode;
    bool m_Played = false;
    int m_RemainingTime = 0;
};

// Plays the sound once when the chain reaches it; an empty sound plays nothing
// and the chain goes on.
std::shared_ptr<ModifierSound> CreateSoundModifier(const std::shared_ptr<Sound>& sound, float volume, float pan,
                                                   float pitch);

}  // namespace KX
