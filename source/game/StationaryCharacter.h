#pragma once
// StationaryCharacter: a helper character that keeps to its post (the
// cleaner, the entertainer).

#include "source/cm/Character.h"

class StationaryCharacter : public Character {
public:
    StationaryCharacter() = default;
    ~StationaryCharacter() override = default;

    // Off once it leaves its post for the end of the shift.
    bool IsStationaryActive() const { return m_StationaryActive; }
    void SetStationaryActive(bool active) { m_StationaryActive = active; }

private:
    bool m_StationaryActive = true;
};
