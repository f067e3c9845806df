#pragma once
// What the cinematics need of the game, which the level framework does not
// include: the game fills these at start-up. An empty hook does nothing.

#include <functional>

struct CinematicHooks {
    // The skip control ended the current level's story cinematic.
    std::function<void()> markStorySkipped;
};

// The process's hooks.
CinematicHooks& GetCinematicHooks();
