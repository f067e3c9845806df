#pragma once
// Fills the cinematics' hooks with the game's answers: the skip control of a
// story cinematic marks the current shift's story as skipped.

void InstallCinematicHooks();
