/*
 * Turns a coin picture on a button frame by frame while the button is enabled, at a separate speed
 * under the pointer; without AddCoin the timing runs but shows nothing.
 */
#include "source/scenes/ShopButton.h"

#include "engine/math/AnchorPoint.h"
#include "engine/widgets/WidgetServices.h"

ShopButton::ShopButton() : KX::Button(0.0f, 0.0f, nullptr) { SetAnchorKind(KX::AnchorPoint::Center); }

ShopButton::~ShopButton() { m_Coin = nullptr; }

void ShopButton::AddCoin() {
    m_Coin = KX::SmartPtr<KX::Sprite>(new KX::Sprite(-48.0f, -159.5f, nullptr));
    m_Coin->SetImage(KX::GetImageResource(KX::utf8string("rotating_coin:ui")));
    m_Coin->SetFrame(4);
    AddChild(m_Coin.Get());
    SetHighlightOverAlpha(0.5f);
}

void ShopButton::Tick(int elapsedMs) {
    if (IsEnabled()) {
        const bool hovered = (GetState() & kHighlight) != 0;
        m_FrameCountdown -= hovered ? static_cast<int>(static_cast<float>(elapsedMs) * m_HoverSpeed) : elapsedMs;
        if (m_FrameCountdown < 0) {
            if (m_Coin) {
                const int next = m_Coin->GetFrame() + 1;
                m_Coin->SetFrame(next >= m_Coin->GetFrameCount() ? 0 : next);
            }
            // Adding the frame time keeps the overshoot: at -5 with a frame time of 40, the next
            // wait is 35.
            m_FrameCountdown += m_FrameTime;
        }
    }
    KX::Button::Tick(elapsedMs);
}
