#pragma once
// Reading the player's saved files ("players.dtt", "players_backup.dtt",
// "registry.lua") as data, not as code. Their format stays a Lua chunk that
// assigns one table to one global (name = {...}, or KX.registry = {...}), but
// the chunk never runs in the game's interpreter: it is refused when it is a
// precompiled (binary) chunk or too large, and otherwise runs in a separate,
// empty interpreter (no libraries, no globals but the one expected) under an
// instruction and a memory limit. Only plain data is copied out of it:
// strings, numbers, booleans and tables of them. Anything refused leaves a
// warning in the log and gives nil.

#include <cstddef>
#include <string>

#include "engine/core/utf8string.h"
#include "engine/script/LuaVar.h"

namespace KX {

class LuaState;

struct DataChunkLimits {
    size_t maxBytes = 16u << 20;               // the chunk's size
    unsigned long maxInstructions = 20000000;  // virtual-machine instructions while it runs
    size_t maxMemory = 128u << 20;             // memory of the separate interpreter
    int maxDepth = 64;                         // nesting of the tables copied out
};

// Runs the chunk as data and returns the value it assigned to globalName (a
// name, or names joined by '.'), copied into the state; nil when refused.
// With allowUnscramble, a chunk that does not compile is tried once more after
// the state's unscrambler (the archive layer's) has undone the scrambling.
LuaVar LoadDataChunk(LuaState* state, const std::string& text, const utf8string& chunkName,
                     const utf8string& globalName, bool allowUnscramble = false,
                     const DataChunkLimits& limits = DataChunkLimits());

// The same for a file on disk: a file above the size limit is refused before
// it is read; a missing file gives nil without a log entry.
LuaVar LoadDataFile(LuaState* state, const utf8string& path, const utf8string& globalName, bool allowUnscramble = false,
                    const DataChunkLimits& limits = DataChunkLimits());

}  // namespace KX
