#pragma once
// OnRailsWaypoint: a named point of the rails that scenery objects move on.

#include "source/cm/SpriteExt.h"

class OnRailsWaypoint : public SpriteExt {
public:
    OnRailsWaypoint() = default;
    ~OnRailsWaypoint() override = default;
};
