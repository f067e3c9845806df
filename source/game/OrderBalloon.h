#pragma once
// OrderBalloon: the balloon over a customer group or an object that shows the
// icons of what is wanted, anchored at its bottom centre.

#include <cstdint>
#include <memory>

#include "engine/core/RefCount.h"
#include "engine/widgets/Sprite.h"
#include "source/cm/SpriteExt.h"

class OrderBalloon : public SpriteExt {
public:
    OrderBalloon(int32_t maxSlotsPerRow, int32_t maxIcons) : m_MaxSlotsPerRow(maxSlotsPerRow), m_MaxIcons(maxIcons) {
        SetAnchorKind(7);
    }
    ~OrderBalloon() override = default;

    // One icon showing the image, in place of the icons before.
    void SetContents(const std::shared_ptr<KX::Image>& image) {
        if (m_Icon) m_Icon->SetObsolete(true);
        m_Icon = new KX::Sprite(0.0f, 0.0f, image);
        AddChild(m_Icon.Get());
    }
    // Lays the icons out for that many items; a single icon sits where it is.
    void UpdateLayout(int32_t /*itemCount*/) {}

    int32_t GetMaxSlotsPerRow() const { return m_MaxSlotsPerRow; }
    int32_t GetMaxIcons() const { return m_MaxIcons; }
    KX::Sprite* GetIcon() const { return m_Icon.Get(); }

private:
    int32_t m_MaxSlotsPerRow;
    int32_t m_MaxIcons;
    KX::SmartPtr<KX::Sprite> m_Icon;
};
