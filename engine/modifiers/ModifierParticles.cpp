/*
 * Turns the repetition ends of the base fraction modifier into particle effects. The base keeps
 * the clock and calls OnRepeatEnd; each call that finds its emitter builds a fresh effect from the
 * stored library, name, place and scale, so effects of a short interval can play side by side. The
 * two factories set up a single immediate effect and attach the client, leaving it to the caller
 * to queue the modifier.
 */
#include "engine/modifiers/ModifierParticles.h"

#include "engine/framework/GameNode.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/particles/ParticleLibrary.h"

namespace KX {

ModifierParticles::ModifierParticles(const std::shared_ptr<ParticleLibrary>& library, const utf8string& emitterName,
                                     float x, float y, int intervalMs, int repetitions, float scale)
    : ModifierFraction(intervalMs, repetitions, Easing()),
      m_X(x),
      m_Y(y),
      m_Library(library),
      m_EmitterName(emitterName),
      m_Scale(scale) {}

ModifierParticles::~ModifierParticles() = default;

void ModifierParticles::OnRepeatEnd(bool /*last*/) {
    // An effect without its emitter draws nothing and never finishes, so it
    // would stay under the client for good, one more per repetition.
    if (!m_Library || !m_Library->HasEmitter(m_EmitterName)) return;
    // Held by a smart pointer, so an effect that finds no live client is released on return.
    SmartPtr<ParticleEffect> effect(new ParticleEffect(m_Library, m_EmitterName));
    effect->SetLocation(m_X, m_Y);
    effect->SetUniformScale(m_Scale);
    effect->Start();
    if (SmartPtr<GameNode> client = LockClient()) client->AddChild(effect.Get());
}

std::shared_ptr<ModifierParticles> CreateParticlesModifierAt(GameNode* node,
                                                             const std::shared_ptr<ParticleLibrary>& library,
                                                             const utf8string& effectName, float scale) {
    // Interval 0 with one repetition completes the run on the first tick; 0 repetitions would
    // instead mean an endless run.
    auto modifier = std::make_shared<ModifierParticles>(library, effectName, 0.0f, 0.0f, 0, 1, scale);
    modifier->SetClient(node);
    return modifier;
}

std::shared_ptr<ModifierParticles> CreateParticlesModifier(const SmartPtr<GameNode>& client,
                                                           const std::shared_ptr<ParticleLibrary>& library,
                                                           const utf8string& emitterName, float x, float y,
                                                           float scale) {
    auto modifier = std::make_shared<ModifierParticles>(library, emitterName, x, y, 0, 1, scale);
    modifier->SetClient(client.Get());
    return modifier;
}

}  // namespace KX
