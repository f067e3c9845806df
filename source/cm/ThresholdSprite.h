#pragma once
// ThresholdSprite: a sprite drawn only where its picture passes a threshold
// (the shift clock's passed part).

#include "engine/widgets/Sprite.h"

class ThresholdSprite : public KX::Sprite {
public:
    ThresholdSprite() = default;
    ~ThresholdSprite() override = default;
};
