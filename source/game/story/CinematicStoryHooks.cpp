/*
 * Registers the callback that sets hasSkipStory on the current level; without a MazLevel it does
 * nothing.
 */
#include "source/game/story/CinematicStoryHooks.h"

#include "source/cm/cinematics/CinematicHooks.h"
#include "source/cm/level/Level.h"
#include "source/game/shift/MazLevel.h"

void InstallCinematicHooks() {
    GetCinematicHooks().markStorySkipped = [] {
        if (auto* level = dynamic_cast<MazLevel*>(GetCurrentLevel())) level->hasSkipStory = true;
    };
}
