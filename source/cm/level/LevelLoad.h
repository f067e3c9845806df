#pragma once
// Loading a level file: the Lua globals a level leaves behind are cleared,
// the shared scripts run afresh, then the level file and its animations
// file run. Afterwards `levelDesc` holds the new level's description (or
// nil) with its file's base name as `levelFileName`, and `animationsList` is
// a fresh list of the animations file's descriptions.
//
// The names come from the player's profile, so only names inside the
// mounted content are run: an absolute name or one that climbs out with
// ".." loads nothing and is logged.

#include "engine/core/utf8string.h"

void LoadLevelScript(const KX::utf8string& levelFile, const KX::utf8string& animationsFile);
