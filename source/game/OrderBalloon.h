#pragma once
// OrderBalloon: the balloon above an object that shows what its order still
// expects, one slot per item.

#include "source/cm/SpriteExt.h"

class OrderBalloon : public SpriteExt {
public:
    OrderBalloon(int horizontalSlotCount, int maxSlotCount)
        : m_HorizontalSlotCount(horizontalSlotCount), m_MaxSlotCount(maxSlotCount) {}
    ~OrderBalloon() override = default;

    // Sizes and lays the balloon out for that many slots.
    void UpdateLayout(int slotCount) { m_SlotCount = slotCount; }

    int GetSlotCount() const { return m_SlotCount; }
    int GetHorizontalSlotCount() const { return m_HorizontalSlotCount; }
    int GetMaxSlotCount() const { return m_MaxSlotCount; }

private:
    int m_HorizontalSlotCount;
    int m_MaxSlotCount;
    int m_SlotCount = 0;
};
