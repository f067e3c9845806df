#pragma once
// BiggerButton: a button that a finger or a hurried mouse hits more easily:
// its hit area is its picture's bounds grown by 40 units on every side. The
// carousel's arrows are made of it.

#include "engine/widgets/Button.h"

class BiggerButton : public KX::Button {
public:
    static constexpr float kHitMargin = 40.0f;

    BiggerButton();

    // The point (on the screen) inside the picture's bounds grown by the
    // margin; a negative width or height grows its side the other way.
    bool IsInside(float x, float y) override;
};
