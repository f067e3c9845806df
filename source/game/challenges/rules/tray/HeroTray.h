#pragma once
// The tray the tray rules act on: the hero's, looked up afresh each time
// (the level may swap it); null outside a level or without one.

#include "source/game/products/Tray.h"
#include "source/game/shift/level/MazLevel.h"

inline Tray* FindHeroTray() {
    MazLevel* level = MazLevel::GetCurrent();
    return level ? level->FindTrayOfCharacter(nullptr, true) : nullptr;
}
