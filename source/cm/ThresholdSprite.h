#pragma once
// ThresholdSprite: a sprite drawn only where its picture passes a threshold
// (the shift clock's passed part).

#include "engine/widgets/Sprite.h"

class ThresholdSprite : public KX::Sprite {
public:
    ThresholdSprite() = default;
    ~ThresholdSprite() override = default;

    // The share of the picture shown, kept within 0 to 1.
    void SetProgress(float fraction) { m_Progress = fraction < 0.0f ? 0.0f : (fraction > 1.0f ? 1.0f : fraction); }
    float GetProgress() const { return m_Progress; }

private:
    float m_Progress = 0.0f;
};
