/*
 * Keeps the tray layer of the hero's animations in step with what she carries. Tick brings
 * m_TrayShown up to date, and CollectAnimationLayers builds the layers from that same flag.
 */
#include "source/game/staff/Hero.h"

#include "engine/script/LuaObject.h"
#include "source/game/products/CarriedTray.h"

Hero::Hero() { BindLuaClass("Hero"); }

Hero::Hero(const Hero& other) : MazCharacter(other), m_TrayShown(other.m_TrayShown) { BindLuaClass("Hero"); }

Hero::~Hero() = default;

KX::SmartPtr<MazCharacter> Hero::Clone() { return KX::SmartPtr<MazCharacter>(new Hero(*this)); }

void Hero::Tick(int elapsedMs) {
    MazCharacter::Tick(elapsedMs);
    CarriedTray::Follow(*this, m_TrayShown);
}

void Hero::CollectAnimationLayers(const KX::utf8string& name, AnimationLayerList& layers) {
    // The base layers are collected first and the tray is added to them.
    MazCharacter::CollectAnimationLayers(name, layers);
    CarriedTray::AppendLayer(*this, m_TrayShown, layers);
}

void Hero::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<MazCharacter>(state, "Hero", "MazCharacter");
}
