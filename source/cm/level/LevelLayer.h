#pragma once
// LevelLayer: one of the level's twelve layers, a plain scriptable sprite
// under which a part of the level hangs (objects, the grid and areas,
// floaters, the HUD, balloons). Cinematics use it as a plain container too.

#include "source/cm/objects/SpriteExt.h"

class LevelLayer : public SpriteExt {
public:
    LevelLayer() = default;
    ~LevelLayer() override;
};
