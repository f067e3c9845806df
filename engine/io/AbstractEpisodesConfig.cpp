/*
 * Gives the episode configuration an empty default setup and registers its script class with
 * LuaObject as the base.
 */
#include "engine/io/AbstractEpisodesConfig.h"

namespace KX {

AbstractEpisodesConfig::AbstractEpisodesConfig() = default;

AbstractEpisodesConfig::~AbstractEpisodesConfig() = default;

void AbstractEpisodesConfig::Setup(const LuaVar&) {}

void AbstractEpisodesConfig::RegisterLuaClass(LuaState* state) {
    DefineLuaClass<LuaObject>(state, "AbstractEpisodesConfig", "LuaObject");
}

}  // namespace KX
