/*
 * Adds a tray layer to the hero's animation while the hero's tray holds products. Tick compares
 * the tray with m_TrayShown and replays the default animation on a change, which leads to
 * CollectAnimationLayers, where the layer is added.
 */
#include "source/game/Hero.h"

#include "engine/script/LuaObject.h"
#include "source/game/Tray.h"
#include "source/game/mazlevel/MazLevel.h"

namespace {

const KX::utf8string kTrayLayer("tray");

}  // namespace

Hero::Hero() { BindLuaClass("Hero"); }

Hero::Hero(const Hero& other) : MazCharacter(other), m_TrayShown(other.m_TrayShown) { BindLuaClass("Hero"); }

Hero::~Hero() = default;

KX::SmartPtr<MazCharacter> Hero::Clone() { return KX::SmartPtr<MazCharacter>(new Hero(*this)); }

void Hero::Tick(int elapsedMs) {
    MazCharacter::Tick(elapsedMs);
    auto* level = dynamic_cast<MazLevel*>(GetCurrentLevel());
    Tray* tray = level ? level->FindTrayOfCharacter(this, true) : nullptr;
    if (!tray) return;
    const bool shown = !tray->GetProducts().IsEmpty();
    // Without this check the default animation would be started again on every tick.
    if (shown == m_TrayShown) return;
    m_TrayShown = shown;
    // The layers are collected when an animation is played.
    PlayDefaultAnimation();
}

void Hero::CollectAnimationLayers(const KX::utf8string& name, AnimationLayerList& layers) {
    MazCharacter::CollectAnimationLayers(name, layers);
    // Being locked or a finishing shift leaves the layer out without touching m_TrayShown, so it
    // can return the next time layers are collected.
    if (!m_TrayShown || IsLocked()) return;
    auto* level = dynamic_cast<MazLevel*>(GetCurrentLevel());
    if (level && !level->IsShiftFinishing()) layers.layers.PushBack(AnimationLayer{kTrayLayer, TrayLayer});
}

void Hero::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<MazCharacter>(state, "Hero", "MazCharacter");
}
