#pragma once
// Station: a level object that holds characters.

#include "source/cm/Object.h"

class Station : public Object {
public:
    Station() = default;
    ~Station() override = default;
};
