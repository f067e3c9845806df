#pragma once
// Puts the archive layer under a Lua state: script files (and the scripts' own
// loadfile, dofile and require) are read through an archive manager, scrambled
// scripts are unscrambled with the engine's scrambler, and files the state
// writes scrambled are scrambled in place.

#include "engine/core/utf8string.h"
#include "engine/script/LuaState.h"

namespace KX {

class ArchiveManager;

class ArchiveScriptReader {
public:
    // The manager must outlive the state's use of it (the application is both).
    static void Install(LuaState& state, ArchiveManager& manager);

    // One script through the manager: its whole content (decoded, and
    // unscrambled when known to be scrambled). False when no archive holds it
    // or its content cannot be loaded.
    static bool Read(ArchiveManager& manager, const utf8string& path, LuaState::ScriptFile& out);
};

}  // namespace KX
