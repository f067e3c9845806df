#pragma once
// StationaryCharacter: a helper character that keeps to its post (the
// cleaner, the entertainer).

#include "source/cm/Character.h"

class StationaryCharacter : public Character {
public:
    StationaryCharacter() = default;
    ~StationaryCharacter() override = default;
};
