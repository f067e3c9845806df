#pragma once
// TriggerSystem: the level's timed schedule of triggers, a sprite of the
// level's system layer.

#include "source/cm/SpriteExt.h"

class TriggerSystem : public SpriteExt {
public:
    TriggerSystem() = default;
    ~TriggerSystem() override = default;

    // Milliseconds from the start of the level to its latest trigger.
    virtual int GetTotalTime() const { return 0; }
};
