#pragma once
// Hero: the player's worker character. While the tray she carries holds
// products, her animations get the layer "tray", so she is drawn carrying it.

#include <cstdint>

#include "engine/core/RefCount.h"
#include "source/game/characters/MazCharacter.h"
#include "source/game/products/CarriedTray.h"

class Hero : public MazCharacter {
public:
    static constexpr int32_t TrayLayer = CarriedTray::LayerWeight;

    Hero();
    Hero(const Hero& other);
    ~Hero() override;

    // Follows the tray's contents, playing the default animation again on a change.
    void Tick(int elapsedMs) override;
    // The tray is left out while the hero is locked or the shift is finishing.
    void CollectAnimationLayers(const KX::utf8string& name, AnimationLayerList& layers) override;
    KX::SmartPtr<MazCharacter> Clone() override;

    // Whether her tray held products at the last tick; kept while no tray carries her.
    bool IsTrayShown() const { return m_TrayShown; }

    class HeroFactory;
    // "Hero" with base "MazCharacter", registering "MazCharacter" first when missing.
    static void RegisterLuaClass(KX::LuaState* state);

private:
    bool m_TrayShown = false;
};

// Registered under "Hero": a hero set up from the description, then laid out.
class Hero::HeroFactory : public KX::FactoryFor<Hero> {};
