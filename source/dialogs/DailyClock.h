#pragma once
// DailyClock: the daily challenge's countdown as the map and the daily card
// both show it: the time left as hours, minutes and seconds of two digits,
// the big hand and the ring at the part of the window gone by, and the
// little hand going round once a minute. Any node may be missing.
//
// Time left below nothing reads as none; an empty window has no time gone by.

#include "engine/core/RefCount.h"

namespace KX {
class Label;
class Sprite;
}  // namespace KX
class ThresholdSprite;

struct DailyClock {
    KX::SmartPtr<KX::Label> hours;
    KX::SmartPtr<KX::Label> minutes;
    KX::SmartPtr<KX::Label> seconds;
    KX::SmartPtr<KX::Sprite> pointer;
    KX::SmartPtr<KX::Sprite> pointerLittle;
    KX::SmartPtr<ThresholdSprite> passedRing;

    void Show(long long windowMs, long long leftMs) const;
};
