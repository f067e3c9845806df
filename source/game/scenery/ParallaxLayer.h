#pragma once
// ParallaxLayer: one horizontally scrolling band of a parallax background.
// Its picture is shown twice, side by side, so that while the layer moves by
// one period the second copy fills the gap the first leaves; the layer is
// then moved back by that period, which shows as an endless band. The
// parallax object that owns it says how far to move each tick.

#include "engine/core/Factory.h"
#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "engine/widgets/Sprite.h"

class ParallaxLayer : public KX::Sprite {
public:
    ParallaxLayer();
    ~ParallaxLayer() override;

    // The sprite's setup (properties included), then the two copies of the
    // "background" image, the second one `spacing` picture widths along.
    void Setup(const KX::LuaVar& description) override;

    // Moves the layer by elapsedMs × speed × its multiplier / 1000 and brings
    // it back within one period left of 0. True when it wrapped.
    bool Scroll(int elapsedMs, float speed);

    float GetSpeedMultiplier() const { return m_SpeedMultiplier; }
    float GetSpacing() const { return m_Spacing; }
    const KX::KXVector<KX::SmartPtr<KX::Sprite>>& GetBackgrounds() const { return m_Backgrounds; }

    class ParallaxLayerFactory;
    // "ParallaxLayer" with base "Sprite", then speedMultiplier and spacing.
    static void RegisterLuaClass(KX::LuaState* state);

private:
    float m_SpeedMultiplier = 1.0f;
    // In picture widths: where the second copy sits and how far the layer
    // moves before it wraps.
    float m_Spacing = 1.0f;
    KX::KXVector<KX::SmartPtr<KX::Sprite>> m_Backgrounds;
};

// Registered under "ParallaxLayer": a layer set up from the description, then laid out.
class ParallaxLayer::ParallaxLayerFactory : public KX::FactoryFor<ParallaxLayer> {};
