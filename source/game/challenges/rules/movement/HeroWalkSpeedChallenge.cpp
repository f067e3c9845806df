/*
 * Forces the hero's walking speed through its script table and drops a particle puff along its
 * way. Update handles the speed alone, while OnTravel gathers the walked distance and calls
 * LeavePuff when enough has come together. Each puff is a separate level node with its own timed
 * removal.
 */
#include "source/game/challenges/rules/movement/HeroWalkSpeedChallenge.h"

#include "engine/framework/Application.h"
#include "engine/io/ResourceManager.h"
#include "engine/math/MathUtil.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierObsolete.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/script/LuaVar.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/actors/Character.h"
#include "source/cm/level/Level.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/game/app/MazApp.h"

namespace {

constexpr const char* kPuffLibrary = "effects:particles";
constexpr const char* kPuffEmitter = "click_fix";
constexpr float kPuffScale = 1.7f;
constexpr float kPuffSpeed = 1.4f;
constexpr int kPuffLifeMs = 10000;

}  // namespace

HeroWalkSpeedChallenge::HeroWalkSpeedChallenge() { BindLuaClass("HeroWalkSpeedChallenge"); }

void HeroWalkSpeedChallenge::Setup(const KX::LuaVar& description) {
    Challenge::Setup(description);
    if (!description.IsTable()) return;
    const KX::LuaVar speed = description.Get("walkSpeed");
    // Without a number the header's 600 stands; a fraction is cut off.
    if (speed.IsNumber()) m_WalkSpeed = static_cast<int>(speed.ToNumber());
}

// Set every tick, so the hero keeps the speed whatever the scripts set,
// except while a story moves it.
void HeroWalkSpeedChallenge::Update(int) {
    Level* level = GetCurrentLevel();
    Character* hero = GetLevelHero();
    if (!level || !hero || level->IsInStory()) return;
    hero->GetTable()["walkSpeed"] = m_WalkSpeed;
}

void HeroWalkSpeedChallenge::OnTravel(float distance, KX::utf8string) {
    m_TrailDistance += distance;
    if (m_TrailDistance <= kTrailSpacing) return;
    // Keeps only what is left over after whole spacings, so the next puff comes at the right
    // distance. With 130 gathered and a walk of 200, the sum of 330 gives one puff and leaves 50,
    // although two spacings fit in it.
    m_TrailDistance = KX::FloatModulo(m_TrailDistance, kTrailSpacing);
    LeavePuff();
}

void HeroWalkSpeedChallenge::LeavePuff() {
    Level* level = GetCurrentLevel();
    Character* hero = GetLevelHero();
    if (!level || !hero) return;
    // An empty sprite serves as the carrier: it is placed at the hero's present position and added
    // to the level, not to the hero, so the effect stays behind when the hero walks on.
    KX::SmartPtr<SpriteExt> puff(new SpriteExt());
    puff->SetLocation(hero->GetX(), hero->GetY());
    level->AddNode(KX::SmartPtr<KX::GameNode>(puff.Get()));
    KX::Application* app = GetApp();
    // Without an application or resource manager the effect gets a null library.
    KX::ResourceManager* resources = app ? app->GetResourceManager().get() : nullptr;
    KX::SmartPtr<KX::ParticleEffect> effect(
        new KX::ParticleEffect(resources ? resources->GetParticleLibrary(KX::utf8string(kPuffLibrary)) : nullptr,
                               KX::utf8string(kPuffEmitter)));
    effect->SetUniformScale(kPuffScale);
    effect->SetSpeedMultiplier(kPuffSpeed);
    effect->Start();
    puff->AddChild(effect.Get());
    // The removal is chained behind the delay, so the puff is marked obsolete only after 10000 ms,
    // and the effect, being its child, goes with it.
    if (std::shared_ptr<KX::ModifierGroup> root = GetLevelAnimationRoot())
        root->AtEnd(KX::CreateDelayModifier(kPuffLifeMs))
            ->AtEnd(KX::CreateObsoleteModifier(KX::SmartPtr<KX::GameNode>(puff.Get())));
}

void HeroWalkSpeedChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "HeroWalkSpeedChallenge", "Challenge");
}
