#pragma once
// KX::ModifierParticles: a fraction modifier that starts a particle effect on
// its client at the end of every repetition: with interval t and n
// repetitions, n effects at t, 2t, ... nt ms, then it ends; with 0 or fewer
// repetitions one every t ms until it is finished or cancelled; with an
// interval of 0 one effect in the tick it is reached, ending there.

#include <memory>

#include "engine/core/utf8string.h"
#include "engine/modifiers/ModifierFraction.h"

namespace KX {

class GameNode;
class ParticleLibrary;

class ModifierParticles : public ModifierFraction {
public:
    // The effect is placed at (x, y) in the client with a uniform scale.
    ModifierParticles(const std::shared_ptr<ParticleLibrary>& library, const utf8string& emitterName, float x, float y,
                      int intervalMs, int repetitions, float scale);
    ~ModifierParticles() override;

    // Makes, places and starts an effect and adds it as the client's last
    // child; without a live client the effect is dropped, and without the
    // emitter in the library none is made.
    void OnRepeatEnd(bool last) override;

    float GetX() const { return m_X; }
    float GetY() const { return m_Y; }
    const std::shared_ptr<ParticleLibrary>& GetLibrary() const { return m_Library; }
    const utf8string& GetEmitterName() const { return m_EmitterName; }
    float GetScale() const { return m_Scale; }

private:
    float m_X;
    float m_Y;
    std::shared_ptr<ParticleLibrary> m_Library;
    utf8string m_EmitterName;
    float m_Scale;
};

// One effect of the library, played at (0, 0) in the node at the given
// uniform scale in the tick the modifier is reached; unqueued.
std::shared_ptr<ModifierParticles> CreateParticlesModifierAt(GameNode* node,
                                                             const std::shared_ptr<ParticleLibrary>& library,
                                                             const utf8string& effectName, float scale);

// One effect of the library's emitter at (x, y) in the client at the given
// uniform scale, started in the tick the modifier is reached; unqueued.
std::shared_ptr<ModifierParticles> CreateParticlesModifier(const SmartPtr<GameNode>& client,
                                                           const std::shared_ptr<ParticleLibrary>& library,
                                                           const utf8string& emitterName, float x, float y,
                                                           float scale);

}  // namespace KX
