#pragma once
// A headless shift controller for the game's benchmarks: its layers, its
// game and top layers and its task system, hung under the world's root and
// known to scripts as `level`.

#include "source/cm/LevelLayer.h"
#include "source/game/mazlevel/MazLevel.h"
#include "tests/source/cm/LevelTestSupport.h"

namespace bench {

inline MazLevel* StartShiftLevel(LevelTest::LevelWorld& world) {
    auto* shift = new MazLevel();
    world.Root()->AddChild(shift);
    shift->CreateLayers(Level::kLayerCount);
    shift->SetGameLayer(shift->GetLayer(0));
    shift->SetTopLayer(shift->GetLayer(8));
    shift->CreateTaskSystem();
    world.State()->GetGlobals()["level"] = shift->GetTable();
    return shift;
}

}  // namespace bench
