#pragma once
// MoodModifier: a level object that changes how fast patients lose mood.

#include "source/cm/Object.h"

class MoodModifier : public Object {
public:
    MoodModifier() = default;
    ~MoodModifier() override = default;
};
