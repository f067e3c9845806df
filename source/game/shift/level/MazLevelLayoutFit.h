#pragma once
// How the level's 2427-unit design width sits in a window of a given unit
// size: unscaled and centred on ordinary screens, 2048 units shown on ones
// narrower than 4:3, and scaled up on wide ones so that either the whole
// width fills the window or the bottom band of the design is cut.

#include <optional>

#include "engine/math/Point_t.h"

struct LevelLayoutFit {
    // The level's uniform scale and its inverse.
    float scale = 1.0f;
    float inverseScale = 1.0f;
    // The level's position in the window.
    KX::Point_t<float> offset{0.0f, 0.0f};
    // The part of the level the window shows, in level units.
    KX::Point_t<float> visibleSize{0.0f, 0.0f};
};

// Empty for a window without a positive unit width and height.
std::optional<LevelLayoutFit> FitLevelToWindow(float unitWidth, float unitHeight);
