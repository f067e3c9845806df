// The sprite's samples: one-shot samples by resource name, the looping sample
// a sprite owns, and the stereo pan of a sample played at a sprite.

#include "engine/framework/Application.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundServices.h"
#include "source/cm/level/GameApp.h"
#include "source/cm/objects/SpriteExt.h"

namespace {

// The application when it can play samples at all: it has its resources and
// a sound manager.
KX::Application* SoundApplication() {
    KX::Application* app = GetApp();
    if (!app || !app->GetResourceManager() || !KX::GetSoundManagerOf(app)) return nullptr;
    return app;
}

}  // namespace

void PlaySampleByName(const KX::utf8string& name, float volume, float pan, float pitch) {
    KX::Application* app = SoundApplication();
    if (!app) return;
    if (std::shared_ptr<KX::Sound> sound = KX::GetSoundResource(app, name))
        sound->PlaySample(volume, pan, pitch, false);
}

float SpritePan(KX::GameNode* node) {
    if (!node) return 0.0f;
    const float width = KX::GetGameWindowUnitWidth(GetApp());
    // Without a window there is no screen to place the sound on.
    if (!(width > 0.0f)) return 0.0f;
    float across = node->GetScreenX() / width;
    if (!(across > 0.0f)) across = 0.0f;
    if (across > 1.0f) across = 1.0f;
    return across * 0.85f * 2.0f - 0.85f;
}

// A sample restarts and stops its loops by name. Under the sample's name
// alone, a second table cleaning or patient eating to the same sample would
// cut the first one's loop short, and the first to finish would silence the
// other; so the name also says whose loop it is. A sprite stops its loop
// before it is freed, so an address used again names no loop still playing.
KX::utf8string SpriteExt::GetLoopSampleKey() const {
    return m_LoopSampleName + KX::utf8string::Format("@%p", static_cast<const void*>(this));
}

void SpriteExt::LoopSample(const KX::utf8string& name, float volume, float pan, float pitch) {
    KX::Application* app = SoundApplication();
    if (!app) return;
    StopLoopSample();
    if (std::shared_ptr<KX::Sound> sound = KX::GetSoundResource(app, name)) {
        m_LoopSampleName = name;
        sound->PlayLoop(GetLoopSampleKey(), volume, pan, pitch);
    }
}

void SpriteExt::StopLoopSample() {
    KX::Application* app = SoundApplication();
    if (!app || m_LoopSampleName.IsEmpty()) return;
    if (std::shared_ptr<KX::Sound> sound = KX::GetSoundResource(app, m_LoopSampleName))
        sound->StopLoop(GetLoopSampleKey());
    m_LoopSampleName = KX::utf8string();
}
