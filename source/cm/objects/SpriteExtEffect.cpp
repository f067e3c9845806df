// The particle effect a level sprite carries as its child: made from a
// library name or a description, then started, stopped, moved and enabled
// by scripts.

#include "engine/core/NumberFormat.h"
#include "engine/core/ObjectFactory.h"
#include "engine/framework/Application.h"
#include "engine/io/ResourceManager.h"
#include "engine/particles/ParticleEffect.h"
#include "source/cm/level/GameApp.h"
#include "source/cm/objects/SpriteExt.h"

namespace {

// The effect of a library resource, with the emitter the description
// chooses (an index before a name); empty without that library.
KX::SmartPtr<KX::ParticleEffect> EffectOfLibrary(const KX::utf8string& library, const KX::LuaVar& description) {
    // Everything beyond the library name is read only from a table, so a plain string gives that
    // library without a chosen emitter.
    const bool isTable = description.IsTable();
    KX::utf8string name = library;
    const KX::LuaVar section = isTable ? description.Get("section") : KX::LuaVar();
    // A library "fire" with the section "big" is looked up as "fire:big"; without a string section
    // the name stays "fire".
    if (section.IsString()) name = name + ":" + section.ToString();

    KX::Application* app = GetApp();
    KX::ResourceManager* resources = app ? app->GetResourceManager().get() : nullptr;
    const std::shared_ptr<KX::ParticleLibrary> found = resources ? resources->GetParticleLibrary(name) : nullptr;
    if (!found) return nullptr;

    using Effect = KX::SmartPtr<KX::ParticleEffect>;
    const KX::LuaVar index = isTable ? description.Get("effectIdx") : KX::LuaVar();
    // A number wins even when effectName is present too, and its fraction is dropped: 2.9 picks
    // index 2.
    if (index.IsNumber()) return Effect(new KX::ParticleEffect(found, KX::TruncateToInt(index.ToNumber())));
    const KX::LuaVar emitter = isTable ? description.Get("effectName") : KX::LuaVar();
    if (emitter.IsString() && !emitter.ToString().IsEmpty())
        return Effect(new KX::ParticleEffect(found, emitter.ToString()));
    return Effect(new KX::ParticleEffect(found));
}

KX::SmartPtr<KX::ParticleEffect> EffectOfDescription(const KX::LuaVar& description) {
    KX::Application* app = GetApp();
    if (!app || !app->GetObjectFactory()) return nullptr;
    return KX::SmartPtrCast<KX::ParticleEffect>(app->GetObjectFactory()->CreateObjectFromDescription(description));
}

}  // namespace

// Replaces the effect as a whole. The old one goes before the new source is read, so a value that
// yields no effect, such as nil or an unknown library, simply clears it.
void SpriteExt::SetEffect(const KX::LuaVar& value) {
    if (m_Effect) {
        // The effect is also a child of the sprite, so dropping m_Effect alone would not take it
        // out of the tree; it has to be marked first, while the pointer still reaches it.
        m_Effect->SetObsolete(true);
        m_Effect = nullptr;
    }
    const bool isTable = value.IsTable();
    KX::LuaVar effectSource = value;
    if (isTable) {
        const KX::LuaVar library = value.Get("effect");
        // Only a string under "effect" counts; otherwise "effectId" decides, and it may be a
        // library name or a whole object description.
        effectSource = library.IsString() ? library : value.Get("effectId");
    }
    if (effectSource.IsString())
        m_Effect = EffectOfLibrary(effectSource.ToString(), value);
    else if (effectSource.IsTable())
        m_Effect = EffectOfDescription(effectSource);
    if (!m_Effect) return;

    bool removeOnFinish = false;
    if (isTable) {
        const KX::LuaVar autoPlay = value.Get("effectAutoPlay");
        const KX::LuaVar remove = value.Get("effectRemoveOnFinish");
        if (remove.IsBoolean()) removeOnFinish = remove.ToBoolean();
        KX::LuaVar initialTime = value.Get("initialTime");
        if (!initialTime.IsNumber()) initialTime = value.Get("effectInitialTime");
        // The time is advanced before Start below, and "initialTime" is preferred to
        // "effectInitialTime".
        if (initialTime.IsNumber()) m_Effect->AdvanceTime(KX::TruncateToInt(initialTime.ToNumber()));
        const KX::LuaVar position = value.Get("effectPos");
        if (position.IsTable()) {
            KX::Pointf point;
            position.ToPoint(point);
            SetEffectPosition(point);
        }
        // A missing effectAutoPlay means true: only an explicit false leaves the effect attached
        // but not started.
        if (!autoPlay.IsBoolean() || autoPlay.ToBoolean()) m_Effect->Start();
    } else {
        m_Effect->Start();
    }
    m_Effect->SetRemoveWhenFinished(removeOnFinish);
    AddChild(m_Effect.Get());
}

void SpriteExt::SetEffectPosition(const KX::Pointf& position) {
    if (!m_Effect) return;
    m_Effect->SetX(position.x);
    m_Effect->SetY(position.y);
}

void SpriteExt::SetEffectEnabled(bool enabled) {
    if (!m_Effect) return;
    if (enabled && !m_Effect->IsPlaying()) m_Effect->Start();
    // An effect that has lost its parent is attached again, even when the call disables it.
    if (!m_Effect->GetParent()) AddChild(m_Effect.Get());
    m_Effect->SetEmitterEnabled(enabled);
}

void SpriteExt::StartEffect() {
    if (m_Effect) m_Effect->Start();
}

void SpriteExt::StopEffect() {
    // m_Effect is kept, so StartEffect can start the same effect again later.
    if (m_Effect) m_Effect->ReleaseEmitter();
}
