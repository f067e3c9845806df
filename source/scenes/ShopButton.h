#pragma once
// ShopButton: the shop's stall on an episode's page of the map, a button
// with a turning coin above it. The coin turns a frame every 100 ms, twice
// as fast while the button is hovered, and stands still while the button is
// disabled. The page makes it in place of its description's shop button.

#include "engine/widgets/Button.h"

class ShopButton : public KX::Button {
public:
    static constexpr int kFrameTimeMs = 100;
    static constexpr float kHoverSpeed = 2.0f;

    ShopButton();
    ~ShopButton() override;

    void Tick(int elapsedMs) override;
    // The coin ("rotating_coin:ui", showing its frame 4) over the stall.
    void AddCoin();
    KX::Sprite* GetCoin() const { return m_Coin.Get(); }

private:
    int m_FrameCountdown = 0;
    int m_FrameTime = kFrameTimeMs;
    float m_HoverSpeed = kHoverSpeed;
    KX::SmartPtr<KX::Sprite> m_Coin;
};
