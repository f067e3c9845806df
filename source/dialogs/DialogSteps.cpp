/*
 * Wraps the engine's modifiers as ready-made steps: each builder makes one modifier, gives it its
 * node where it has one, and returns it for the caller to chain. FadeMusic and PlaySound act at
 * once, while MusicFade and Sound put those same calls into a function step that runs when the
 * sequence reaches it.
 */
#include "source/dialogs/DialogSteps.h"

#include "engine/framework/Application.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierLocationLine.h"
#include "engine/modifiers/ModifierScale.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/SoundServices.h"
#include "engine/widgets/Sprite.h"

namespace DialogSteps {

void FadeMusic(float volume, int ms) {
    if (KX::SoundManager* sounds = KX::GetSoundManagerOf(KX::Application::GetMain()))
        sounds->SetStreamVolumeTimed(volume, ms);
}

std::shared_ptr<KX::Modifier> MusicFade(float volume, int ms) {
    return KX::CreateFunctionModifier([volume, ms] { FadeMusic(volume, ms); });
}

void PlaySound(const KX::utf8string& name) {
    // Lets cards pass on a sound their description left out, without a resource lookup for an
    // empty name.
    if (name.IsEmpty()) return;
    if (const std::shared_ptr<KX::Sound> sound = KX::GetSoundResource(KX::Application::GetMain(), name))
        sound->PlaySample(1.0f, 0.0f, 1.0f, false);
}

std::shared_ptr<KX::Modifier> Sound(const KX::utf8string& name) {
    // The name is captured by copy, since the step may run after the caller's string has gone; the
    // sound is looked up at that time.
    return KX::CreateFunctionModifier([name] { PlaySound(name); });
}

std::shared_ptr<KX::Modifier> Scale(KX::Sprite* node, float end, int ms, const KX::Easing& easing) {
    return KX::CreateScaleModifier(node, end, ms, false, easing);
}

std::shared_ptr<KX::Modifier> Alpha(KX::Sprite* node, float end, int ms) {
    auto fade = std::make_shared<KX::ModifierAlpha>(end, ms, false, KX::Easing());
    fade->SetClient(node);
    return fade;
}

std::shared_ptr<KX::Modifier> MoveTo(KX::Sprite* node, float x, float y, int ms, const KX::Easing& easing) {
    auto move = std::make_shared<KX::ModifierLocationLine>(x, y, ms, false, easing);
    move->SetClient(node);
    return move;
}

std::shared_ptr<KX::Modifier> MoveXTo(KX::Sprite* node, float x, int ms, const KX::Easing& easing) {
    auto move = std::make_shared<KX::ModifierLocationLine>(x, 0.0f, ms, false, easing);
    // With y switched off, the 0.0f above is just a filler and the node keeps its own height.
    move->setY = false;
    move->SetClient(node);
    return move;
}

std::shared_ptr<KX::Modifier> Wait(int ms) { return std::make_shared<KX::ModifierDelay>(ms); }

}  // namespace DialogSteps
