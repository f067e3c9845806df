#pragma once
// The shift clock on the HUD: the passed part of its face, the pointer and
// its shadow turned by the share of the shift gone, and the frame's warning
// blink over the last 15 % of the shift, quickening from 1500 ms towards
// 100 ms as the end comes near.

#include <memory>

namespace KX {
class ModifierBlink;
class ModifierGroup;
class Sprite;
}  // namespace KX

class ThresholdSprite;

struct ShiftClockNodes {
    KX::Sprite* frame = nullptr;
    ThresholdSprite* passed = nullptr;
    KX::Sprite* pointer = nullptr;
    KX::Sprite* shadow = nullptr;
};

// Shows level time `timeMs` of a shift lasting `durationMs`. The frame's
// blink is kept in `blink`: made, sped up or dropped; its fades run under
// `root`. Nothing happens without a frame and a pointer.
void UpdateShiftClock(const ShiftClockNodes& nodes, float timeMs, float durationMs,
                      std::shared_ptr<KX::ModifierBlink>& blink, const std::shared_ptr<KX::ModifierGroup>& root);
