#pragma once
// The checkout the level is collecting while it tells the challenge of it:
// the rules read and change its payments before their floaters are built.

#include "source/game/scoring/Checkout.h"
#include "source/game/shift/level/MazLevel.h"

inline Checkout* CollectedCheckout() {
    MazLevel* level = MazLevel::GetCurrent();
    return level ? level->GetCurrentCheckout() : nullptr;
}
