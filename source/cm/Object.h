#pragma once
// Object: a clickable level sprite that characters work at.

#include "source/cm/SpriteExt.h"
#include "source/cm/Target.h"

class Object : public SpriteExt {
public:
    Object() = default;
    ~Object() override = default;

    // Where a character stands to work at the object.
    virtual Target GetTarget() const { return Target(GetWorldPosition()); }
};
