/*
 * Sets the manager up as a named frame task and binds it to the script class that RegisterLuaClass
 * defines with an empty base name.
 */
#include "source/game/MazDailyChallengesManager.h"

#include "engine/script/LuaState.h"

MazDailyChallengesManager::MazDailyChallengesManager() : KX::iTask(KX::utf8string("MazDailyChallengesManager")) {
    BindLuaClass(KX::utf8string("MazDailyChallengesManager"));
}

MazDailyChallengesManager::~MazDailyChallengesManager() = default;

void MazDailyChallengesManager::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass(state, KX::utf8string("MazDailyChallengesManager"), KX::utf8string());
}
