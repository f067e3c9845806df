#pragma once
// The node that shows one emitter of a particle library in the node tree. It
// is a sprite (placed, scaled, coloured and animated like one, and it may show
// an image of its own); on top of that it runs one emitter instance of the
// kit, advances it every tick by the node's time times a speed factor, moves
// the point where new particles appear, draws the particles through the
// particle device in the node's own coordinates, and finishes once the
// emitter has been empty for longer than the idle limit: a looping effect
// then starts over, any other drops its emitter, fires "onFinished" and, by
// default, leaves the tree.

#include <functional>
#include <memory>

#include "engine/core/utf8string.h"
#include "engine/math/Point_t.h"
#include "engine/particles/kit/PyroParticles.h"
#include "engine/widgets/Sprite.h"

namespace KX {

class GameNode;
class Graphics;
class LuaState;
class LuaVar;
class ParticleLibrary;

class ParticleEffect : public Sprite {
public:
    // Long steps and jumps of the emitter point are split into sub-steps.
    static constexpr float kLongStep = 0.04f;
    static constexpr float kSubStep = 0.01f;
    static constexpr float kJumpDistance = 8.0f;

    // With a library: its first emitter. None of the constructors starts it.
    explicit ParticleEffect(const std::shared_ptr<ParticleLibrary>& library = nullptr);
    // The named emitter, when the library has it.
    ParticleEffect(const std::shared_ptr<ParticleLibrary>& library, const utf8string& emitterName);
    ParticleEffect(const std::shared_ptr<ParticleLibrary>& library, int emitterIndex);
    ~ParticleEffect() override;

    // --- the node ---
    void Render(Graphics& graphics) override;
    void SetX(float x) override;
    void SetY(float y) override;
    void Tick(int elapsedMs) override;
    void Setup(const LuaVar& description) override;
    // The node's text, " Num:", the live particle count and "; ".
    utf8string ToString() const override;

    // --- playing ---
    // (Re)starts the emitter from scratch, pre-run by the time offset.
    void Start();
    // Drops the emitter and its particles; no event, the node stays.
    void ReleaseEmitter();
    // Advances the running emitter by ms (times the speed) and adds as much to
    // the time offset, also when nothing runs.
    void AdvanceTime(int milliseconds);
    // Advances the running emitter by seconds of effect time.
    void AdvanceEmitter(float seconds);

    // Take effect at the next Start; ignored when the library lacks the emitter.
    void SetEmitterName(const utf8string& name);
    void SetEmitterIndex(int index);
    const utf8string& GetEmitterName() const { return m_EmitterName; }

    bool IsEmitterEnabled() const { return m_EmitterEnabled; }
    void SetEmitterEnabled(bool enabled) { m_EmitterEnabled = enabled; }
    bool GetRemoveWhenFinished() const { return m_RemoveWhenFinished; }
    void SetRemoveWhenFinished(bool remove) { m_RemoveWhenFinished = remove; }
    bool GetLoop() const { return m_Loop; }
    void SetLoop(bool loop) { m_Loop = loop; }
    float GetSpeedMultiplier() const { return m_SpeedMultiplier; }
    void SetSpeedMultiplier(float speed) { m_SpeedMultiplier = speed; }
    // Whole milliseconds, truncated; negative: never finishes on its own.
    int GetMaxIdleTime() const;
    void SetMaxIdleTime(int milliseconds);
    void SetNeverMaxIdleTime() { m_MaxIdleTime = -1.0f; }
    bool IsPlaying() const { return m_Playing; }

    // The point in the effect's own space where new particles appear.
    const Pointf& GetEmitterPosition() const { return m_EmitterPosition; }
    void SetEmitterPosition(const Pointf& position) { m_EmitterPosition = position; }

    const std::shared_ptr<PyroParticles::IPyroParticleEmitter>& GetEmitter() const { return m_Emitter; }
    const std::shared_ptr<ParticleLibrary>& GetLibrary() const { return m_Library; }
    float GetTimeOffset() const { return m_TimeOffset; }
    float GetElapsedTime() const { return m_ElapsedTime; }

    static void RegisterLuaClass(LuaState* state);

    // How setups find a library by its resource name ("effects:particles"):
    // the application points it at its resource manager's
    // GetParticleLibrary. Unset, no name gives a library.
    using LibraryFinder = std::function<std::shared_ptr<ParticleLibrary>(const utf8string&)>;
    static void SetLibraryFinder(LibraryFinder finder);

    class ParticleEffectFactory;

private:
    // Replaces the library; a running emitter of the old one goes first, as
    // it refers to the old library's data.
    void SetLibrary(const std::shared_ptr<ParticleLibrary>& library);
    void MoveAndUpdate(float x, float y, float step);
    // Idle longer than allowed: loop or finish.
    void CheckFinished();

    std::shared_ptr<PyroParticles::IPyroParticleEmitter> m_Emitter;
    std::shared_ptr<ParticleLibrary> m_Library;
    utf8string m_EmitterName;
    bool m_Playing = false;
    bool m_EmitterEnabled = true;
    bool m_RemoveWhenFinished = true;
    bool m_Loop = false;
    float m_TimeOffset = 0.0f;
    float m_ElapsedTime = 0.0f;
    float m_LastActiveTime = -1.0f;
    float m_MaxIdleTime = 0.1f;
    float m_SpeedMultiplier = 1.0f;
    Pointf m_EmitterPosition{0.0f, 0.0f};
    Pointf m_PreviousEmitterPosition{0.0f, 0.0f};
    bool m_ResetPreviousPosition = true;
};

// Made by the object factory as "ParticleEffect": no library until its setup.
class ParticleEffect::ParticleEffectFactory : public FactoryFor<ParticleEffect> {};

// For follow modifiers whose client is an effect: moves the effect's emitter
// point instead of the node. Any other node is left alone.
void SetParticleEmitterPosition(GameNode* node, float x, float y, bool setX, bool setY);

}  // namespace KX
