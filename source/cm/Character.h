#pragma once
// Character: a level object that walks and animates.

#include "source/cm/Object.h"

class Character : public Object {
public:
    Character() = default;
    ~Character() override = default;
};
