/*
 * Copies the difficulty settings out of the main Lua state's globals into a plain struct, so a
 * later change by a script shows only in a later read.
 */
#include "source/game/difficulty/MetadifficultyGlobals.h"

#include "engine/core/NumberFormat.h"
#include "engine/script/LuaState.h"

namespace {

int ReadInt(const KX::LuaVar& globals, const char* name) {
    const KX::LuaVar value = globals.Get(name);
    return value.IsNumber() ? KX::TruncateToInt(value.ToNumber()) : 0;
}

}  // namespace

MetadifficultyGlobals MetadifficultyGlobals::Read() {
    MetadifficultyGlobals read;
    KX::LuaState* state = KX::LuaState::GetMain();
    // All levels are then 0, so both segments of the interpolation are closed and it returns a
    // segment's first value instead of dividing by zero.
    if (!state) return read;
    const KX::LuaVar globals = state->GetGlobals();
    read.minLevel = ReadInt(globals, "metadifficultyMinLevel");
    read.defaultLevel = ReadInt(globals, "metadifficultyDefaultLevel");
    read.maxLevel = ReadInt(globals, "metadifficultyMaxLevel");
    read.incWhenGameFinished = ReadInt(globals, "metadifficultyIncWhenGameFinished");
    read.activationEpisode = ReadInt(globals, "metadifficultyActivationEpisode");
    read.activationShift = ReadInt(globals, "metadifficultyActivationShift");
    read.replay3StarsStrikeCounter = ReadInt(globals, "metadifficultyReplay3StarsStrikeCounter");
    return read;
}
