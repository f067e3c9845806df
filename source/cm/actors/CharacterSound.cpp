// The character's looping sound: its pitch follows the walk speed and the
// height on screen, its pan the screen x, and its presence fades out at the
// edges of the fixed 1024 x 768 play area.

#include "source/cm/actors/Character.h"

#include <algorithm>

#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/sound/SoundNode.h"

namespace {

// Level coordinates stay those of the 1024 x 768 play area on any window.
constexpr float kPlayWidth = 1024.0f;
constexpr float kPlayHeight = 768.0f;
// Full presence from this far inside an edge, none this far outside it.
constexpr float kPresenceInset = 30.0f;
constexpr float kPresenceOutset = 60.0f;

float Clamp01(float value) { return std::min(1.0f, std::max(0.0f, value)); }

// The window's size in game units; the play area when there is no window.
KX::Pointf UnitSize() {
    KX::Application* app = KX::Application::GetMain();
    const auto& window = app ? app->GetGameWindow() : nullptr;
    if (window && window->GetUnitWidth() > 0.0f && window->GetUnitHeight() > 0.0f) {
        return KX::Pointf(window->GetUnitWidth(), window->GetUnitHeight());
    }
    return KX::Pointf(kPlayWidth, kPlayHeight);
}

// 1 inside [low + inset, high - inset], falling to 0 at the outset beyond.
float EdgeFade(float value, float low, float high) {
    const float span = kPresenceInset + kPresenceOutset;
    return Clamp01((value - low + kPresenceOutset) / span) * Clamp01((high + kPresenceOutset - value) / span);
}

}  // namespace

void Character::Tick(int elapsedMs) {
    Object::Tick(elapsedMs);
    if (m_LoopSound) UpdateLoopSound();
}

void Character::UpdateLoopSound() {
    const KX::Pointf unit = UnitSize();
    const float y = GetY();
    const float speedTerm = 0.9f + (1.2f - 0.9f) * (GetWalkSpeed() - 100.0f) / 500.0f;
    const float heightTerm = 0.9f + (1.3f - 0.9f) * Clamp01((unit.y - y) / unit.y);
    m_LoopSound->SetPitch(m_LoopPitchFactor * speedTerm * heightTerm);
    m_LoopSound->SetPanning(-0.85f + 1.7f * Clamp01(GetScreenX() / unit.x));
    m_ScreenPresence = EdgeFade(GetX(), 0.0f, kPlayWidth) * EdgeFade(y, 0.0f, kPlayHeight);
}

void Character::SetLoopSound(const KX::SmartPtr<KX::SoundNode>& sound) {
    if (sound == m_LoopSound) return;
    ReleaseLoopSound();
    m_LoopSound = sound;
}

void Character::ResumeLoopSound() {
    if (m_LoopSound) m_LoopSound->SetPaused(false);
}

void Character::PauseLoopSound(bool release) {
    if (!m_LoopSound) return;
    if (release) {
        ReleaseLoopSound();
    } else {
        m_LoopSound->SetPaused(true);
    }
}

void Character::ReleaseLoopSound() {
    if (!m_LoopSound) return;
    m_LoopSound->Stop(true);
    m_LoopSound->SetObsolete(true);
    m_LoopSound = nullptr;
}
